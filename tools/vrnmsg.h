// The warning shown when the mail folders' viewer is activated while the setting VRNMsg is not
// set: editing the folder files in both programs at once may destroy them. Its box sets VRNMsg at
// once. Made for one showing and freed after it. User-interface thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class TVRNMsgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TVRNMsgDlg(QWidget *parent = nullptr);
    ~TVRNMsgDlg() override;

    QCheckBox *VRNInfoBox = nullptr;
    QPushButton *OKBtn = nullptr;

    void VRNInfoBoxClick();
};

extern TVRNMsgDlg *VRNMsgDlg;
