/*
 * Builds the drag-options notice: two word-wrapped labels, a pair of radio buttons with dropping
 * at the last cursor position checked, and an OK button from the shared helpers. The dialog keeps
 * no state of its own; whoever shows it reads droplast and dropunder afterwards. PCMsgDlg is
 * cleared by the destructor only while it still points at this dialog.
 */
#include "tools/pcmessage.h"

#include "components/dlgbuttons.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPCMsgDlg *PCMsgDlg = nullptr;

TPCMsgDlg::TPCMsgDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PCMsgDlg"));
    setWindowTitle(QStringLiteral("Private Clipboard Drag Options"));
    auto *first = new QLabel(
        QStringLiteral("Zorvek can drop the text either at the last cursor position or under the mouse pointer "
                       "(beginning at the nearest column and line). Whichever you choose below will become the "
                       "default for dragging clips."),
        this);
    first->setWordWrap(true);
    auto *second = new QLabel(
        QStringLiteral("You can change this default from the Clipboard Manager window by clicking on the slider "
                       "button on the title bar which will display a popup menu of drag options.  Simply check the "
                       "method you prefer."),
        this);
    second->setWordWrap(true);
    droplast = NewRadioButton(this, {"droplast", "Drop at &last cursor postion"});
    // The default leaves exactly one choice checked, even when the notice is closed without a
    // click.
    droplast->setChecked(true);
    dropunder = NewRadioButton(this, {"dropunder", "Drop &under mouse pointer"});
    OKBtn = NewOKButton(*this, {"OKBtn", "&OK"});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(droplast);
    layout->addWidget(dropunder);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
}

TPCMsgDlg::~TPCMsgDlg()
{
    if (PCMsgDlg == this)
        PCMsgDlg = nullptr;
}
