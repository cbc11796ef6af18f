// The spell checker and the thesaurus over tiny dictionaries written for each test: one in
// Latin-1, so that the conversion to the dictionary's own encoding is exercised.
#include "platform/spell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the spell checker and the thesaurus over tiny dictionaries that each test writes into its
// own temporary folder. The main dictionary is in Latin-1, so a word is found only after its
// conversion to that encoding. The checks cover known words and suggestions, words left unchecked
// by option, a dictionary that cannot be loaded, words added to a user dictionary and read back on
// the next run, and session-long ignore and change lists. The thesaurus is looked up through an
// index that gives each entry's byte offset in the data file.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SpellTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The path is taken from dir while the fixture is built, so dir must stay declared above it.
    QString dic = dir.filePath(QStringLiteral("tiny.dic"));

    void SetUp() override
    {
        // The SET line gives the dictionary's encoding; TRY lists the letters tried when making
        // suggestions.
        writeFile(dir.filePath(QStringLiteral("tiny.aff")), "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\n");
        // "café" in Latin-1.
        writeFile(dic, QByteArray("4\nhello\nworld\ncaf\xe9\nspell\n"));
    }

    // An empty addTo means no user dictionary, so added words last only as long as the checker.
    TSpellDictionaries dicts(const QString &addTo = {}) const
    {
        TSpellDictionaries d;
        d.MainFiles << dic;
        d.AddToFile = addTo;
        return d;
    }
};

TEST_F(SpellTest, KnownWordsInEveryEncodingAndSuggestions)
{
    TSpellChecker speller(dicts());
    ASSERT_TRUE(speller.Loaded());
    struct Case { QString word; bool known; };
    // A word with a character that has no Latin-1 form cannot be found. An empty word counts as
    // known.
    const Case cases[] = {
        {QStringLiteral("hello"), true},
        {QStringLiteral("caf\u00e9"), true},       // Latin-1 in the dictionary
        {QStringLiteral("helo"), false},
        {QStringLiteral("caf\u20ac"), false},      // the euro sign has no Latin-1 form
        {QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(speller.Check(c.word), c.known) << c.word.toStdString();
    EXPECT_TRUE(speller.Suggest(QStringLiteral("helo")).contains(QStringLiteral("hello")));
    EXPECT_TRUE(speller.Suggest(QStringLiteral("cafe")).contains(QStringLiteral("caf\u00e9")));
}

TEST_F(SpellTest, IgnoredKindsOfWords)
{
    struct Case { const char *word; bool upper; bool numbers; bool known; };
    // IgnoreUpperCase passes all-capital words but not mixed case, and IgnoreNumbers passes words
    // containing a digit. As the table shows, "123" also counts as known with only IgnoreUpperCase
    // set.
    const Case cases[] = {
        {"QWX", false, false, false},  {"QWX", true, false, true},   {"Qwx", true, false, false},
        {"qw3x", false, false, false}, {"qw3x", false, true, true},  {"123", true, false, true},
    };
    TSpellChecker speller(dicts());
    for (const Case &c : cases) {
        speller.IgnoreUpperCase = c.upper;
        speller.IgnoreNumbers = c.numbers;
        EXPECT_EQ(speller.Check(QString::fromLatin1(c.word)), c.known) << c.word << c.upper << c.numbers;
    }
}

TEST_F(SpellTest, MissingDictionaryLoadsNothing)
{
    TSpellDictionaries d;
    d.MainFiles << dir.filePath(QStringLiteral("none.dic"));
    TSpellChecker speller(d);
    EXPECT_FALSE(speller.Loaded());
    // Unlike a loaded checker, one with nothing loaded calls even a plain word unknown.
    EXPECT_FALSE(speller.Check(QStringLiteral("hello")));
}

TEST_F(SpellTest, AddedWordsReachTheUserDictionaryAndTheNextRun)
{
    const QString udt = dir.filePath(QStringLiteral("zorvek.udt"));
    {
        TSpellChecker speller(dicts(udt));
        EXPECT_FALSE(speller.Check(QStringLiteral("zorvek")));
        EXPECT_TRUE(speller.Add(QStringLiteral("zorvek")));
        EXPECT_TRUE(speller.Add(QStringLiteral("na\u00efve")));
        EXPECT_TRUE(speller.Check(QStringLiteral("zorvek")));
    }
    // The file is read only after the first checker's scope has ended.
    QFile f(udt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The user dictionary holds one word per line in UTF-8 (ï as two bytes), unlike the Latin-1
    // main dictionary.
    EXPECT_EQ(f.readAll(), QByteArray("zorvek\nna\xc3\xafve\n"));
    TSpellChecker again(dicts(udt));
    EXPECT_TRUE(again.Check(QStringLiteral("zorvek")));
    EXPECT_TRUE(again.Check(QStringLiteral("na\u00efve")));
    // Without a file to add to, the word is known for the run only.
    TSpellChecker noFile(dicts());
    EXPECT_FALSE(noFile.Add(QStringLiteral("qwx")));
    EXPECT_TRUE(noFile.Check(QStringLiteral("qwx")));
}

TEST_F(SpellTest, SessionListsLastUntilReset)
{
    TSpellChecker speller(dicts());
    speller.IgnoreAll(QStringLiteral("qwx"));
    speller.ChangeAll(QStringLiteral("wrld"), QStringLiteral("world"));
    EXPECT_TRUE(speller.Check(QStringLiteral("qwx")));
    EXPECT_EQ(speller.ChangeAllFor(QStringLiteral("wrld")), QStringLiteral("world"));
    speller.ResetIgnoreAll();
    speller.ResetChangeAll();
    EXPECT_FALSE(speller.Check(QStringLiteral("qwx")));
    EXPECT_TRUE(speller.ChangeAllFor(QStringLiteral("wrld")).isEmpty());
}

TEST(ThesaurusTest, LooksUpAsGivenThenInLowerCase)
{
    QTemporaryDir dir;
    const QByteArray dat = "ISO8859-1\nbig|2\n(adj)|large|huge (generic term)\n(adv)|loudly\n";
    writeFile(dir.filePath(QStringLiteral("th.dat")), dat);
    // The 10 is the byte offset of "big|2" in the data file: "ISO8859-1" and its newline take ten
    // bytes.
    writeFile(dir.filePath(QStringLiteral("th.idx")), "ISO8859-1\n1\nbig|10\n");
    TThesaurus th(dir.filePath(QStringLiteral("th.idx")));
    ASSERT_TRUE(th.Loaded());
    // "Big" is not in the index and is found through its lower-case form. Each meaning line after
    // "big|2" gives its synonyms after the first field.
    for (const QString &word : {QStringLiteral("big"), QStringLiteral("Big")}) {
        const auto meanings = th.Lookup(word);
        ASSERT_EQ(meanings.size(), 2u) << word.toStdString();
        EXPECT_TRUE(meanings[0].Synonyms.contains(QStringLiteral("large")));
        EXPECT_TRUE(meanings[1].Synonyms.contains(QStringLiteral("loudly")));
    }
    EXPECT_TRUE(th.Lookup(QStringLiteral("small")).empty());
    // A missing index is reported by both Available and Loaded.
    EXPECT_FALSE(TThesaurus::Available(dir.filePath(QStringLiteral("none.idx"))));
    EXPECT_FALSE(TThesaurus(dir.filePath(QStringLiteral("none.idx"))).Loaded());
}

} // namespace
