/*
 * Builds the mask editor's two line edits and OK/Cancel buttons into a form layout; each showing
 * puts the focus in the description.
 */
#include "components/maskdlg.h"

#include "components/dlgbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFileMaskDlg *FileMaskDlg = nullptr;

TFileMaskDlg::TFileMaskDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileMaskDlg"));
    setWindowTitle(QStringLiteral("Add/Edit File Mask"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DlgDesc = new QLineEdit(this);
    DlgDesc->setObjectName(QStringLiteral("DlgDesc"));
    DlgMask = new QLineEdit(this);
    DlgMask->setObjectName(QStringLiteral("DlgMask"));
    const TOKCancelButtons buttons = NewOKCancelButtons(*this, {"Button1", "&OK"}, {"Button2", "&Cancel"});
    Button1 = buttons.OK;
    Button2 = buttons.Cancel;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Description:"), DlgDesc);
    form->addRow(QStringLiteral("File Mask:"), DlgMask);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.Box);
}

TFileMaskDlg::~TFileMaskDlg()
{
    // Cleared only when it points to the dialog being destroyed, so destroying another instance
    // leaves it alone.
    if (FileMaskDlg == this)
        FileMaskDlg = nullptr;
}

void TFileMaskDlg::FormShow()
{
    DlgDesc->setFocus();
}

void TFileMaskDlg::showEvent(QShowEvent *event)
{
    // Base first, then FormShow, so the focus is set on a dialog that is already shown.
    QDialog::showEvent(event);
    FormShow();
}
