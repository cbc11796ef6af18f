/*
 * Tells the user that a file was changed by another editor, reusing one shared form kept in
 * ModDlg. The form's SkipMsg tick is read before the form is shown, so once the user ticks it,
 * every later call returns at once for as long as that same form lives.
 */
#include "mainwin/modwarn.h"

#include "components/dlgbuttons.h"
#include "components/shareddlg.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TModDlg *ModDlg = nullptr;

TModDlg::TModDlg(QWidget *parent) : QDialog(parent)
{
    // The object names match the component names, so code that looks up the form or its parts by
    // name finds them.
    setObjectName(QStringLiteral("ModDlg"));
    setWindowTitle(QStringLiteral("Warning!"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SkipMsg = new QCheckBox(QStringLiteral("&Skip further messages like this for this session"), this);
    SkipMsg->setObjectName(QStringLiteral("SkipMsg"));
    OKBtn = NewOKButton(*this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(new QLabel(QStringLiteral("This file has been modified with another editor!"), this));
    layout->addWidget(new QLabel(QStringLiteral("Bookmarks and cursor position will not be restored."), this));
    layout->addWidget(SkipMsg);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addStretch();
    layout->addLayout(row);
}

TModDlg::~TModDlg()
{
    // The global is cleared only when it still points at this form. Without that, the next
    // ShowModifiedNotice would be handed a dangling pointer.
    if (ModDlg == this)
        ModDlg = nullptr;
}

void ShowModifiedNotice(QWidget &owner, const QString &fileName)
{
    TModDlg &dlg = SharedDialog(ModDlg, owner);
    if (dlg.SkipMsg->isChecked())
        return;
    // Label1 carries only the file name; the fixed wording sits in the two unnamed labels under
    // it.
    dlg.Label1->setText(fileName);
    Prompts().execModal(dlg);
}
