/*
 * Builds the folder-editing warning dialog: a fixed notice, a check box and a centred OK button
 * that accepts the dialog. The constructor records the instance in the global VRNMsgDlg, and the
 * destructor clears that pointer only while it still names this instance, so deleting an older
 * dialog never unregisters a newer one. Ticking or clearing the box writes its state to the VRNMsg
 * setting at once, without waiting for OK.
 */
#include "tools/vrnmsg.h"

#include "config/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TVRNMsgDlg *VRNMsgDlg = nullptr;

TVRNMsgDlg::TVRNMsgDlg(QWidget *parent) : QDialog(parent)
{
    VRNMsgDlg = this;
    setObjectName(QStringLiteral("VRNMsgDlg"));
    setWindowTitle(QStringLiteral("Warning!"));
    auto *layout = new QVBoxLayout(this);
    auto *memo = new QLabel(QStringLiteral("Do not try to edit your folder files in BOTH VRNQwk\n"
                                           "and Zorvek Edit at the same time!  You may DESTROY\n"
                                           "your folder files if you do this!  VRNQwk is not aware\n"
                                           "that any other program could edit its folder files and will\n"
                                           "NOT share these files properly!\n"
                                           "                                                      \n"
                                           "          Ignore this warning at your own risk!"),
                            this);
    memo->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(memo);
    VRNInfoBox = new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
    VRNInfoBox->setObjectName(QStringLiteral("VRNInfoBox"));
    layout->addWidget(VRNInfoBox);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OKBtn);
    row->addStretch(1);
    layout->addLayout(row);
    // clicked is emitted for user toggles only, not for setChecked calls, so setting the box from
    // code leaves VRNMsg alone.
    connect(VRNInfoBox, &QCheckBox::clicked, this, [this] { VRNInfoBoxClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TVRNMsgDlg::~TVRNMsgDlg()
{
    if (VRNMsgDlg == this)
        VRNMsgDlg = nullptr;
}

void TVRNMsgDlg::VRNInfoBoxClick()
{
    // Both states are stored, so clearing the box again also clears the setting.
    VRNMsg = VRNInfoBox->isChecked();
}
