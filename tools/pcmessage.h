// The private clipboard's drag-options notice: shown once per configuration (until PCMsg is set),
// it lets the user choose where a dragged clip is dropped. The private clipboard reads the choice
// when the dialog closes, however it was closed. User-interface thread.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class TPCMsgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPCMsgDlg(QWidget *parent = nullptr);
    ~TPCMsgDlg() override;

    QRadioButton *droplast = nullptr;
    QRadioButton *dropunder = nullptr;
    QPushButton *OKBtn = nullptr;
};

extern TPCMsgDlg *PCMsgDlg;
