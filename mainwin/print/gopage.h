// The preview's "Go to Page Number" dialog: a page number without limits (the preview keeps it
// within its pages). Made for one use by the preview; user-interface thread.
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

class TGoPageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGoPageForm(QWidget *parent = nullptr);
    QSpinBox *PageNum = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
