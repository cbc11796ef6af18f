// The toolbar builder against a stand-in window: its palette, the toolbar list, and create,
// rename, delete, visibility, size and close as the user drives them through scripted prompts.
#include "config/settings.h"
#include "mainwin/ksetbar.h"
#include "mainwin/tbbinder.h"
#include "mainwin/tbcommands.h"
#include "mainwin/tbpalette.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

TEST(ToolbarPalette, HoldsEveryCommandOnce)
{
    QStringList hints;
    for (const TPaletteCategory &c : paletteCategories())
        for (const char *h : c.Hints)
            hints << QString::fromLatin1(h);
    QStringList rows;
    for (const TToolbarCommand &c : toolbarCommands())
        if (QLatin1String(c.Hint) != QLatin1String("Grrrr!"))
            rows << c.HintText();
    hints.sort();
    rows.sort();
    EXPECT_EQ(hints, rows);
}

// Implements every TToolbarHost call by appending one text line to Calls. Create, delete and show
// also update Entries, so a test can check both what the builder asked for and what its list shows
// afterwards.
class StandInHost : public TToolbarHost
{
public:
    // Both toolbars start visible, and "Default" comes first, so it is row 0 in the builder's list
    // and Entries[0] in the visibility test.
    QList<TToolbarEntry> Entries{{QStringLiteral("Default"), true}, {QStringLiteral("Mine"), true}};
    QStringList Calls;

    QList<TToolbarEntry> ToolbarEntries() const override { return Entries; }
    void CreateToolbar(const QString &name) override
    {
        Calls << QStringLiteral("create ") + name;
        Entries << TToolbarEntry{name, true};
        // New entries are sorted case-insensitively, which is why "Tools2" is listed after "Mine"
        // in the create test.
        std::sort(Entries.begin(), Entries.end(),
                  [](const auto &a, const auto &b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    }
    void DeleteToolbar(const QString &name) override
    {
        Calls << QStringLiteral("delete ") + name;
        Entries.removeIf([&](const TToolbarEntry &e) { return e.Name == name; });
    }
    void RenameToolbar(const QString &oldName, const QString &newName, bool makeVisible) override
    {
        // The bool goes through arg's integer overload and prints as 1 or 0, as in the expected
        // "rename Mine Yours 1" and "show Default 0".
        Calls << QStringLiteral("rename %1 %2 %3").arg(oldName, newName).arg(makeVisible);
    }
    void ShowToolbar(const QString &name, bool visible) override
    {
        Calls << QStringLiteral("show %1 %2").arg(name).arg(visible);
        for (TToolbarEntry &e : Entries)
            if (e.Name == name)
                e.Visible = visible;
    }
    void SwitchToolbarMode(const QString &mode) override { Calls << QStringLiteral("mode ") + mode; }
    void BuilderShown() override { Calls << QStringLiteral("shown"); }
    void BuilderClosed() override { Calls << QStringLiteral("closed"); }
    TToolbarMetrics DefaultToolbarMetrics() const override { return {}; }
};

// Builds a TSetupDlg over the host and binder, with every prompt answered from the script in
// prompts.
class BuilderTest : public ::testing::Test
{
protected:
    // Members are built in declaration order and destroyed in reverse, so prompts and scope exist
    // before SetUp creates dlg and are destroyed only after dlg.
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
    StandInHost host;
    QStringList ran;
    // The binder only records the name of the handler it would run, so the tests compare ran
    // against handler names.
    TToolbarBinder binder{[this](const QString &h) { ran << h; }};
    std::unique_ptr<TSetupDlg> dlg;

    void SetUp() override
    {
        // With TBMsg true, FormActivate asks nothing, as the notice test shows. Because TBMsg is
        // shared, TearDown sets it back to false.
        TBMsg = true;
        dlg = std::make_unique<TSetupDlg>(QLatin1Char('S'), host, binder);
        dlg->show();
        // Showing the dialog records "shown", so Calls is emptied and each test sees only the
        // calls that its own actions cause.
        host.Calls.clear();
    }
    void TearDown() override { TBMsg = false; }

    // Queues the handler for the next modal dialog the builder runs: it fills in the name and
    // presses BitBtn1.
    void typeName(const QString &name)
    {
        prompts.pushModal([name](QDialog &d) {
            auto &nameDlg = dynamic_cast<TTBNameDlg &>(d);
            nameDlg.Edit1->setText(name);
            nameDlg.BitBtn1->click();
            // A refused name keeps the dialog open: here the user gives up.
            if (nameDlg.isVisible())
                nameDlg.CancelBtn->click();
        });
    }
    void select(const QString &name)
    {
        // Needs exactly one list item with this text. The ASSERT ends only this helper, not the
        // calling test.
        const auto items = dlg->ToolbarTitleListBox->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dlg->ToolbarTitleListBox->setCurrentItem(items[0]);
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < dlg->ToolbarTitleListBox->count(); ++i)
            names << dlg->ToolbarTitleListBox->item(i)->text();
        return names;
    }
    // Gives the empty string when nothing has been asked yet. Otherwise it gives the text of the
    // newest prompt, which may be a name dialog as well as a message box.
    QString lastMessage() const { return prompts.asked().isEmpty() ? QString() : prompts.asked().last().Text; }
};

TEST_F(BuilderTest, PaletteButtonsShowGlyphsAndOnlyHelpSearchRuns)
{
    // Each of the 76 palette buttons needs a glyph and the 24 by 22 size. Clicking all of them
    // records only Search2Click, because palette buttons run no other command.
    ASSERT_EQ(dlg->PaletteButtons.size(), 76);
    for (QToolButton *b : dlg->PaletteButtons) {
        EXPECT_FALSE(b->icon().isNull()) << TToolbarBinder::HintOf(b).toStdString();
        EXPECT_EQ(b->size(), QSize(24, 22));
        b->click();
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("Search2Click")});

    // One category's buttons show at a time.
    dlg->CategoryListBox->setCurrentRow(3);
    // After row 3 is picked, only group box 3 is visible.
    for (int i = 0; i < dlg->GroupBoxes.size(); ++i)
        EXPECT_EQ(dlg->GroupBoxes[i]->isVisible(), i == 3);
    EXPECT_EQ(dlg->GroupBoxes[3]->title(), QStringLiteral("Search Buttons"));
}

// "mine" and "DEFAULT" clash with "Mine" and "Default" because names are compared without case.
// "My Bar" is refused for its blank.
TEST_F(BuilderTest, CreateRefusesTakenAndInvalidNames)
{
    struct Case {
        const char *typed;
        const char *message; // nullptr: made
    } cases[] = {
        {"mine", "Error! You already have a toolbar named mine!"},
        {"DEFAULT", "Error! You already have a toolbar named DEFAULT!"},
        {"My Bar", "\"My Bar\" is not a valid toolbar name"},
        {"Tools2", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        host.Calls.clear();
        const int asked = int(prompts.asked().size());
        typeName(QString::fromLatin1(c.typed));
        // Only a refused name raises an error box that needs an answer, so an OK button is queued
        // just for those cases.
        if (c.message)
            prompts.pushButton(mbOK);
        dlg->CreateNewToolbar2->click();
        if (c.message) {
            // startsWith lets the message go on after the name.
            EXPECT_TRUE(lastMessage().startsWith(QString::fromLatin1(c.message))) << lastMessage().toStdString();
            EXPECT_EQ(prompts.asked().last().Type, mtError);
            EXPECT_TRUE(host.Calls.isEmpty());
        } else {
            // A valid name opens only the name dialog, so asked grows by exactly one and no
            // message box follows.
            EXPECT_EQ(int(prompts.asked().size()), asked + 1); // the name dialog only
            EXPECT_EQ(host.Calls, QStringList{QStringLiteral("create Tools2")});
        }
    }
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Default"), QStringLiteral("Mine"), QStringLiteral("Tools2")}));

    // Cancel or an empty name makes nothing.
    host.Calls.clear();
    // The first attempt is cancelled outright. The second presses OK on an empty name. Neither
    // reaches the host or leaves an error in prompts.
    prompts.pushModal([](QDialog &d) { dynamic_cast<TTBNameDlg &>(d).CancelBtn->click(); });
    dlg->CreateNewToolbar2->click();
    typeName(QString());
    dlg->CreateNewToolbar2->click();
    EXPECT_TRUE(host.Calls.isEmpty());
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
}

// A name that is no identifier is refused while the name dialog is open, as the user presses
// Return; the typed name stays for correction, and the corrected name is the one taken.
TEST_F(BuilderTest, AnInvalidNameIsRefusedWhileTheNameDialogIsOpen)
{
    struct Case
    {
        const char *Button;
        // Picks the builder button that opens the name dialog for this case.
        std::function<QPushButton *(TSetupDlg &)> Of;
        const char *Made;
    } cases[] = {
        // The stand-in host renames nothing, so the name is still free for the second case.
        {"Rename", [](TSetupDlg &d) { return d.TBRenameBtn; }, "rename Mine My_Tools 1"},
        {"Create", [](TSetupDlg &d) { return d.CreateNewToolbar2; }, "create My_Tools"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Button);
        select(QStringLiteral("Mine"));
        host.Calls.clear();
        const int asked = int(prompts.asked().size());
        bool refusedOpen = false;
        QString kept;
        prompts.pushModal([&](QDialog &d) {
            auto &nameDlg = dynamic_cast<TTBNameDlg &>(d);
            // Typing with key events and pressing Return drives the dialog as a user would, rather
            // than setting the text and clicking.
            QTest::keyClicks(nameDlg.Edit1, QStringLiteral("My Tools"));
            QTest::keyClick(nameDlg.Edit1, Qt::Key_Return);
            refusedOpen = nameDlg.isVisible();
            kept = nameDlg.Edit1->text();
            if (!refusedOpen)
                return;
            // The blank becomes an underscore.
            QTest::keyClick(nameDlg.Edit1, Qt::Key_End);
            // Six backspaces from the end remove " Tools" and leave "My". Typing "_Tools" then
            // gives "My_Tools".
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(nameDlg.Edit1, Qt::Key_Backspace);
            QTest::keyClicks(nameDlg.Edit1, QStringLiteral("_Tools"));
            QTest::keyClick(nameDlg.Edit1, Qt::Key_Return);
        });
        // Answers the single error box raised by the refused name.
        prompts.pushButton(mbOK);
        QTest::mouseClick(c.Of(*dlg), Qt::LeftButton);
        // The prompt at index asked is the name dialog and the one at asked + 1 is the refusal.
        // The ASSERT keeps that index in range.
        ASSERT_GE(int(prompts.asked().size()), asked + 2);
        const TPromptRecord &refusal = prompts.asked()[asked + 1];
        EXPECT_TRUE(refusal.Text.startsWith(QStringLiteral("\"My Tools\" is not a valid toolbar name")))
            << refusal.Text.toStdString();
        EXPECT_EQ(refusal.Type, mtError);
        EXPECT_TRUE(refusedOpen) << "the name dialog closed on a refused name";
        EXPECT_EQ(kept, QStringLiteral("My Tools"));
        EXPECT_EQ(host.Calls, QStringList{QString::fromLatin1(c.Made)});
        // The corrected name passes without a further prompt, so exactly the name dialog and one
        // refusal are recorded.
        EXPECT_EQ(int(prompts.asked().size()), asked + 2) << "one refusal only";
    }
    // Every queued modal handler and button was used.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BuilderTest, DeleteAsksFirstAndTheFixedToolbarCannotBeEdited)
{
    // "Default" is the fixed toolbar, so both buttons stay disabled while it is selected.
    select(QStringLiteral("Default"));
    EXPECT_FALSE(dlg->TBDeleteBtn->isEnabled());
    EXPECT_FALSE(dlg->TBRenameBtn->isEnabled());

    select(QStringLiteral("Mine"));
    EXPECT_TRUE(dlg->TBDeleteBtn->isEnabled());
    // Cancel on the warning leaves the host untouched. The second try, answered OK, deletes the
    // toolbar.
    prompts.pushButton(mbCancel);
    dlg->TBDeleteBtn->click();
    EXPECT_TRUE(host.Calls.isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("Warning! Are you sure you want to delete the Mine toolbar?"));
    prompts.pushButton(mbOK);
    dlg->TBDeleteBtn->click();
    EXPECT_EQ(host.Calls, QStringList{QStringLiteral("delete Mine")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Default")});
}

TEST_F(BuilderTest, RenameChecksTheNameBeforeAnythingMoves)
{
    select(QStringLiteral("Mine"));
    // "default" clashes with an existing name without regard to case, and "9lives" is refused as a
    // name. Each refusal raises an error answered with OK, and neither reaches the host.
    typeName(QStringLiteral("default"));
    prompts.pushButton(mbOK);
    dlg->TBRenameBtn->click();
    typeName(QStringLiteral("9lives"));
    prompts.pushButton(mbOK);
    dlg->TBRenameBtn->click();
    EXPECT_TRUE(host.Calls.isEmpty());

    // No button is queued because a valid rename asks nothing beyond the name dialog.
    typeName(QStringLiteral("Yours"));
    dlg->TBRenameBtn->click();
    EXPECT_EQ(host.Calls, QStringList{QStringLiteral("rename Mine Yours 1")});
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BuilderTest, DoubleClickTogglesVisibilityAndSizeAndCloseReachTheHost)
{
    select(QStringLiteral("Default"));
    // Double-clicking the visible "Default" hides it. The selection stays on row 0, and the item's
    // UserRole data follows the new visibility.
    dlg->ToolbarTitleListBoxDblClick();
    EXPECT_EQ(host.Calls, QStringList{QStringLiteral("show Default 0")});
    EXPECT_FALSE(host.Entries[0].Visible);
    EXPECT_EQ(dlg->ToolbarTitleListBox->currentRow(), 0);
    EXPECT_FALSE(dlg->ToolbarTitleListBox->item(0)->data(Qt::UserRole).toBool());

    host.Calls.clear();
    // The toggle closes the builder first and then switches the host to mode M, in that order.
    dlg->TBToggle->click();
    EXPECT_EQ(host.Calls, (QStringList{QStringLiteral("closed"), QStringLiteral("mode M")}));
    EXPECT_FALSE(dlg->isVisible());

    host.Calls.clear();
    dlg->show();
    // Only one "closed" is expected, so calling close on the dialog after CloseBtn has closed it
    // reports nothing more.
    dlg->CloseBtn->click();
    dlg->close();
    EXPECT_EQ(host.Calls, (QStringList{QStringLiteral("shown"), QStringLiteral("closed")}));
}

TEST_F(BuilderTest, AToolbarButtonDroppedOnThePaletteLeavesItsToolbar)
{
    QWidget toolbar;
    auto *button = new QToolButton(&toolbar);
    TToolbarBinder::SetHint(button, QStringLiteral("Copy"));
    QGroupBox *box = dlg->GroupBoxes[1];
    // Group box 1 accepts a button from another widget but not one of its own palette buttons.
    EXPECT_TRUE(dlg->ButtonsDragOver(box, button));
    EXPECT_FALSE(dlg->ButtonsDragOver(box, box->findChild<QToolButton *>()));
    // After the drop, the button belongs to the box and is hidden, and the toolbar has no tool
    // buttons left.
    dlg->ButtonsDragDrop(box, button);
    EXPECT_EQ(button->parentWidget(), box);
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(toolbar.findChildren<QToolButton *>().isEmpty());
}

TEST_F(BuilderTest, TheNoticeShowsUntilTheUserDeclinesIt)
{
    // With TBMsg false, activation runs the notice. Ticking TBInfoBox before OK sets TBMsg, so a
    // second activation asks nothing and uses no further script.
    TBMsg = false;
    prompts.pushModal([](QDialog &d) {
        auto &notice = dynamic_cast<TTBMessage &>(d);
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("Toolbar Builder Information"));
        notice.TBInfoBox->click();
        notice.OKBtn->click();
    });
    dlg->FormActivate();
    EXPECT_TRUE(TBMsg);
    dlg->FormActivate(); // not asked again
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.pending(), 0);
}

} // namespace
