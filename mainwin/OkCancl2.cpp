/*
 * Builds the shared frame: on the left a sunken box that takes all spare width, and on the right a
 * column holding OK, Cancel and then a stretch. A button inserted at index 2 by a derived dialog
 * therefore sits below Cancel, with the stretch still at the bottom.
 */
#include "mainwin/OkCancl2.h"

#include "components/dlgbuttons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TOKRightDlg::TOKRightDlg(QWidget *parent) : QDialog(parent)
{
    // Drops the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    BevelLayout = new QVBoxLayout(Bevel1);

    OKBtn = NewOKButton(*this, {"OKBtn", "&OK"});
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Buttons = new QVBoxLayout;
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Bevel1, 1);
    layout->addLayout(Buttons);
}
