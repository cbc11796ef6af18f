/*
 * Builds the dialog that asks how to handle several file deletions. It has two groups of exclusive
 * choices: the first offers ask, recycle all or delete all, and the second, hidden from the start,
 * offers only confirm each or delete all. Each time the form is shown, showEvent calls FormShow,
 * which resets the first group to asking about each file. The OK and Cancel buttons close it
 * through accept and reject.
 */
#include "mainwin/pfdelete.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPFDelDlg *PFDelDlg = nullptr;

namespace {

// Gives each radio button its component name as objectName, so callers can find it by name.
QRadioButton *radio(QWidget *parent, const char *name, const char *caption)
{
    auto *r = new QRadioButton(QString::fromLatin1(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

TPFDelDlg::TPFDelDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PFDelDlg"));
    setWindowTitle(QStringLiteral("Multiple File Deletions"));
    // The same question line is placed in both groups, so whichever group is visible shows it.
    const QString question = QStringLiteral("How do you want to handle them?");

    Group95 = new QGroupBox(this);
    Group95->setObjectName(QStringLiteral("Group95"));
    Label1 = new QLabel(Group95);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The three buttons share Group95 as their parent, so Qt makes them exclusive among themselves
    // and apart from the buttons in Group351.
    Askall = radio(Group95, "Askall", "&Ask to recycle or delete each file");
    Recycleall = radio(Group95, "Recycleall", "Send them all to the &Recycle bin (No confirmations)");
    DeleteAll = radio(Group95, "DeleteAll", "&Delete them all from disk (No confirmation - Use Caution!)");
    auto *l95 = new QVBoxLayout(Group95);
    l95->addWidget(Label1);
    l95->addWidget(new QLabel(question, Group95));
    l95->addWidget(Askall);
    l95->addWidget(Recycleall);
    l95->addWidget(DeleteAll);

    Group351 = new QGroupBox(this);
    Group351->setObjectName(QStringLiteral("Group351"));
    Label3 = new QLabel(Group351);
    Label3->setObjectName(QStringLiteral("Label3"));
    Confirm = radio(Group351, "Confirm", "&Confirm each deletion");
    DelAll = radio(Group351, "DelAll", "&Delete them all from disk (No confirmation - Use Caution!)");
    auto *l351 = new QVBoxLayout(Group351);
    l351->addWidget(Label3);
    l351->addWidget(new QLabel(question, Group351));
    l351->addWidget(Confirm);
    l351->addWidget(DelAll);
    // Only the first group is visible until code that owns the form shows the second one.
    Group351->hide();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The buttons are connected straight to accept and reject; the button box below only lays them
    // out in its roles.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Group95);
    layout->addWidget(Group351);
    layout->addWidget(buttons);
}

TPFDelDlg::~TPFDelDlg()
{
    // The global is cleared only when it still points at this form, so it is never left pointing
    // at a freed dialog.
    if (PFDelDlg == this)
        PFDelDlg = nullptr;
}

void TPFDelDlg::FormShow()
{
    // Every show starts from the most cautious choice, whatever was picked last time.
    Askall->setChecked(true);
}

void TPFDelDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class runs first, then FormShow, so the reset happens on every show and not only
    // the first.
    FormShow();
}
