/*
 * Builds the wait box: three labels stacked, the middle one with the fixed wait text, the other
 * two empty for the opener.
 */
#include "components/pfresultsdlg.h"

#include <QLabel>
#include <QVBoxLayout>

TPFMsg *PFMsg = nullptr;

TPFMsg::TPFMsg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PFMsg"));
    setWindowTitle(QStringLiteral("Loading"));
    // No close button in the title, kept above other windows, and not modal, so the opener's
    // windows keep their input.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Please wait ....."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
}

TPFMsg::~TPFMsg()
{
    if (PFMsg == this)
        PFMsg = nullptr;
}
