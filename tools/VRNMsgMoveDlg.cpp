/*
 * Builds the Move Message(s) dialog from two parts: four read-only boxes that show the current
 * message's To, From, Subject and folder, and a combo box of target folders in which each entry
 * carries its folder id as item data. AddFolder keeps the combo box sorted by name, ignoring case,
 * so callers may add folders in any order. IndexOfId and ChosenId read the ids back. The global
 * MsgMoveDlg points at the most recently built instance, and only that instance's destructor
 * clears it.
 */
#include "tools/VRNMsgMoveDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMsgMoveDlg *MsgMoveDlg = nullptr;

TMsgMoveDlg::TMsgMoveDlg(QWidget *parent) : QDialog(parent)
{
    MsgMoveDlg = this;
    setObjectName(QStringLiteral("MsgMoveDlg"));
    setWindowTitle(QStringLiteral("Move Message(s)"));
    resize(278, 230);
    auto *layout = new QVBoxLayout(this);

    auto *current = new QGroupBox(QStringLiteral("Current message(s):"), this);
    auto *form = new QFormLayout(current);
    // The field is taken by reference so that the lambda sets the member pointer itself. Each box
    // is read-only and takes no focus, which leaves the folder list as the only control that can
    // take the focus.
    auto edit = [&](QLineEdit *&field, const char *name, const char *label) {
        field = new QLineEdit(current);
        field->setObjectName(QString::fromLatin1(name));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        form->addRow(QString::fromLatin1(label), field);
    };
    edit(MsgTo, "MsgTo", "To:");
    edit(MsgFrom, "MsgFrom", "From:");
    edit(MsgSubject, "MsgSubject", "Subject:");
    edit(MsgFolder, "MsgFolder", "Folder:");
    layout->addWidget(current);

    auto *target = new QGroupBox(QStringLiteral("Move to folder:"), this);
    auto *targetLayout = new QVBoxLayout(target);
    Folderlist = new QComboBox(target);
    Folderlist->setObjectName(QStringLiteral("Folderlist"));
    targetLayout->addWidget(Folderlist);
    layout->addWidget(target);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Folderlist->setFocus();
}

TMsgMoveDlg::~TMsgMoveDlg()
{
    // The pointer is cleared only while it still points here, so destroying an older dialog leaves
    // the pointer to a newer one in place.
    if (MsgMoveDlg == this)
        MsgMoveDlg = nullptr;
}

void TMsgMoveDlg::AddFolder(const QString &name, qint32 id)
{
    int at = 0;
    // The loop skips every entry whose name sorts before or equal to name, so a duplicate goes
    // after the existing ones. For example, with Inbox and Sent listed, "junk" sorts after
    // "inbox", stops at "sent", and is inserted at index 1.
    while (at < Folderlist->count() && Folderlist->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
        ++at;
    Folderlist->insertItem(at, name, id);
}

int TMsgMoveDlg::IndexOfId(qint32 id) const
{
    return Folderlist->findData(id);
}

qint32 TMsgMoveDlg::ChosenId() const
{
    const int i = Folderlist->currentIndex();
    // currentIndex is -1 while nothing is chosen, for example when the list is empty. Otherwise
    // the id that AddFolder stored with the entry is returned.
    return i < 0 ? -1 : Folderlist->itemData(i).toInt();
}
