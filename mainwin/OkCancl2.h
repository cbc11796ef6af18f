// The OK/Cancel dialog with its buttons on the right: a framed area (Bevel1) for the dialog's own
// controls and, beside it, the default OK button and a Cancel button. Dialogs derive from it and
// fill Bevel1 and Buttons. User-interface thread only.
#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class QVBoxLayout;

class TOKRightDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOKRightDlg(QWidget *parent = nullptr);

    QFrame *Bevel1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    QVBoxLayout *BevelLayout = nullptr; // inside Bevel1
    QVBoxLayout *Buttons = nullptr;     // OK and Cancel, then room for more
};
