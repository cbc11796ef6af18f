// The speller's configuration: the add-to rule, the option bits and its section of speller.cfg.
#include "config/spellconfig.h"
#include "platform/inifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets AddToIndex raw, without fixing it, so that the tests see what AddToCandidates and FixAddTo
// make of it.
SpellConfig users(std::initializer_list<std::pair<const char *, bool>> entries, int addTo)
{
    SpellConfig c;
    for (const auto &[file, on] : entries)
        c.User.push_back({QString::fromLatin1(file), on});
    c.AddToIndex = addTo;
    return c;
}

// The candidates are the indexes of enabled user lists ending in .udt or .dic, compared without
// case. FixAddTo keeps a candidate index, moves anything else to the first candidate, and gives -1
// when none is left. For example, "txt never listed" starts at index 0, which is the .txt list, so
// FixAddTo moves it to 1; 7 is out of range and becomes 0.
TEST(SpellConfig, AddToListsOnlyEnabledWordListsOfItsKinds)
{
    struct Case
    {
        const char *Name;
        SpellConfig Config;
        std::vector<int> Candidates;
        int AddToAfterFix;
    } cases[] = {
        {"txt never listed", users({{"/d/words.txt", true}, {"/d/mine.udt", true}}, 0), {1}, 1},
        {"dic and udt without case", users({{"/d/a.UDT", true}, {"/d/b.Dic", true}}, 1), {0, 1}, 1},
        {"disabled dropped, first remaining", users({{"/d/a.udt", true}, {"/d/b.udt", false}, {"/d/c.dic", true}}, 1), {0, 2}, 0},
        {"none left", users({{"/d/a.txt", true}, {"/d/b.udt", false}}, 1), {}, -1},
        {"out of range", users({{"/d/a.udt", true}}, 7), {0}, 0},
    };
    for (auto &c : cases) {
        EXPECT_EQ(c.Config.AddToCandidates(), c.Candidates) << c.Name;
        c.Config.FixAddTo();
        EXPECT_EQ(c.Config.AddToIndex, c.AddToAfterFix) << c.Name;
    }
}

// Disabling the add-to list at 2 moves it to the first remaining candidate, 0. Disabling 0 then
// moves it to 1, b.udt.
TEST(SpellConfig, DisablingTheAddToDictionaryPicksTheFirstRemainingOne)
{
    SpellConfig c = users({{"/d/a.udt", true}, {"/d/b.udt", true}, {"/d/c.udt", true}}, 2);
    c.SetUserEnabled(2, false);
    EXPECT_EQ(c.AddToIndex, 0);
    c.SetUserEnabled(0, false);
    EXPECT_EQ(c.AddToIndex, 1);
    EXPECT_EQ(c.AddToFile(), QStringLiteral("/d/b.udt"));
}

// MoveUser(1, true) moves b.udt up to 0, and the add-to index follows it. At the top an upward
// move fails, and at the bottom a downward one. After the move the order is b, a, c. Removing a
// keeps b, and removing b itself falls back to c, now first. An index past the end is refused.
TEST(SpellConfig, MovesAndRemovalsKeepTheAddToDictionary)
{
    SpellConfig c = users({{"/d/a.udt", true}, {"/d/b.udt", true}, {"/d/c.udt", true}}, 1);
    EXPECT_TRUE(c.MoveUser(1, true));
    EXPECT_EQ(c.AddToFile(), QStringLiteral("/d/b.udt"));
    EXPECT_FALSE(c.MoveUser(0, true));
    EXPECT_FALSE(c.MoveUser(2, false));
    EXPECT_TRUE(c.RemoveUser(1)); // a.udt, before it
    EXPECT_EQ(c.AddToFile(), QStringLiteral("/d/b.udt"));
    EXPECT_TRUE(c.RemoveUser(0)); // b.udt itself
    EXPECT_EQ(c.AddToFile(), QStringLiteral("/d/c.udt"));
    EXPECT_FALSE(c.RemoveUser(5));
}

// Each option is its own power of two, in this order. SetOption clears or sets only that bit and
// leaves the other fifteen bits as they were.
TEST(SpellConfig, OptionBitsSetAndClearOnlyTheirOwnBit)
{
    const TSpellOption bits[] = {soIgnoreUpCase, soIgnoreNumbers, soAutoSuggest, soPrimaryOnly, soReCheck,
                                 soRepeated,     soDualCaps,      soIgnoreHTML,  soIgnoreInternet};
    const std::uint16_t values[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    for (size_t i = 0; i < std::size(bits); ++i) {
        EXPECT_EQ(std::uint16_t(bits[i]), values[i]);
        SpellConfig c;
        c.Options = 0xFFFF;
        c.SetOption(bits[i], false);
        EXPECT_EQ(c.Options, std::uint16_t(0xFFFF & ~values[i]));
        c.Options = 0;
        c.SetOption(bits[i], true);
        EXPECT_TRUE(c.IsOption(bits[i]));
        EXPECT_EQ(c.Options, values[i]);
    }
}

// Section names compare without case, so saving to "work" overwrites "WORK" and the file ends with
// two sections. A MainEntry built from a path takes the file's base name. Loading is checked on
// the in-memory ini, and again after UpdateFile writes it to disk.
TEST(SpellConfig, EachConfigurationHasItsOwnSectionThatRoundTrips)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("speller.cfg")));
    SpellConfig work;
    work.Main = {SpellConfig::MainEntry(QStringLiteral("/usr/share/hunspell/en_US.dic")), {QStringLiteral("/x/de.dic"), QStringLiteral("Deutsch"), false}};
    work.User = {{QStringLiteral("/u/work.udt"), true}, {QStringLiteral("/u/names.txt"), false}};
    work.AddToIndex = 0;
    work.Options = soIgnoreHTML | soReCheck;
    work.SaveTo(ini, QStringLiteral("WORK"));
    SpellConfig other = users({{"/u/other.udt", true}}, 0);
    other.SaveTo(ini, QStringLiteral("OTHER"));
    work.SaveTo(ini, QStringLiteral("work")); // the same section: names compare without case

    EXPECT_EQ(work.Main[0].Name, QStringLiteral("en_US"));
    EXPECT_EQ(SpellConfig::LoadFrom(ini, QStringLiteral("Work")), work);
    EXPECT_EQ(SpellConfig::LoadFrom(ini, QStringLiteral("OTHER")), other);
    ASSERT_TRUE(ini.UpdateFile());
    TIniFile again(dir.filePath(QStringLiteral("speller.cfg")));
    EXPECT_EQ(again.ReadSections().size(), 2);
    EXPECT_EQ(SpellConfig::LoadFrom(again, QStringLiteral("WORK")), work);
}

} // namespace
