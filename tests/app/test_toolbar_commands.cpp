// The toolbar command table, its enable rules over the shared document state, and the binder that
// connects buttons to the main window's handlers by their hint.
#include "components/zorres.h"
#include "mainwin/menutable.h"
#include "mainwin/tbbinder.h"
#include "mainwin/tbcommands.h"

#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

TEST(ToolbarCommandTable, EveryRowRunsAMenuHandlerAndHasBothGlyphs)
{
    // Collects the handler names of the plain menu items only; these are the names a toolbar row
    // may run.
    QSet<QString> menuHandlers;
    for (const TMenuEntry &e : menuTable())
        if (e.kind == TMenuKind::Item)
            menuHandlers.insert(e.handlerText());
    const TResourceLib lib;
    ASSERT_TRUE(lib.Loaded());
    QSet<QString> hints;
    for (const TToolbarCommand &c : toolbarCommands()) {
        SCOPED_TRACE(c.Hint);
        EXPECT_FALSE(hints.contains(c.HintText())) << "hint listed twice";
        hints.insert(c.HintText());
        // An empty handler string fails this test, so rows that run nothing are left out of the
        // handler check.
        if (*c.Handler) {
            EXPECT_TRUE(menuHandlers.contains(c.HandlerText())) << c.Handler;
        }
        // Each row needs both an "S_" and an "M_" resource for its glyph, one for each mode.
        EXPECT_TRUE(lib.Contains(QStringLiteral("S_") + c.GlyphText()));
        EXPECT_TRUE(lib.Contains(QStringLiteral("M_") + c.GlyphText()));
    }
    // Only the placeholder of a new toolbar runs nothing.
    EXPECT_EQ(findToolbarCommand(QStringLiteral("Grrrr!"))->HandlerText(), QString());
}

// Lookup is exact and case-sensitive. It matches a short name, the "short|long" form, or the long
// text alone. "copy", a trailing blank, an empty hint and the reversed "long|short" find no row.
TEST(ToolbarCommandTable, HintsMatchWholeAndExactly)
{
    struct Case {
        const char *hint;
        const char *handler; // nullptr: no row
    } cases[] = {
        {"Copy", "CopyClick"},
        {"Copy|Copy selected text to clipboard", "CopyClick"},
        {"Save|Save current file", "Save1Click"},
        {"Save current file", "Save1Click"},
        {"Open|Open file", "Open1Click"},
        {"Exit|Exit application", "Exit1Click"},
        {"Paste|Paste from clipboard at caret position", "PasteClick"},
        {"Cut|Cut selected text to clipboard", "CutClick"},
        {"copy", nullptr},
        {"Copy ", nullptr},
        {"Spacer", nullptr},
        {"", nullptr},
        {"Save current file|Save", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint);
        const TToolbarCommand *row = findToolbarCommand(QString::fromLatin1(c.hint));
        if (!c.handler)
            EXPECT_EQ(row, nullptr);
        else if (row)
            EXPECT_STREQ(row->Handler, c.handler);
        else
            ADD_FAILURE() << "no row";
    }
}

// A document state: an open active document with some text, nothing else.
TMenuDocState openDocument()
{
    // Every flag that is not set here keeps its value from TMenuDocState{}.
    TMenuDocState s;
    s.any = s.doc = s.text = true;
    return s;
}

// An empty optional means the rule leaves the button's enabled state as it is. Some lambdas first
// reset s to TMenuDocState{} and then set one flag, which models a window with no documents.
TEST(ToolbarRules, ButtonsFollowTheDocumentState)
{
    using Edit = std::function<void(TMenuDocState &)>;
    struct Case {
        const char *name;
        const char *hint;
        Edit edit;
        std::optional<bool> enabled;
    } cases[] = {
        {"save a modified file", "Save current file", [](auto &s) { s.mod = true; }, true},
        {"save by the fixed toolbar's hint", "Save|Save current file", [](auto &s) { s.mod = true; }, true},
        {"save an unmodified file", "Save current file", [](auto &) {}, false},
        {"save a modified read-only file", "Save current file", [](auto &s) { s.mod = s.ro = true; }, false},
        {"save a modified empty file", "Save current file", [](auto &s) { s.mod = true, s.text = false; }, false},
        {"copy with a selection", "Copy", [](auto &s) { s.sel = true; }, true},
        {"copy without a selection", "Copy", [](auto &) {}, false},
        {"copy after the last document closed", "Copy",
         [](auto &s) { s = TMenuDocState{}, s.sel = true; }, false},
        {"cut in a read-only file", "Cut", [](auto &s) { s.sel = s.ro = true; }, false},
        {"thesaurus with its file, read-only", "Thesaurus", [](auto &s) { s.thesaurusFile = s.ro = true; }, true},
        {"thesaurus without its file", "Thesaurus", [](auto &) {}, false},
        {"thesaurus on an empty document", "Thesaurus",
         [](auto &s) { s.thesaurusFile = true, s.text = false; }, false},
        {"power finder while a search runs", "Power file finder", [](auto &s) { s.search = true; }, false},
        {"fast finder while a search runs", "Fast file finder", [](auto &s) { s.search = true; }, false},
        {"finder results while a search runs", "File finder results", [](auto &s) { s.search = true; }, false},
        {"finder results after the search", "File finder results", [](auto &) {}, true},
        {"paste with text on the clipboard", "Paste", [](auto &s) { s.clip = true; }, true},
        {"paste into a read-only file", "Paste", [](auto &s) { s.clip = s.ro = true; }, false},
        {"paste to a new window without documents", "Paste to new window",
         [](auto &s) { s = TMenuDocState{}, s.clip = true; }, true},
        {"undo with no active document", "Undo",
         [](auto &s) { s.doc = false, s.canUndo = true; }, false},
        {"redo", "Redo", [](auto &s) { s.canRedo = true; }, true},
        {"marker buttons with a marker", "Go to marker", [](auto &s) { s.markers = true; }, true},
        {"save all with another file modified", "Save all open files", [](auto &s) { s.anyMod = true; }, true},
        {"folders that cannot be opened", "VRNQwik folders", [](auto &) {}, false},
        {"configuration stays as it is", "Configuration", [](auto &s) { s = TMenuDocState{}; }, std::nullopt},
        {"exit stays as it is", "Exit|Exit application", [](auto &) {}, std::nullopt},
        {"the placeholder stays as it is", "Grrrr!", [](auto &) {}, std::nullopt},
        {"a spacer stays as it is", "Spacer", [](auto &) {}, std::nullopt},
        {"an unknown hint stays as it is", "Frobnicate", [](auto &) {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the open document, so an edit only needs to change the flags it is
        // about.
        TMenuDocState s = openDocument();
        c.edit(s);
        EXPECT_EQ(toolbarButtonEnabled(QString::fromLatin1(c.hint), s), c.enabled);
    }
}

TEST(ToolbarRules, TheFixedToolbarHasItsOwnRules)
{
    // Each fixed button's hint must name a row of the command table.
    for (const TDefaultButton &b : defaultToolbarButtons())
        EXPECT_NE(findToolbarCommand(QString::fromLatin1(b.Hint)), nullptr) << b.Name;

    using Edit = std::function<void(TMenuDocState &)>;
    struct Case {
        const char *name;
        const char *button;
        Edit edit;
        std::optional<bool> enabled;
    } cases[] = {
        // Unlike the user toolbars' Save, the fixed one does not ask for text.
        {"save an emptied modified file", "SaveBtn", [](auto &s) { s.mod = true, s.text = false; }, true},
        {"save a read-only modified file", "SaveBtn", [](auto &s) { s.mod = s.ro = true; }, false},
        {"copy a selection", "CopyBtn", [](auto &s) { s.sel = true; }, true},
        {"copy a selection of a read-only file", "CopyBtn", [](auto &s) { s.sel = s.ro = true; }, true},
        {"cut a selection of a read-only file", "CutBtn", [](auto &s) { s.sel = s.ro = true; }, false},
        {"paste without a document", "PasteBtn", [](auto &s) { s = TMenuDocState{}, s.clip = true; }, false},
        {"print an empty document", "PrintBtn", [](auto &s) { s.text = false; }, false},
        {"print", "PrintBtn", [](auto &) {}, true},
        {"open stays", "OpenBtn", [](auto &s) { s = TMenuDocState{}; }, std::nullopt},
        {"exit stays", "ExitBtn", [](auto &) {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMenuDocState s = openDocument();
        c.edit(s);
        // The fixed buttons are looked up by button name, such as "SaveBtn", not by hint.
        EXPECT_EQ(defaultButtonEnabled(QString::fromLatin1(c.button), s), c.enabled);
    }
}

// A button as a toolbar holds it: the command key in its "Hint".
class BinderTest : public ::testing::Test
{
protected:
    QStringList ran;
    // As in the builder tests, the binder only records the handler name it would run.
    TToolbarBinder binder{[this](const QString &h) { ran << h; }};
    TResourceLib lib;

    // Returns a button that belongs to no parent, holding only the given hint.
    std::unique_ptr<QToolButton> button(const char *hint)
    {
        auto b = std::make_unique<QToolButton>();
        TToolbarBinder::SetHint(b.get(), QString::fromLatin1(hint));
        return b;
    }
};

TEST_F(BinderTest, ToolbarButtonsRunTheirCommandOnceHoweverOftenBound)
{
    auto copy = button("Copy|Copy selected text to clipboard");
    // Binding the same button three times in either mode still runs CopyClick once per click. The
    // tooltip keeps only the part before the "|".
    binder.AssignOnClick(copy.get(), QLatin1Char('S'), false, &lib);
    binder.AssignOnClick(copy.get(), QLatin1Char('M'), false, &lib);
    binder.AssignOnClick(copy.get(), QLatin1Char('S'), false, &lib);
    copy->click();
    EXPECT_EQ(ran, QStringList{QStringLiteral("CopyClick")});
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy"));

    // The hint is looked up at the click: a button moved to another command runs that one.
    ran.clear();
    TToolbarBinder::SetHint(copy.get(), QStringLiteral("Undo"));
    copy->click();
    EXPECT_EQ(ran, QStringList{QStringLiteral("UndoClick")});
}

// Mode 'M' gives a 32 by 32 glyph and 'S' a 16 by 16 one. Binding again replaces the glyph.
TEST_F(BinderTest, GlyphsFollowTheModeAndUnknownHintsAreLeftAlone)
{
    auto save = button("Save current file");
    binder.AssignOnClick(save.get(), QLatin1Char('M'), false, &lib);
    ASSERT_FALSE(save->icon().isNull());
    EXPECT_EQ(save->icon().availableSizes().value(0), QSize(32, 32));
    binder.AssignOnClick(save.get(), QLatin1Char('S'), false, &lib);
    EXPECT_EQ(save->icon().availableSizes().value(0), QSize(16, 16));

    auto odd = button("Frobnicate");
    // An unknown hint keeps the icon it already had, as the unchanged cacheKey shows, and its
    // click runs nothing.
    const QIcon before = save->icon();
    odd->setIcon(before);
    binder.AssignOnClick(odd.get(), QLatin1Char('M'), false, &lib);
    EXPECT_EQ(odd->icon().cacheKey(), before.cacheKey());
    odd->click();
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(BinderTest, PaletteButtonsGetGlyphsOnlyExceptHelpSearch)
{
    auto print = button("Print");
    auto search = button("Search Help");
    auto placeholder = button("Grrrr!");
    // With the palette flag set, the binder gives glyphs only. A click runs nothing for Print and
    // for the "Grrrr!" placeholder, but "Search Help" still runs Search2Click.
    for (QToolButton *b : {print.get(), search.get(), placeholder.get()})
        binder.AssignOnClick(b, QLatin1Char('S'), true, &lib);
    EXPECT_FALSE(print->icon().isNull());
    print->click();
    placeholder->click();
    EXPECT_TRUE(ran.isEmpty());
    search->click();
    EXPECT_EQ(ran, QStringList{QStringLiteral("Search2Click")});

    // Dropped on a toolbar, a palette copy is bound again and then runs its command.
    binder.AssignOnClick(print.get(), QLatin1Char('S'), false, &lib);
    print->click();
    EXPECT_EQ(ran.last(), QStringLiteral("Print1Click"));
}

TEST_F(BinderTest, RulesEnableAndDisableButtonsAndLeaveTheRest)
{
    auto save = button("Save current file");
    auto config = button("Configuration");
    config->setEnabled(false);
    TMenuDocState s = openDocument();
    s.mod = true;
    // "Configuration" has no rule, so it stays disabled while Save follows the modified and
    // read-only flags.
    TToolbarBinder::ApplyRule(save.get(), s);
    TToolbarBinder::ApplyRule(config.get(), s);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(config->isEnabled());
    s.ro = true;
    TToolbarBinder::ApplyRule(save.get(), s);
    EXPECT_FALSE(save->isEnabled());
}

} // namespace
