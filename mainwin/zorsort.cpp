/*
 * Builds the sort-lines dialog in code and runs the sort from its buttons: Ascending or Descending
 * sets the order, sorts the given pane's selected lines through SortSelectedLines and accepts,
 * while Cancel only rejects. The case box is copied into FCaseSensitive on each click, so a sort
 * uses the box as last clicked. Sort does nothing in toolbar builder mode, shows a wait cursor
 * while it runs and reports an exception in a message box over the dialog.
 */
#include "mainwin/zorsort.h"

#include "mainwin/transformcmds.h"
#include "mainwin/waitcursor.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TSortLines::TSortLines(TCustomEditor &pane, QWidget *parent) : QDialog(parent), FPane(pane)
{
    setObjectName(QStringLiteral("SortLines"));
    setWindowTitle(QStringLiteral("Sort Lines"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);

    auto *question = new QLabel(QStringLiteral("Sort lines in what order?"), this);
    Ascending = new QPushButton(QStringLiteral("&Ascending"), this);
    Ascending->setObjectName(QStringLiteral("Ascending"));
    // Being the default button, Ascending is what Enter presses.
    Ascending->setDefault(true);
    Descending = new QPushButton(QStringLiteral("&Descending"), this);
    Descending->setObjectName(QStringLiteral("Descending"));
    CaseSensitive = new QCheckBox(QStringLiteral("Case &sensitive"), this);
    CaseSensitive->setObjectName(QStringLiteral("CaseSensitive"));
    // setChecked emits no clicked signal, so FCaseSensitive keeps its own initial false, which
    // matches the box.
    CaseSensitive->setChecked(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    connect(Ascending, &QPushButton::clicked, this, [this] { AscendingClick(); });
    connect(Descending, &QPushButton::clicked, this, [this] { DescendingClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CaseSensitive, &QCheckBox::clicked, this, [this] { CaseSensitiveClick(); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(question, 0, 0, 1, 2);
    layout->addWidget(Ascending, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("0...9, A...Z"), this), 1, 1);
    layout->addWidget(Descending, 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Z...A, 9...0"), this), 2, 1);
    layout->addWidget(CaseSensitive, 3, 0, 1, 2);
    layout->addWidget(BitBtn1, 4, 0, 1, 2, Qt::AlignRight);
    Ascending->setFocus();
}

void TSortLines::AscendingClick()
{
    FAscending = true;
    Sort();
    // The dialog is accepted even when Sort returned early or reported an error.
    accept();
}

void TSortLines::DescendingClick()
{
    FAscending = false;
    Sort();
    accept();
}

void TSortLines::BitBtn1Click()
{
    reject();
}

void TSortLines::CaseSensitiveClick()
{
    FCaseSensitive = CaseSensitive->isChecked();
}

void TSortLines::Sort()
{
    // An empty ToolbarBuilderMode counts as not in that mode, and the sort runs.
    if (ToolbarBuilderMode && ToolbarBuilderMode())
        return;
    SetWaitCursor(true);
    // The arrow comes back however the sort ends.
    struct Restore
    {
        ~Restore() { SetWaitCursor(false); }
    } restore;
    try {
        SortSelectedLines(FPane, FAscending, FCaseSensitive);
    } catch (const std::exception &e) {
        // The buttons run inside the dialog's own loop, out of the main window's command guard.
        Prompts().messageBox(TMainForm::Caption, QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, this);
    }
}
