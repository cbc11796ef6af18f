#include "mainwin/asksel.h"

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
    UseMarked = new QRadioButton(QStringLiteral("&Use marked text as the search string"), this);
    UseMarked->setObjectName(QStringLiteral("UseMarked"));
    UseMarked->setChecked(true);
    Restrict = new QRadioButton(QStringLiteral("&Restrict the search to the selected text"), this);
    Restrict->setObjectName(QStringLiteral("Restrict"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Which do you want to do?"), this));
    layout->addWidget(UseMarked);
    layout->addWidget(Restrict);
    layout->addWidget(buttons);
}

TAskSelected::~TAskSelected()
{
    if (AskSelected == this)
        AskSelected = nullptr;
}
