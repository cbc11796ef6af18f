/*
 * Checks the edit-command numbering and the key tables built on it. A fixed list pins the codes
 * that are sent by number, then every code in the named range must round-trip through
 * EditCommandName and EditCommandCode with a unique name starting "cc", while the listed codes
 * outside that range get no name. The table tests check that marker bindings carry their digit,
 * that a later binding of a key replaces an earlier single key or sequence, and that the keypad
 * modifier is dropped from stored keys.
 */
#include "engine/keytables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

TEST(EditCommandNames, CodesAndNamesAgree)
{
    // Codes other Parts and menu handlers send by number.
    const struct {
        int code;
        const char *name;
    } fixed[] = {
        {0, "ccNone"},         {1, "ccBack"},         {6, "ccCopy"},        {8, "ccCut"},
        {10, "ccDel"},         {11, "ccDelBol"},      {12, "ccDelEol"},     {13, "ccDelLine"},
        {16, "ccEnd"},         {25, "ccExtBotOfPage"}, {31, "ccFirstPage"},  {32, "ccGotoMarker0"},
        {41, "ccGotoMarker9"}, {42, "ccHome"},        {47, "ccNewLine"},    {51, "ccPaste"},
        {58, "ccSetMarker0"},  {67, "ccSetMarker9"},  {68, "ccTab"},        {72, "ccUndo"},
        {75, "ccWordRight"},
    };
    for (const auto &f : fixed) {
        EXPECT_EQ(EditCommandName(f.code), f.name) << f.code;
        EXPECT_EQ(EditCommandCode(f.name), f.code) << f.name;
    }
    std::set<std::string_view> seen;
    // This walks the whole named range, so a gap or duplicate anywhere between ccNone and
    // ccLastNamed fails here, not only among the pinned codes.
    for (int code = ccNone; code <= ccLastNamed; ++code) {
        const std::string_view name = EditCommandName(code);
        EXPECT_TRUE(name.starts_with("cc")) << code;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(EditCommandCode(name), code) << name;
    }
    for (const int unnamed : {-1, 76, int(ccChar), int(ccSwallow), int(ccUserFirst), 300})
        EXPECT_TRUE(EditCommandName(unnamed).empty()) << unnamed;
    // Name lookup is case sensitive: the lower-case spelling of ccDelLine is unknown and yields
    // -1.
    EXPECT_EQ(EditCommandCode("ccdelline"), -1);
    EXPECT_EQ(EditCommandCode(""), -1);
}

TEST(KeyTables, MarkerKeysCarryTheirDigit)
{
    // The editor takes the marker number from the character, so a marker key without its digit
    // would set or jump to the wrong marker.
    for (const TKeyTable &t : {DefaultKeyTable(), WordStarKeyTable(), GridKeyTable()}) {
        for (const TKeyBinding &b : t.Bindings()) {
            if (!IsMarkerCommand(b.Command))
                continue;
            // Set-marker codes lie above go-to-marker codes (ccSetMarker0 is 58, ccGotoMarker9 is
            // 41), so one comparison picks the base; ccSetMarker9 (67) gives n = 67 - 58 = 9.
            const int n = b.Command >= ccSetMarker0 ? b.Command - ccSetMarker0
                                                    : b.Command - ccGotoMarker0;
            EXPECT_EQ(b.Ch, '0' + n) << t.Name() << " " << EditCommandName(b.Command);
            // A two-key sequence carries the digit on its second key, and a single binding carries
            // it on its only key.
            const int digitKey = b.SecondKey ? b.SecondKey : b.Key;
            EXPECT_EQ(digitKey, Qt::Key_0 + n) << t.Name() << " " << EditCommandName(b.Command);
        }
    }
}

TEST(KeyTables, LastBindingOfAKeyWins)
{
    TKeyTable t("Test");
    t.AddSequence(Qt::Key_K, Ctrl, Qt::Key_B, ccCopy);
    t.AddSequence(Qt::Key_K, Ctrl, Qt::Key_C, ccPaste);
    EXPECT_TRUE(t.IsPrefix(Qt::Key_K, Ctrl));
    // A key that only starts sequences is a prefix and has no binding of its own, so Find returns
    // null.
    EXPECT_EQ(t.Find(Qt::Key_K, Ctrl), nullptr);

    // A single binding of the prefix key drops its sequences ...
    t.Add(Qt::Key_K, Ctrl, ccDelLine);
    EXPECT_FALSE(t.IsPrefix(Qt::Key_K, Ctrl));
    ASSERT_NE(t.Find(Qt::Key_K, Ctrl), nullptr);
    EXPECT_EQ(t.Find(Qt::Key_K, Ctrl)->Command, ccDelLine);
    EXPECT_EQ(t.FindSequence(Qt::Key_K, Ctrl, Qt::Key_B), nullptr);

    // ... and a sequence replaces the single binding.
    t.AddSequence(Qt::Key_K, Ctrl, Qt::Key_B, ccCopy);
    EXPECT_EQ(t.Find(Qt::Key_K, Ctrl), nullptr);
    EXPECT_TRUE(t.IsPrefix(Qt::Key_K, Ctrl));

    // Rebinding the same key replaces, it does not add.
    t.Add(Qt::Key_F9, None, ccUp);
    t.Add(Qt::Key_F9, None, ccDown);
    EXPECT_EQ(t.Find(Qt::Key_F9, None)->Command, ccDown);
    // Two entries remain: the rebound F9 and the re-added Ctrl+K, B sequence, since the single
    // Ctrl+K binding dropped Ctrl+K, C.
    EXPECT_EQ(t.Bindings().size(), 2u);

    // Neighbouring keys and modifiers are not prefixes.
    EXPECT_FALSE(t.IsPrefix(Qt::Key_K, None));
    EXPECT_FALSE(t.IsPrefix(Qt::Key_J, Ctrl));
    EXPECT_FALSE(t.IsPrefix(Qt::Key_L, Ctrl));

    // Removing the last sequence under Ctrl+K ends it being a prefix, and a second removal finds
    // nothing and reports false.
    EXPECT_TRUE(t.Remove(Qt::Key_K, Ctrl, Qt::Key_B));
    EXPECT_FALSE(t.IsPrefix(Qt::Key_K, Ctrl));
    EXPECT_FALSE(t.Remove(Qt::Key_K, Ctrl, Qt::Key_B));
}

TEST(KeyTables, KeypadModifierIsNotPartOfAKey)
{
    TKeyTable t("Test");
    t.Add(Qt::Key_Home, Qt::KeypadModifier | Ctrl, ccFirstPage);
    ASSERT_NE(t.Find(Qt::Key_Home, Ctrl), nullptr);
    EXPECT_EQ(t.Find(Qt::Key_Home, Ctrl | Qt::KeypadModifier)->Command, ccFirstPage);
    // The stored modifiers lose KeypadModifier, so a lookup with or without it finds the same
    // binding.
    EXPECT_EQ(t.Bindings().front().Modifiers, Ctrl);
}

} // namespace
