// The spell loop and the thesaurus replacement on a plain editor with a tiny dictionary and
// scripted answers.
#include "mainwin/spellcheck.h"
#include "platform/spell.h"
#include "tests/engine/editor_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Each test gets a fresh temporary folder, a speller over a six-word dictionary and an empty
// editor. It also gets a queue of scripted answers, and it records each word the loop asks about
// and each message the loop reports.
class SpellLoopTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Held by unique_ptr so that a test can replace it with a speller built from other
    // dictionaries, as the unwritable word-list test does.
    std::unique_ptr<TSpellChecker> speller;
    TCustomEditor e;
    // Every word the loop put to the answer callback, in order; comparing it shows which words the
    // loop found unknown and how often.
    QStringList asked;
    // Consumed front to back, one per question. Once it is empty the callback answers Cancel, so a
    // test that scripts too few answers ends its run there.
    std::deque<TSpellAnswer> answers;

    void SetUp() override
    {
        // The files must exist before the checker is constructed in SetUp. MainFiles names only
        // the .dic; the .aff is written beside it under the same base name, and its SET line gives
        // the encoding of the .dic's bytes.
        write("tiny.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\n");
        // In the .dic format the first line is the word count, here 6, for the six words that
        // follow.
        write("tiny.dic", "6\nthe\ncat\nsat\non\nmat\ncaf\xe9\n");
        TSpellDictionaries d;
        d.MainFiles << dir.filePath(QStringLiteral("tiny.dic"));
        // The user word list is not created here; the first test reads it back after an Add and
        // expects exactly "dogg\n".
        d.AddToFile = dir.filePath(QStringLiteral("user.udt"));
        speller = std::make_unique<TSpellChecker>(d);
        ASSERT_TRUE(speller->Loaded());
    }

    // The bytes are written as given, with no text conversion, so the .dic's non-ASCII byte stays
    // raw; the file is closed when f leaves scope.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Filled by the loop's second callback with the messages it reports, such as a word that could
    // not be saved to the word list.
    QStringList told; // failures the loop told

    // The answer callback ignores its second argument, the suggestions. Defaulted options run the
    // loop with no skipping and no re-checking.
    TSpellRun run(const TSpellTextOptions &options = {})
    {
        return SpellCheckEditor(
            e, *speller,
            [this](const QString &word, const QStringList &) {
                asked << word;
                if (answers.empty())
                    return TSpellAnswer{TSpellAction::Cancel, {}};
                TSpellAnswer a = answers.front();
                answers.pop_front();
                return a;
            },
            options, [this](const QString &message) { told << message; });
    }

    // Joins paragraphs 1 to ParaCount with '\n' and adds no trailing newline. GetPara gives a
    // pointer and a length, so bytes are copied by length rather than up to a terminator.
    std::string text() const
    {
        std::string out;
        for (int p = 1; p <= e.ParaCount(); ++p) {
            int len = 0;
            const char *s = e.GetPara(p, len);
            if (p > 1)
                out += '\n';
            out.append(s, size_t(len));
        }
        return out;
    }
};

// With four answers, teh is asked once though it occurs twice (ChangeAll), and dogg once though it
// occurs twice (Add). qux is also asked once, because IgnoreAll covers its second occurrence.
TEST_F(SpellLoopTest, EveryAnswerAndOneUndoStep)
{
    const std::string original = "teh cat zat\non teh mat; dogg sat\nqux qux caf\xe9 dogg";
    edtest::Load(e, original + "|");
    answers = {
        {TSpellAction::ChangeAll, QStringLiteral("the")}, // teh -> the, here and later
        {TSpellAction::Change, QStringLiteral("sat")},    // zat -> sat (longer text after it)
        {TSpellAction::Add, {}},                          // dogg becomes known
        {TSpellAction::IgnoreAll, {}},                    // qux, both times
    };
    const TSpellRun r = run();
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(asked, (QStringList{"teh", "zat", "dogg", "qux"}));
    // Three replacements: teh twice and zat once; Add and IgnoreAll change no text.
    EXPECT_EQ(r.Changed, 3);
    EXPECT_EQ(text(), "the cat sat\non the mat; dogg sat\nqux qux caf\xe9 dogg");
    EXPECT_TRUE(speller->Check(QStringLiteral("dogg")));
    QFile udt(dir.filePath(QStringLiteral("user.udt")));
    ASSERT_TRUE(udt.open(QIODevice::ReadOnly));
    EXPECT_EQ(udt.readAll(), QByteArray("dogg\n"));

    e.Undo();
    EXPECT_EQ(text(), original);
    // The whole run is a single undo step, and Load left nothing else to undo.
    EXPECT_FALSE(e.CanUndo());

    // The session's lists hold for the next run: nothing is asked, teh changes again.
    edtest::Load(e, "teh qux|");
    asked.clear();
    run();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(text(), "the qux");
}

// A word list that cannot be written is told once per added word, with why; the word is still
// known for the rest of the run.
TEST_F(SpellLoopTest, AnAddedWordTheWordListCannotTakeIsTold)
{
    TSpellDictionaries d;
    d.MainFiles << dir.filePath(QStringLiteral("tiny.dic"));
    // The folder is missing, so saving the added word fails.
    const QString list = dir.filePath(QStringLiteral("gone/user.udt")); // its folder does not exist
    d.AddToFile = list;
    speller = std::make_unique<TSpellChecker>(d);
    edtest::Load(e, "the dogg sat dogg|");
    answers = {{TSpellAction::Add, {}}};
    run();
    // dogg is asked about once though it occurs twice: after the failed save it is still known for
    // the rest of the run.
    EXPECT_EQ(asked, QStringList{"dogg"});
    EXPECT_EQ(told, QStringList{QStringLiteral("Unable to add \"dogg\" to the word list! It is known until the program "
                                               "ends.\n\nUnable to create %1: No such file or directory")
                                    .arg(list)});
    // A failed add creates neither the folder nor the file.
    EXPECT_FALSE(QFile::exists(list));
}

// "[" marks where a selection starts and "|" marks the caret. In "selection only" just bbb and ccc
// are asked. In the second case the selection ends inside bbb, yet the whole word is asked. A
// change to "" leaves both neighbouring blanks, giving "the  cat".
TEST_F(SpellLoopTest, SelectionOnlyIgnoreAndCancel)
{
    struct Case {
        const char *name;
        std::string marked;
        std::deque<TSpellAnswer> answers;
        QStringList asked;
        std::string after;
        bool cancelled;
    };
    const Case cases[] = {
        {"selection only", "aaa [bbb ccc| ddd", {{TSpellAction::Ignore, {}}, {TSpellAction::Change, "cat"}},
         {"bbb", "ccc"}, "aaa bbb cat ddd", false},
        {"word cut by the selection's end is checked whole", "[aaa bb|b", {{TSpellAction::Ignore, {}}, {TSpellAction::Ignore, {}}},
         {"aaa", "bbb"}, "aaa bbb", false},
        {"ignore asks again next time", "xx xx|", {{TSpellAction::Ignore, {}}, {TSpellAction::Ignore, {}}},
         {"xx", "xx"}, "xx xx", false},
        {"cancel keeps the changes so far", "xx yy zz|", {{TSpellAction::Change, "cat"}, {TSpellAction::Cancel, {}}},
         {"xx", "yy"}, "cat yy zz", true},
        {"a change to nothing deletes the word", "the xx cat|", {{TSpellAction::Change, ""}},
         {"xx"}, "the  cat", false},
        {"apostrophe inside a word", "don't|", {{TSpellAction::Ignore, {}}}, {"don't"}, "don't", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edtest::Load(e, c.marked);
        asked.clear();
        // Each case starts from its own answer queue, so leftovers from an earlier case are not
        // used.
        answers = c.answers;
        const TSpellRun r = run();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(r.Cancelled, c.cancelled);
    }
}

// cat is in the dictionary, so it is never asked. Without SkipTags, tag and attribute names are
// asked like words. A tag still skips across a paragraph break. "<" followed by a blank opens no
// tag. With SkipInternet, whole addresses are skipped, including ones inside commas or
// parentheses. ann@zork has no dot after the at sign, so it is checked as two words.
TEST_F(SpellLoopTest, TagsAndAddressesAreSkippedOnlyWhenAsked)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool tags, internet;
        QStringList asked; // every unknown word is ignored
    };
    const Case cases[] = {
        {"tags_checked", "<b>cat</b> <p class=zz>", false, false, {"b", "b", "p", "class", "zz"}},
        {"tags_skipped", "<b>cat</b> <p class=zz>", true, false, {}},
        {"tag_over_two_lines", "<a\nhref=zz>mat xq", true, false, {"xq"}},
        {"less_than_is_no_tag", "cat < mat xq > zz", true, false, {"xq", "zz"}},
        {"addresses_checked", "see www.zork.org or ann@zork.org", false, false, {"see", "www", "zork", "org", "or", "ann", "zork", "org"}},
        {"addresses_skipped", "see www.zork.org, http://qq.de/zz or (ann@zork.org)", false, true, {"see", "or"}},
        {"at_without_domain_is_words", "ann@zork", false, true, {"ann", "zork"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edtest::Load(e, c.text + "|");
        asked.clear();
        // Twenty Ignores are more than any case asks for, so no run ends by Cancel, and the text
        // must come out unchanged.
        answers.assign(20, {TSpellAction::Ignore, {}});
        TSpellTextOptions options;
        options.SkipTags = c.tags;
        options.SkipInternet = c.internet;
        EXPECT_FALSE(run(options).Cancelled);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(text(), c.text);
    }
}

TEST_F(SpellLoopTest, AReplacementIsCheckedAgainOnlyWhenAsked)
{
    for (const bool recheck : {false, true}) {
        SCOPED_TRACE(recheck);
        edtest::Load(e, "teh mat|");
        asked.clear();
        // A typo in the replacement itself: re-checking asks about it.
        answers = {{TSpellAction::Change, QStringLiteral("thw cat")}, {TSpellAction::Change, QStringLiteral("the")}};
        TSpellTextOptions options;
        options.ReCheck = recheck;
        EXPECT_FALSE(run(options).Cancelled);
        EXPECT_EQ(asked, recheck ? QStringList({"teh", "thw"}) : QStringList({"teh"}));
        EXPECT_EQ(text(), recheck ? "the cat mat" : "thw cat mat");
    }
    // Change-all entries that name each other end: their words are not checked again.
    edtest::Load(e, "ab ba|");
    speller->ChangeAll(QStringLiteral("ab"), QStringLiteral("ba"));
    // With both entries, ab becomes ba and ba becomes ab, each only once, so "ab ba" ends as "ba
    // ab" and not back at the start.
    speller->ChangeAll(QStringLiteral("ba"), QStringLiteral("ab"));
    TSpellTextOptions options;
    options.ReCheck = true;
    run(options);
    EXPECT_EQ(text(), "ba ab");
}

// ThesaurusTargetOf picks a range from the selection or, when there is none, the word around the
// caret; ReplaceTarget puts the new text over that range. Trailing blanks of a selection are not
// part of the word. A caret on blanks, or a selection over two lines, gives an empty Word, and the
// text is left unchanged.
TEST(ThesaurusTargetTest, TheSelectedRangeIsReplacedNotAnEarlierOccurrence)
{
    struct Case {
        const char *name;
        std::string marked;
        QByteArray word;
        std::string after; // with "big" put in
    };
    const Case cases[] = {
        {"second occurrence selected", "large one, [large| two", "large", "large one, big two"},
        {"selection with trailing blanks", "a [large  |b", "large", "a big  b"},
        {"caret inside a word", "large la|rge", "large", "large big"},
        {"caret at a word's end", "one large|", "large", "one big"},
        {"caret on a blank", "one |  two", "", "one   two"},
        {"selection over two lines", "[one\ntwo|", "", "one\ntwo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCustomEditor e;
        edtest::Load(e, c.marked);
        const TThesaurusTarget t = ThesaurusTargetOf(e);
        EXPECT_EQ(t.Word, c.word);
        ReplaceTarget(e, t, "big");
        std::string out;
        for (int p = 1; p <= e.ParaCount(); ++p) {
            int len = 0;
            const char *s = e.GetPara(p, len);
            out += (p > 1 ? "\n" : "") + std::string(s, size_t(len));
        }
        EXPECT_EQ(out, c.after);
        // One undo takes the replacement back to the loaded text, with nothing left to undo.
        if (!c.word.isEmpty()) {
            e.Undo();
            EXPECT_FALSE(e.CanUndo());
        }
    }
}

} // namespace
