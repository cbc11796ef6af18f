/*
 * Builds two groups of choices, each with an empty count label, a fixed question and its radio
 * buttons; the second group starts hidden. Each showing checks the first choice of the first
 * group.
 */
#include "components/pfdelete.h"

#include "components/dlgbuttons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPFDelDlg *PFDelDlg = nullptr;

TPFDelDlg::TPFDelDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PFDelDlg"));
    setWindowTitle(QStringLiteral("Multiple File Deletions"));
    const QString question = QStringLiteral("How do you want to handle them?");

    Group95 = new QGroupBox(this);
    Group95->setObjectName(QStringLiteral("Group95"));
    Label1 = new QLabel(Group95);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The three buttons share the group box as parent, so checking one clears the other two.
    Askall = NewRadioButton(Group95, {"Askall", "&Ask to recycle or delete each file"});
    Recycleall = NewRadioButton(Group95, {"Recycleall", "Send them all to the &Recycle bin (No confirmations)"});
    DeleteAll = NewRadioButton(Group95, {"DeleteAll", "&Delete them all from disk (No confirmation - Use Caution!)"});
    auto *l95 = new QVBoxLayout(Group95);
    l95->addWidget(Label1);
    // The question label is not kept in a member; only the count labels are.
    l95->addWidget(new QLabel(question, Group95));
    l95->addWidget(Askall);
    l95->addWidget(Recycleall);
    l95->addWidget(DeleteAll);

    Group351 = new QGroupBox(this);
    Group351->setObjectName(QStringLiteral("Group351"));
    Label3 = new QLabel(Group351);
    Label3->setObjectName(QStringLiteral("Label3"));
    Confirm = NewRadioButton(Group351, {"Confirm", "&Confirm each deletion"});
    DelAll = NewRadioButton(Group351, {"DelAll", "&Delete them all from disk (No confirmation - Use Caution!)"});
    auto *l351 = new QVBoxLayout(Group351);
    l351->addWidget(Label3);
    l351->addWidget(new QLabel(question, Group351));
    l351->addWidget(Confirm);
    l351->addWidget(DelAll);
    // Only the first group shows unless the opener changes it.
    Group351->hide();

    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Group95);
    layout->addWidget(Group351);
    layout->addWidget(buttons.Box);
}

TPFDelDlg::~TPFDelDlg()
{
    if (PFDelDlg == this)
        PFDelDlg = nullptr;
}

void TPFDelDlg::FormShow()
{
    // Only the first group is reset; Confirm and DelAll keep their last state.
    Askall->setChecked(true);
}

void TPFDelDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}
