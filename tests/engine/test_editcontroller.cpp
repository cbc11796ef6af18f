/*
 * Tests the key translator that turns a Qt key code, modifiers and the event's text into an editor
 * command. Named key tables hold key-to-command entries and one of them is active; a key the
 * active table lacks may still become typed Windows-1252 characters, else nothing. The WordStar
 * table keeps a pending prefix between keys, so results depend on call order within one
 * controller. The controller also owns an insert/overwrite mode that it pushes to editors
 * registered through TControllerLink objects, whose registration must end cleanly whichever side
 * is destroyed first.
 */
#include "engine/editcontroller.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>
#include <vector>

namespace {

// Modifier sets used in the tables below; Keypad marks keys from the numeric keypad.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Meta = Qt::MetaModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// One key with the command it must produce; ch is the digit a marker command carries and zero for
// all others.
struct KeyCase {
    const char *what;
    int key;
    Qt::KeyboardModifiers mods;
    TEditCommand command;
    char ch = 0;
};

// Every key of the Default table, as the editor receives them.
const std::vector<KeyCase> defaultKeys = {
    {"Left", Qt::Key_Left, None, ccLeft},
    {"Right", Qt::Key_Right, None, ccRight},
    {"Up", Qt::Key_Up, None, ccUp},
    {"Down", Qt::Key_Down, None, ccDown},
    {"Ctrl+Left", Qt::Key_Left, Ctrl, ccWordLeft},
    {"Ctrl+Right", Qt::Key_Right, Ctrl, ccWordRight},
    {"Home", Qt::Key_Home, None, ccHome},
    {"End", Qt::Key_End, None, ccEnd},
    {"PgUp", Qt::Key_PageUp, None, ccPrevPage},
    {"PgDn", Qt::Key_PageDown, None, ccNextPage},
    {"Ctrl+PgUp", Qt::Key_PageUp, Ctrl, ccTopOfPage},
    {"Ctrl+PgDn", Qt::Key_PageDown, Ctrl, ccBotOfPage},
    {"Ctrl+Home", Qt::Key_Home, Ctrl, ccFirstPage},
    {"Ctrl+End", Qt::Key_End, Ctrl, ccLastPage},
    {"Shift+Left", Qt::Key_Left, Shift, ccExtendLeft},
    {"Shift+Right", Qt::Key_Right, Shift, ccExtendRight},
    {"Shift+Up", Qt::Key_Up, Shift, ccExtendUp},
    {"Shift+Down", Qt::Key_Down, Shift, ccExtendDown},
    {"Shift+Home", Qt::Key_Home, Shift, ccExtendHome},
    {"Shift+End", Qt::Key_End, Shift, ccExtendEnd},
    {"Shift+PgUp", Qt::Key_PageUp, Shift, ccExtendPgUp},
    {"Shift+PgDn", Qt::Key_PageDown, Shift, ccExtendPgDn},
    {"Ctrl+Shift+Left", Qt::Key_Left, CtrlShift, ccExtWordLeft},
    {"Ctrl+Shift+Right", Qt::Key_Right, CtrlShift, ccExtWordRight},
    {"Ctrl+Shift+Home", Qt::Key_Home, CtrlShift, ccExtFirstPage},
    {"Ctrl+Shift+End", Qt::Key_End, CtrlShift, ccExtLastPage},
    {"Ctrl+Shift+PgUp", Qt::Key_PageUp, CtrlShift, ccExtTopOfPage},
    {"Ctrl+Shift+PgDn", Qt::Key_PageDown, CtrlShift, ccExtBotOfPage},
    {"Del", Qt::Key_Delete, None, ccDel},
    {"Backspace", Qt::Key_Backspace, None, ccBack},
    {"Shift+Backspace", Qt::Key_Backspace, Shift, ccBack},
    {"Alt+Backspace", Qt::Key_Backspace, Alt, ccRestore},
    {"Ins", Qt::Key_Insert, None, ccIns},
    {"Ctrl+Enter", Qt::Key_Return, Ctrl, ccNewLine},
    {"Ctrl+keypad Enter", Qt::Key_Enter, Ctrl | Keypad, ccNewLine},
    {"Tab", Qt::Key_Tab, None, ccTab},
    {"Ctrl+Tab", Qt::Key_Tab, Ctrl, ccTab},
    {"Shift+Del", Qt::Key_Delete, Shift, ccCut},
    {"Ctrl+X", Qt::Key_X, Ctrl, ccCut},
    {"Ctrl+Ins", Qt::Key_Insert, Ctrl, ccCopy},
    {"Ctrl+C", Qt::Key_C, Ctrl, ccCopy},
    {"Shift+Ins", Qt::Key_Insert, Shift, ccPaste},
    {"Ctrl+V", Qt::Key_V, Ctrl, ccPaste},
    {"Ctrl+Z", Qt::Key_Z, Ctrl, ccUndo},
    {"Ctrl+Shift+Z", Qt::Key_Z, CtrlShift, ccRedo},
    {"Ctrl+0", Qt::Key_0, Ctrl, ccGotoMarker0, '0'},
    {"Ctrl+5", Qt::Key_5, Ctrl, ccGotoMarker5, '5'},
    {"Ctrl+9", Qt::Key_9, Ctrl, ccGotoMarker9, '9'},
    {"Ctrl+Shift+0", Qt::Key_0, CtrlShift, ccSetMarker0, '0'},
    {"Ctrl+Shift+7", Qt::Key_7, CtrlShift, ccSetMarker7, '7'},
    {"Ctrl+Shift+9", Qt::Key_9, CtrlShift, ccSetMarker9, '9'},
    // What the key events really carry: the shifted symbol, keypad flags.
    {"Ctrl+Shift+5 as %", Qt::Key_Percent, CtrlShift, ccSetMarker5, '5'},
    {"Ctrl+Shift+0 as )", Qt::Key_ParenRight, CtrlShift, ccSetMarker0, '0'},
    {"Ctrl+Shift+2 as @", Qt::Key_At, CtrlShift, ccSetMarker2, '2'},
    {"keypad Left", Qt::Key_Left, Keypad, ccLeft},
    {"keypad Shift+End", Qt::Key_End, Shift | Keypad, ccExtendEnd},
};

// Keys are sent with empty text, so only the table can give a command here; marker commands also
// carry their digit and nothing counts as typed.
TEST(EditControllerDefaultTable, KeysGiveTheirCommands)
{
    TEditController c;
    ASSERT_EQ(c.ActiveTable(), "Default");
    for (const KeyCase &k : defaultKeys) {
        const TKeyCommand r = c.Translate(k.key, k.mods, QString());
        EXPECT_EQ(r.Command, k.command) << k.what << " gave " << EditCommandName(r.Command);
        EXPECT_EQ(r.Ch, k.ch) << k.what;
        EXPECT_TRUE(r.Chars.isEmpty()) << k.what;
    }
}

TEST(EditControllerDefaultTable, TableKeysWinOverTheirText)
{
    // Tab and Ctrl+V produce characters too; the table must take them first.
    TEditController c;
    EXPECT_EQ(c.Translate(Qt::Key_Tab, None, "\t").Command, ccTab);
    EXPECT_EQ(c.Translate(Qt::Key_V, Ctrl, "\x16").Command, ccPaste);
    // Even with the digit as text, Ctrl+5 gives the marker command with '5' and no typed bytes.
    EXPECT_EQ(c.Translate(Qt::Key_5, Ctrl, "5"), (TKeyCommand{ccGotoMarker5, '5', {}}));
}

struct TextCase {
    const char *what;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    TKeyCommand expected;
};

// A typed result: Ch is the first byte and Chars all bytes, so bytes must not be empty.
TKeyCommand typed(const QByteArray &bytes)
{
    return {ccChar, bytes.front(), bytes};
}

TEST(EditControllerTyping, TextBecomesWindows1252Characters)
{
    // A key types only when every character of its text has a printable Windows-1252 form and no
    // Ctrl, Alt or Meta is held alone; one unconvertible character, a surrogate pair or a C1
    // control makes the whole key give nothing, while Ctrl+Alt counts as AltGr and types.
    const std::vector<TextCase> cases = {
        {"letter", Qt::Key_A, None, "a", typed("a")},
        {"capital", Qt::Key_A, Shift, "A", typed("A")},
        {"blank", Qt::Key_Space, None, " ", typed(" ")},
        {"shifted digit", Qt::Key_Percent, Shift, "%", typed("%")},
        {"keypad digit", Qt::Key_4, Keypad, "4", typed("4")},
        {"Latin-1 letter", Qt::Key_Eacute, None, QString(QChar(0xE9)), typed("\xE9")},
        {"euro sign", Qt::Key_unknown, None, QString(QChar(0x20AC)), typed("\x80")},
        {"curly quote", Qt::Key_unknown, None, QString(QChar(0x201C)), typed("\x93")},
        {"AltGr as Ctrl+Alt", Qt::Key_E, CtrlAlt, QString(QChar(0x20AC)), typed("\x80")},
        {"composed pair", Qt::Key_unknown, None, "ab", typed("ab")},
        {"no Windows-1252 form", Qt::Key_unknown, None, QString(QChar(0x0416)), {}},
        {"one unconvertible of two", Qt::Key_unknown, None, QString("a") + QChar(0x0416), {}},
        {"surrogate pair", Qt::Key_unknown, None, QString::fromUtf8("\xF0\x9F\x98\x80"), {}},
        {"C1 control", Qt::Key_unknown, None, QString(QChar(0x81)), {}},
        {"plain Enter", Qt::Key_Return, None, "\r", {}},
        {"Escape", Qt::Key_Escape, None, "\x1b", {}},
        {"Shift+Tab", Qt::Key_Backtab, Shift, "\t", {}},
        {"Ctrl+letter", Qt::Key_A, Ctrl, "\x01", {}},
        {"Ctrl+letter with letter text", Qt::Key_A, Ctrl, "a", {}},
        {"Alt+letter", Qt::Key_A, Alt, "a", {}},
        {"Meta+letter", Qt::Key_A, Meta, "a", {}},
        {"Ctrl+Backspace", Qt::Key_Backspace, Ctrl, "\x7f", {}},
        {"Alt+Tab", Qt::Key_Tab, Alt, "\t", {}},
        {"Ctrl+Y outside the main window", Qt::Key_Y, Ctrl, "\x19", {}},
        {"modifier alone", Qt::Key_Shift, Shift, "", {}},
        {"no text", Qt::Key_F5, None, "", {}},
    };
    // One controller serves every case, so the cases rely on the Default table holding no state
    // from key to key.
    TEditController c;
    for (const TextCase &t : cases) {
        const TKeyCommand r = c.Translate(t.key, t.mods, t.text);
        EXPECT_EQ(r.Command, t.expected.Command) << t.what;
        EXPECT_EQ(r.Ch, t.expected.Ch) << t.what;
        EXPECT_EQ(r.Chars, t.expected.Chars) << t.what;
    }
}

TEST(EditControllerTyping, EveryWindows1252PrintableRoundTrips)
{
    // Each byte the editor can show must be typeable from its Unicode form; the holes of the code
    // page are not characters.
    QStringDecoder decode("windows-1252");
    // Qt's codecs beyond UTF and Latin-1 come with ICU, which Debian's Qt is built with.
    ASSERT_TRUE(decode.isValid()) << "no Windows-1252 codec to compare with";
    // 0x7F is skipped as it is DEL, not printable.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F)
            continue;
        const QString u = decode(QByteArray(1, static_cast<char>(b)));
        ASSERT_EQ(u.size(), 1) << b;
        const char16_t c = u.front().unicode();
        // Bytes that decode into 0x80..0x9F or to the replacement character are not characters and
        // must give nothing; every other byte must type as itself.
        if ((c >= 0x80 && c < 0xA0) || c == 0xFFFD)
            EXPECT_TRUE(TypedCharacters(u).isEmpty()) << b;
        else
            EXPECT_EQ(TypedCharacters(u), QByteArray(1, static_cast<char>(b))) << b;
    }
    // The same rule holds for C1 code points handed in directly, even though their values equal
    // bytes of the code page.
    EXPECT_TRUE(TypedCharacters(QString::fromLatin1("\x81\x8D\x8F\x90\x9D")).isEmpty());
}

TEST(EditControllerMain, AddsDeleteLineAndDeleteToLineStart)
{
    // CreateMainController returns a controller, used through a pointer, with only Default and
    // WordStar, whose Default table adds Ctrl+Y for ccDelLine and Ctrl+B for ccDelBol.
    auto c = CreateMainController();
    EXPECT_EQ(c->ActiveTable(), "Default");
    EXPECT_EQ(c->TableNames(), (std::vector<std::string>{"Default", "WordStar"}));
    EXPECT_EQ(c->Translate(Qt::Key_Y, Ctrl, "\x19").Command, ccDelLine);
    EXPECT_EQ(c->Translate(Qt::Key_B, Ctrl, "\x02").Command, ccDelBol);
    // The rest of the table is the stock one.
    for (const KeyCase &k : defaultKeys)
        EXPECT_EQ(c->Translate(k.key, k.mods, QString()).Command, k.command) << k.what;
    // A controller of its own does not have them.
    TEditController own;
    EXPECT_EQ(own.Translate(Qt::Key_Y, Ctrl, "\x19").Command, ccNone);
    EXPECT_EQ(own.Translate(Qt::Key_B, Ctrl, "\x02").Command, ccNone);
}

struct SeqCase {
    const char *what;
    std::vector<KeyCase> keys;  // each key with the command it must give
};

TEST(EditControllerSequences, WordStarPrefixKeys)
{
    // Each sequence runs on a fresh controller with WordStar active. A prefix key answers
    // ccSwallow and waits; the second key matches with or without Ctrl or Shift, a lone modifier
    // key gives ccNone and keeps the prefix, and an unknown or Alt-modified second key is
    // swallowed and clears it so the next key is read afresh.
    const std::vector<SeqCase> cases = {
        {"Ctrl+Q S", {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"S", Qt::Key_S, None, ccHome}}},
        {"Ctrl+Q Ctrl+S", {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"^S", Qt::Key_S, Ctrl, ccHome}}},
        {"Ctrl+Q Shift+D", {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"D", Qt::Key_D, Shift, ccEnd}}},
        {"Ctrl+Q R", {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"R", Qt::Key_R, None, ccFirstPage}}},
        {"Ctrl+Q Y", {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"Y", Qt::Key_Y, None, ccDelEol}}},
        {"Ctrl+K 5 carries the digit",
         {{"^K", Qt::Key_K, Ctrl, ccSwallow}, {"5", Qt::Key_5, None, ccSetMarker5, '5'}}},
        {"Ctrl+Q 3 carries the digit",
         {{"^Q", Qt::Key_Q, Ctrl, ccSwallow}, {"3", Qt::Key_3, None, ccGotoMarker3, '3'}}},
        {"modifier between the keys keeps the prefix",
         {{"^Q", Qt::Key_Q, Ctrl, ccSwallow},
          {"Ctrl", Qt::Key_Control, Ctrl, ccNone},
          {"^D", Qt::Key_D, Ctrl, ccEnd}}},
        {"unknown second key is eaten, the next key is fresh",
         {{"^Q", Qt::Key_Q, Ctrl, ccSwallow},
          {"Z", Qt::Key_Z, None, ccSwallow},
          {"^E", Qt::Key_E, Ctrl, ccUp}}},
        {"second key with Alt matches nothing",
         {{"^Q", Qt::Key_Q, Ctrl, ccSwallow},
          {"Alt+S", Qt::Key_S, Alt, ccSwallow},
          {"S", Qt::Key_S, None, ccChar, 's'}}},
        {"single keys", {{"^E", Qt::Key_E, Ctrl, ccUp}, {"^Y", Qt::Key_Y, Ctrl, ccDelLine}}},
    };
    for (const SeqCase &s : cases) {
        TEditController c;
        ASSERT_TRUE(c.SetActiveTable("WordStar"));
        for (const KeyCase &k : s.keys) {
            // Only keys expected to type get their character as text; all others are sent with
            // empty text.
            const QString text = k.command == ccChar ? QString(QChar(k.ch)) : QString();
            const TKeyCommand r = c.Translate(k.key, k.mods, text);
            EXPECT_EQ(r.Command, k.command) << s.what << ": " << k.what;
            EXPECT_EQ(r.Ch, k.ch) << s.what << ": " << k.what;
        }
        // Every sequence must end with no prefix waiting.
        EXPECT_FALSE(c.PrefixPending()) << s.what;
    }
}

TEST(EditControllerSequences, SwitchingTablesDropsAPendingPrefix)
{
    TEditController c;
    ASSERT_TRUE(c.SetActiveTable("WordStar"));
    // ccSwallow means the key was consumed while the prefix waits for its second key.
    EXPECT_EQ(c.Translate(Qt::Key_Q, Ctrl, "\x11").Command, ccSwallow);
    EXPECT_TRUE(c.PrefixPending());
    // Changing the active table clears the prefix, so 'S' then types instead of completing ^Q S.
    ASSERT_TRUE(c.SetActiveTable("Default"));
    EXPECT_FALSE(c.PrefixPending());
    EXPECT_EQ(c.Translate(Qt::Key_S, None, "s"), typed("s"));
}

// Only the active table applies: with Default active, WordStar's ^Q and ^E and Grid's F2 give
// ccNone and set no prefix.
TEST(EditControllerSequences, InactiveTablesDoNotApply)
{
    TEditController c;
    EXPECT_EQ(c.Translate(Qt::Key_Q, Ctrl, "\x11").Command, ccNone);
    EXPECT_FALSE(c.PrefixPending());
    EXPECT_EQ(c.Translate(Qt::Key_E, Ctrl, "\x05").Command, ccNone);
    EXPECT_EQ(c.Translate(Qt::Key_F2, None, "").Command, ccNone);  // Grid's table edit
}

TEST(EditControllerTables, ActiveTableChoice)
{
    TEditController c;
    // A plain controller holds Default, WordStar and Grid in that order, with Default active.
    EXPECT_EQ(c.TableNames(), (std::vector<std::string>{"Default", "WordStar", "Grid"}));
    // An unknown name fails and leaves the active table as it was.
    EXPECT_FALSE(c.SetActiveTable("Emacs"));
    EXPECT_EQ(c.ActiveTable(), "Default");
    EXPECT_TRUE(c.SetActiveTable("grid"));  // names compare without case
    EXPECT_EQ(c.ActiveTable(), "Grid");
    EXPECT_EQ(c.Translate(Qt::Key_Home, Ctrl, "").Command, ccTopLeftCell);

    // Without an active table keys only type.
    EXPECT_TRUE(c.RemoveTable("Grid"));
    // Removing the active table leaves none active, shown as an empty name; table keys then give
    // ccNone while text still types.
    EXPECT_EQ(c.ActiveTable(), "");
    EXPECT_EQ(c.Translate(Qt::Key_Left, None, "").Command, ccNone);
    EXPECT_EQ(c.Translate(Qt::Key_X, None, "x"), typed("x"));

    // A table added under an existing name replaces it.
    TKeyTable mine("DEFAULT");
    mine.Add(Qt::Key_F3, None, ccDelWord);
    c.AddTable(mine);
    // The replacement takes the old table's place in the order but keeps its own spelling, and
    // since it holds only F3, Left no longer maps.
    EXPECT_EQ(c.TableNames(), (std::vector<std::string>{"DEFAULT", "WordStar"}));
    ASSERT_TRUE(c.SetActiveTable("Default"));
    EXPECT_EQ(c.Translate(Qt::Key_F3, None, "").Command, ccDelWord);
    EXPECT_EQ(c.Translate(Qt::Key_Left, None, "").Command, ccNone);
}

TEST(EditControllerTables, EditingTheActiveTableTakesEffect)
{
    TEditController c;
    // Table returns the stored table itself, so entries added or removed apply at once; command
    // values outside the named ones pass through unchanged, as 300 shows.
    c.Table("Default")->Add(Qt::Key_F4, Shift, static_cast<TEditCommand>(300));
    EXPECT_EQ(c.Translate(Qt::Key_F4, Shift, "").Command, 300);
    // Entries match the exact modifier set: F4 without Shift finds nothing.
    EXPECT_EQ(c.Translate(Qt::Key_F4, None, "").Command, ccNone);
    // Remove reports true for an entry that existed.
    EXPECT_TRUE(c.Table("Default")->Remove(Qt::Key_Z, Ctrl));
    EXPECT_EQ(c.Translate(Qt::Key_Z, Ctrl, "\x1a").Command, ccNone);
}

// --- shared insert/overwrite mode ---

struct FakeEditor {
    // Mirror of the controller's mode as this editor last heard it.
    bool insertMode = true;
    // Count of notifications received, to prove who was and was not called.
    int told = 0;
    // Registration with the controller; resetting or destroying it detaches the editor.
    TControllerLink link;

    void attachTo(TEditController &c)
    {
        // The mode is read first because Attach does not call back at once; the callback only
        // reports later changes.
        insertMode = c.InsertMode();
        link = c.Attach([this](bool on) {
            insertMode = on;
            ++told;
        });
    }
};

TEST(EditControllerInsertMode, SharedByAttachedEditors)
{
    TEditController c;
    FakeEditor a, b;
    a.attachTo(c);
    b.attachTo(c);
    EXPECT_EQ(c.AttachedCount(), 2);
    EXPECT_TRUE(c.InsertMode());

    // A real change reaches every attached editor once.
    c.ToggleInsertMode();
    EXPECT_FALSE(c.InsertMode());
    EXPECT_FALSE(a.insertMode);
    EXPECT_FALSE(b.insertMode);

    c.SetInsertMode(false);  // no change, nobody is told
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 1);

    // Reset detaches b, so it keeps the old mode and its count while the controller counts one
    // editor.
    b.link.Reset();
    c.SetInsertMode(true);
    EXPECT_TRUE(a.insertMode);
    EXPECT_FALSE(b.insertMode);
    EXPECT_EQ(b.told, 1);
    EXPECT_EQ(c.AttachedCount(), 1);
}

TEST(EditControllerInsertMode, LinksEndCleanly)
{
    TEditController c;
    {
        FakeEditor gone;
        gone.attachTo(c);
        EXPECT_TRUE(gone.link.IsAttached());
    }
    // Destroying a link removes its registration, so the count drops to 0 and toggling calls
    // nobody.
    EXPECT_EQ(c.AttachedCount(), 0);
    c.ToggleInsertMode();  // must not call the destroyed editor

    // An editor may outlive its controller.
    FakeEditor survivor;
    {
        TEditController shortLived;
        survivor.attachTo(shortLived);
    }
    // When the controller goes first, the link reports detached and Reset on it is still allowed.
    EXPECT_FALSE(survivor.link.IsAttached());
    survivor.link.Reset();

    // Moving a link keeps one registration.
    FakeEditor moved;
    moved.attachTo(c);
    // The moved-from link is left detached and the registration count stays 1.
    TControllerLink other = std::move(moved.link);
    EXPECT_EQ(c.AttachedCount(), 1);
    EXPECT_FALSE(moved.link.IsAttached());
    EXPECT_TRUE(other.IsAttached());
}

// The first callback resets the second editor's link during the notification round; that editor
// must not be called in the same round and ends unregistered.
TEST(EditControllerInsertMode, EditorLeavingDuringNotificationIsNotCalled)
{
    TEditController c;
    FakeEditor second;
    int firstTold = 0;
    TControllerLink first = c.Attach([&](bool) {
        ++firstTold;
        second.link.Reset();  // e.g. a pane closed in reaction
    });
    second.attachTo(c);
    c.ToggleInsertMode();
    EXPECT_EQ(firstTold, 1);
    EXPECT_EQ(second.told, 0);
    EXPECT_EQ(c.AttachedCount(), 1);
}

} // namespace
