/*
 * Builds the shared OK, Cancel and radio controls. Each control takes its object name and caption
 * from a TControlName, read as Latin-1. OK becomes the default button and accepts the dialog,
 * Cancel rejects it, and both go into a button box.
 */
#include "components/dlgbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

QPushButton *NewOKButton(QDialog &dialog, TControlName name)
{
    auto *ok = new QPushButton(QString::fromLatin1(name.Caption), &dialog);
    ok->setObjectName(QString::fromLatin1(name.Name));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return ok;
}

TOKCancelButtons NewOKCancelButtons(QDialog &dialog, TControlName ok, TControlName cancel)
{
    TOKCancelButtons b;
    b.OK = NewOKButton(dialog, ok);
    b.Cancel = new QPushButton(QString::fromLatin1(cancel.Caption), &dialog);
    b.Cancel->setObjectName(QString::fromLatin1(cancel.Name));
    QObject::connect(b.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    b.Box = new QDialogButtonBox(&dialog);
    // The roles, not the order of these calls, decide where the box places each button, so the
    // platform's order holds.
    b.Box->addButton(b.OK, QDialogButtonBox::AcceptRole);
    b.Box->addButton(b.Cancel, QDialogButtonBox::RejectRole);
    return b;
}

QRadioButton *NewRadioButton(QWidget *parent, TControlName name)
{
    auto *r = new QRadioButton(QString::fromLatin1(name.Caption), parent);
    r->setObjectName(QString::fromLatin1(name.Name));
    return r;
}
