/*
 * Builds the dialog that asks whether marked text is the search string or the range to search in.
 * The destructor clears the global AskSelected only while it still points at this dialog, so a
 * pointer to another dialog is left alone.
 */
#include "mainwin/asksel.h"

#include "components/dlgbuttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAskSelected *AskSelected = nullptr;

TAskSelected::TAskSelected(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AskSelected"));
    setWindowTitle(QStringLiteral("Selected Text"));
    UseMarked = NewRadioButton(this, {"UseMarked", "&Use marked text as the search string"});
    // Use marked text starts checked, so OK without a change takes the marked text as the search
    // string.
    UseMarked->setChecked(true);
    Restrict = NewRadioButton(this, {"Restrict", "&Restrict the search to the selected text"});
    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Which do you want to do?"), this));
    layout->addWidget(UseMarked);
    layout->addWidget(Restrict);
    layout->addWidget(buttons.Box);
}

TAskSelected::~TAskSelected()
{
    if (AskSelected == this)
        AskSelected = nullptr;
}
