/*
 * Tests the menu rules as plain functions, with no window. A TMenuDocState describing the
 * documents goes to menuState (every menu) or menuStateFor (one menu title), and each returns a
 * map from item name to that item's enabled, visible and checked values. The table test starts
 * each case from plainDocument, applies the case's changes and checks each listed attribute,
 * failing when no rule sets it. The other tests check three things against the menu table: every
 * rule names an item under its own menu, the per-menu results together make up menuState with no
 * item ruled twice, and exactly one tab item is checked.
 */
#include "mainwin/menustate.h"
#include "mainwin/menutable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum class Attr { Enabled, Visible, Checked };

// One expectation: the item's object name, which of its attributes to read, and the value that
// attribute must have.
struct Expect
{
    const char *item;
    Attr attr;
    bool value;
};

struct StateCase
{
    // Shown in every failure message, so a failing row can be found in the table.
    const char *what;
    // Changes the state that plainDocument built; some cases replace it whole with s = {}.
    std::function<void(TMenuDocState &)> setUp;
    std::vector<Expect> expect;
};

// An open, editable document with text and nothing else going on.
TMenuDocState plainDocument()
{
    // Fields not set here keep TMenuDocState's defaults, and the case with an empty setUp checks
    // what those defaults give.
    TMenuDocState s;
    // any and doc are separate: the case with documents open but none active sets any without doc.
    s.doc = s.any = true;
    s.text = true;
    s.multiLine = true;
    s.wordWrap = true;
    return s;
}

// Returns nothing when no rule names the item, and also when the rule leaves this attribute unset,
// so the caller's has_value check catches both.
std::optional<bool> attrOf(const TMenuStates &states, const QString &item, Attr attr)
{
    const auto it = states.find(item);
    if (it == states.end())
        return std::nullopt;
    switch (attr) {
    case Attr::Enabled: return it->second.enabled;
    case Attr::Visible: return it->second.visible;
    case Attr::Checked: return it->second.checked;
    }
    // Reached only for a value outside the three enumerators; it keeps every path returning.
    return std::nullopt;
}

const char *attrName(Attr a)
{
    return a == Attr::Enabled ? "enabled" : a == Attr::Visible ? "visible" : "checked";
}

// One-letter names keep each table row short enough to read as item, attribute, value.
constexpr Attr E = Attr::Enabled;
constexpr Attr V = Attr::Visible;
constexpr Attr C = Attr::Checked;

} // namespace

TEST(MenuState, RulesByDocumentState)
{
    const std::vector<StateCase> cases = {
        {"no document, clipboard text, fixed tabs and word wrap by the settings",
         [](TMenuDocState &s) {
             // Discards plainDocument, so no document is open. Only the clipboard and the settings
             // are set, and the expectations show the tab and wrap checks still following those
             // settings while the document commands go off.
             s = {};
             s.clip = true;
             s.tabType = 1;
             s.wordWrap = true;
             s.autoIndent = true;
         },
         {{"Pastetonewwindow1", E, true}, {"Paste1", E, false}, {"Paste2", E, false},
          {"Undo1", E, false}, {"Undo2", E, false}, {"Copy1", E, false},
          {"InsertDateTime1", E, false}, {"Delete1", E, false}, {"InsertLineAfter1", E, false},
          {"Fixedtabs1", C, true}, {"Realtabs1", C, false}, {"Smarttabs1", C, false},
          {"Fixedtabs1", E, true}, {"TabSize1", E, true}, {"Tabs1", E, true},
          {"Wordwrap1", C, true}, {"Wordwrap1", E, true}, {"AutoIndent1", C, true},
          {"AutoIndent1", E, false}, {"WrapToWindow1", E, false}, {"WrapAtColumn1", E, false},
          {"Center1", E, false}, {"Blockfill1", E, false}, {"Find1", E, false},
          {"Gotomarker1", E, false}, {"Spell", E, false}, {"Font1", E, false},
          {"Split1", E, false}, {"Split1", C, false}, {"Autoscroll1", C, false},
          {"Cascade1", E, false}, {"Close1", E, false}, {"Save1", E, false},
          {"Findfile1", E, true}, {"AsDOStext1", E, false}}},
        {"no document: the document pop-up hides what needs one",
         [](TMenuDocState &s) { s = {}; },
         {{"Close2", V, false}, {"Save2", V, false}, {"Undo3", V, false},
          {"NDeleteLine2", V, false}, {"DeletetoBOL2", V, false}, {"Titlecase2", V, false},
          {"Undo4", E, false}, {"InsertLineAfter2", E, false}, {"InsertFile2", E, false}}},
        {"binary view: reading commands on, every change off",
         [](TMenuDocState &s) {
             // The binary view is modelled as read-only with a selection, changes and clipboard
             // text all present. The listed changes are therefore off because of ro, not for lack
             // of something to act on.
             s.ro = true;
             s.mod = true;
             s.sel = true;
             s.clip = true;
             s.thesaurusFile = true;
         },
         {{"Copy1", E, true}, {"Copyappend1", E, true}, {"Find1", E, true},
          {"Gotoline1", E, true}, {"Currentfilestatistics1", E, true}, {"SelectAll1", E, true},
          {"Cut1", E, false}, {"Cutappend1", E, false}, {"Paste1", E, false},
          {"Delete1", E, false}, {"Deleteline1", E, false}, {"Replace1", E, false},
          {"Save1", E, false}, {"Renamecurrentfile1", E, false},
          {"Deletecurrentfile1", E, false}, {"Insertfile1", E, false}, {"Center1", E, false},
          {"ROT13EncodeDecode1", E, false}, {"Lowercase1", E, false}, {"Spell", E, false},
          {"Thesaurus1", E, false}, {"Saveas1", E, true}, {"Print1", E, true},
          {"Copy3", V, true}, {"Cut3", V, false}, {"Paste3", V, false}, {"Save2", V, false},
          {"Find2", V, false}, {"GoToLine2", V, false}, {"Delete2", V, false},
          {"Cutappend2", E, false}, {"InsertLineAfter2", E, false}}},
        {"editable document with a selection, modified, clipboard text",
         [](TMenuDocState &s) {
             s.sel = true;
             s.mod = s.anyMod = true;
             s.clip = true;
         },
         {{"Save1", E, true}, {"Saveall1", E, true}, {"Cut1", E, true}, {"Cut2", E, true},
          {"Cutappend1", E, true}, {"Paste1", E, true}, {"Lowercase1", E, true},
          {"Blockfill1", E, true}, {"Sortlines1", E, true}, {"Center1", E, true},
          {"Save2", V, true}, {"Cut3", V, true}, {"Cut4", E, true}, {"Paste4", E, true},
          {"Titlecase2", V, true}, {"Sortlines2", V, true}, {"Cutappend2", E, true}}},
        {"empty document: nothing to save, select or find, but lines can be inserted",
         [](TMenuDocState &s) {
             // Modified and with a selection but without text: Save1 must still be disabled, so
             // text gates saving even when mod is set.
             s.text = false;
             s.multiLine = false;
             s.mod = s.anyMod = true;
             s.sel = true;
         },
         {{"Save1", E, false}, {"Saveas1", E, false}, {"Saveall1", E, true},
          {"SelectAll1", E, false}, {"Find1", E, false}, {"Print1", E, false},
          {"Delete1", E, true}, {"InsertLineAfter1", E, true}, {"Center1", E, false},
          {"Lowercase1", E, true}, {"Titlecase2", V, true}, {"Lowercase2", V, false},
          {"Delete2", V, false}, {"SetMarker2", V, false}, {"GoToLine2", V, false}}},
        {"a file of the clips folder cannot be saved under another name",
         [](TMenuDocState &s) { s.clipFile = true; },
         {{"Saveas1", E, false}, {"Close1", E, true}}},
        {"mail needs the mail layer",
         [](TMenuDocState &s) { s.mapi = false; }, {{"Send1", E, false}}},
        {"mail with the mail layer", [](TMenuDocState &s) { s.mapi = true; },
         {{"Send1", E, true}}},
        {"word wrap on, not to the window: column can be set",
         [](TMenuDocState &s) { s.wordWrap = true; },
         {{"WrapToWindow1", E, true}, {"WrapToWindow1", C, false}, {"WrapAtColumn1", E, true},
          {"Wordwrap1", C, true}}},
        {"wrap to window fixes the column",
         [](TMenuDocState &s) { s.wrapToWindow = true; },
         {{"WrapToWindow1", C, true}, {"WrapAtColumn1", E, false}}},
        {"word wrap off: neither wrap item applies",
         [](TMenuDocState &s) { s.wordWrap = false; },
         {{"Wordwrap1", C, false}, {"WrapToWindow1", E, false}, {"WrapAtColumn1", E, false}}},
        {"document tab type and auto indent",
         [](TMenuDocState &s) {
             // The tab type picks the checked item: 2 checks Smarttabs1 here, and the first case
             // shows 1 checking Fixedtabs1.
             s.tabType = 2;
             s.autoIndent = true;
         },
         {{"Smarttabs1", C, true}, {"Realtabs1", C, false}, {"AutoIndent1", E, true},
          {"AutoIndent1", C, true}}},
        {"a running search locks the finders",
         [](TMenuDocState &s) { s.search = true; },
         {{"Findfile1", E, false}, {"Powerfinder1", E, false}, {"Findresults1", E, false}}},
        {"markers and a find text",
         [](TMenuDocState &s) {
             s.markers = true;
             s.findBoxText = true;
         },
         {{"Gotomarker1", E, true}, {"Clearallmarkers1", E, true}, {"Findnext1", E, true},
          {"GoToMarker2", V, true}, {"FindNext2", V, true}}},
        {"no markers and no find text",
         [](TMenuDocState &) {},
         {{"Gotomarker1", E, false}, {"Clearmarker1", E, false}, {"Findnext1", E, false},
          {"Setmarker1", E, true}, {"GoToMarker2", V, false}, {"FindNext2", V, false}}},
        {"undo and redo follow the active pane",
         [](TMenuDocState &s) { s.canUndo = true; },
         {{"Undo1", E, true}, {"Undo2", E, true}, {"Redo1", E, false}, {"Redo2", E, false},
          {"Undo3", V, true}, {"NDeleteLine2", V, true}, {"Undo4", E, true},
          {"Redo3", V, false}}},
        {"thesaurus only with its file", [](TMenuDocState &s) { s.thesaurusFile = false; },
         {{"Thesaurus1", E, false}, {"Spell", E, true}}},
        {"reader folders", [](TMenuDocState &s) { s.vrnFoldersUsable = true; },
         {{"OpenVRNQwkfolders1", E, true}, {"OpenVRNQwkfolders2", E, true}}},
        {"split and auto-scroll checks",
         [](TMenuDocState &s) {
             s.splitOn = true;
             s.autoScrolling = true;
         },
         {{"Split1", C, true}, {"Autoscroll1", C, true}, {"Split1", E, true},
          {"Autoscroll1", E, true}, {"Cascade1", E, true}, {"Font1", E, true}}},
        {"documents open but none active (a tool window has the focus)",
         [](TMenuDocState &s) {
             // any without doc: window-wide commands such as Closeall1 stay on while per-document
             // ones such as Close1 and Saveall1 go off, even though anyMod is set.
             s = {};
             s.any = true;
             s.anyMod = true;
         },
         {{"AsMacText1", E, true}, {"Closeall1", E, true}, {"MinimizeAll1", E, true},
          {"Close1", E, false}, {"Export1", E, false}, {"Saveall1", E, false},
          {"Split1", E, false}}},
        {"a one-line document hides go to line and spell check in the pop-up",
         [](TMenuDocState &s) { s.multiLine = false; },
         {{"GoToLine2", V, false}, {"SpellCheck2", V, false}, {"SetMarker2", V, true}}},
    };

    // Each case builds a fresh plainDocument, so one case's changes never carry into the next.
    for (const StateCase &c : cases) {
        TMenuDocState s = plainDocument();
        c.setUp(s);
        const TMenuStates states = menuState(s);
        for (const Expect &e : c.expect) {
            const auto got = attrOf(states, QString::fromLatin1(e.item), e.attr);
            // A missing rule is fatal: the assertion returns from the whole test, not just this
            // case.
            ASSERT_TRUE(got.has_value())
                << c.what << ": no rule sets " << e.item << " " << attrName(e.attr);
            EXPECT_EQ(*got, e.value) << c.what << ": " << e.item << " " << attrName(e.attr);
        }
    }
}

// A misspelt name in a rule would silently do nothing to the real menu.
TEST(MenuState, EveryRuleNamesAnItemOfItsOwnMenu)
{
    // Run with an empty state and with a busy one, so that rules produced under either state are
    // checked.
    TMenuDocState on = plainDocument();
    on.sel = on.mod = on.clip = on.markers = true;
    for (const TMenuDocState &s : {TMenuDocState{}, on}) {
        // menuStateMenus gives the menu titles that have rules; each must also be found in the
        // menu table.
        for (const QString &menu : menuStateMenus()) {
            const TMenuEntry *menuEntry = findMenuEntry(menu);
            ASSERT_NE(menuEntry, nullptr) << menu.toStdString();
            const TMenuStates states = menuStateFor(menu, s);
            EXPECT_FALSE(states.empty()) << menu.toStdString();
            for (const auto &[name, st] : states) {
                const TMenuEntry *e = findMenuEntry(name);
                ASSERT_NE(e, nullptr) << "unknown item " << name.toStdString();
                bool inside = false;
                // Walks up the parent chain from the item. It stops once an ancestor's name equals
                // this menu's, or when findMenuEntry yields null.
                for (const TMenuEntry *p = e; p && !inside; p = findMenuEntry(p->parentText()))
                    inside = p->nameText() == menu;
                EXPECT_TRUE(inside) << name.toStdString() << " is not in " << menu.toStdString();
                // A rule may set checked only on an item the menu table marks as checkable.
                if (st.checked) {
                    EXPECT_TRUE(e->has(mfCheckable)) << name.toStdString();
                }
            }
        }
    }
}

// Merges the per-menu results and compares them with menuState for the same state.
TEST(MenuState, AllMenusIsTheUnionOfTheOpenHandlers)
{
    TMenuDocState s = plainDocument();
    s.sel = s.canRedo = true;
    TMenuStates merged;
    for (const QString &menu : menuStateMenus())
        for (const auto &[name, st] : menuStateFor(menu, s)) {
            // Checked before the insert, since assigning to merged would hide the first menu's
            // value for an item ruled twice.
            EXPECT_EQ(merged.count(name), 0u) << name.toStdString() << " ruled by two menus";
            merged[name] = st;
        }
    // An exact match: menuState may hold no rule that none of the per-menu handlers produces, and
    // no different values.
    EXPECT_EQ(merged, menuState(s));
    // The Help menu gets an empty result from menuStateFor.
    EXPECT_TRUE(menuStateFor(QStringLiteral("Help1"), s).empty());
}

// Exactly one tab item is checked whatever the tab type says.
TEST(MenuState, TabItemsAreExclusive)
{
    // All three tab types (0, 1 and 2), each with and without a document open.
    for (int tabType : {0, 1, 2}) {
        for (bool doc : {false, true}) {
            TMenuDocState s = doc ? plainDocument() : TMenuDocState{};
            s.tabType = tabType;
            const TMenuStates st = menuStateFor(QStringLiteral("Text1"), s);
            int checked = 0;
            for (const char *n : {"Realtabs1", "Fixedtabs1", "Smarttabs1"})
                checked += st.at(QString::fromLatin1(n)).checked.value_or(false) ? 1 : 0;
            EXPECT_EQ(checked, 1) << "tab type " << tabType << " doc " << doc;
        }
    }
}
