/*
 * Builds the delete-options dialog. It stacks a label for the file name, two radio buttons and the
 * OK and Cancel buttons from top to bottom.
 */
#include "components/deletedlg.h"

#include "components/dlgbuttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDelFileDlg *DelFileDlg = nullptr;

TDelFileDlg::TDelFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DelFileDlg"));
    setWindowTitle(QStringLiteral("File Delete Options"));
    DName = new QLabel(this);
    DName->setObjectName(QStringLiteral("DName"));
    RecBtn = NewRadioButton(this, {"RecBtn", "Move file to &recycle bin"});
    // Moving to the recycle bin is the choice checked when the dialog opens.
    RecBtn->setChecked(true);
    DelBtn = NewRadioButton(this, {"DelBtn", "&Delete file from disk"});
    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DName);
    layout->addWidget(RecBtn);
    layout->addWidget(DelBtn);
    layout->addWidget(buttons.Box);
}

TDelFileDlg::~TDelFileDlg()
{
    // The global is cleared only when it points at this instance, so destroying any other instance
    // leaves it set.
    if (DelFileDlg == this)
        DelFileDlg = nullptr;
}
