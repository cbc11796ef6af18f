// Finding and replacing on a paragraph list alone, by the search option byte and a range.
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "engine/textsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class NullListener : public TParaListListener {
public:
    void ParaListChanged(const TParaChange &, bool) override {}
    void ParaListRewrapped() override {}
};

struct Fixture {
    explicit Fixture(const std::vector<std::string> &lines, int undoSize = 8192)
        : List(&Editor, false, undoSize)
    {
        for (const std::string &l : lines)
            List.AppendPara(l.data(), int(l.size()), false);
    }
    // Paragraphs joined by "|" (the last, empty paragraph of a loaded text included).
    std::string Text() { return List.Text("|"); }

    NullListener Editor;
    TParaList List;
};

// Every match from the range's start on, by repeated searches each starting one past the last
// match, as Find next goes: (paragraph, position) pairs in order.
std::vector<std::pair<int, int>> everyMatch(TTextSearch &search, TSearchRange range)
{
    std::vector<std::pair<int, int>> found;
    for (;;) {
        const TSearchOutcome r = search.Run(range);
        if (!r.Found)
            return found;
        found.emplace_back(r.Para, r.Pos);
        range.FirstPara = r.Para;
        range.FirstPos = r.Pos + 1;
    }
}

constexpr int NoMatch = 0;
// In the tables: search the whole text.
constexpr TSearchRange Whole{0, 0, 0, 0};

struct FindCase {
    const char *name;
    std::vector<std::string> lines;
    std::string text;
    TSearchOptions options;
    TSearchRange range;  // LastPara 0: the whole text
    int para, pos;       // expected match; para 0: none
};
void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class FindTable : public testing::TestWithParam<FindCase> {};

TEST_P(FindTable, SelectsExpectedMatch)
{
    const FindCase &c = GetParam();
    Fixture f(c.lines);
    TTextSearch search(f.List, &f.Editor, c.text, c.options);
    const TSearchRange range = c.range.LastPara ? c.range : TTextSearch::WholeText(f.List);
    const TSearchOutcome r = search.Run(range);
    EXPECT_EQ(r.Found, c.para != NoMatch);
    EXPECT_EQ(r.Para, c.para);
    EXPECT_EQ(r.Pos, c.pos);
    EXPECT_EQ(r.Length, r.Found ? int(c.text.size()) : 0);
    EXPECT_EQ(r.Count, 0);
    EXPECT_FALSE(f.List.Modified());
}

// Positions below: "abc x abc" has "abc" at 1 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTable,
    testing::Values(
        FindCase{"ForwardDoesNotSeeMatchBeforeStart", {"abc x abc"}, "abc", 0, {1, 2, 2, 1}, 1, 7},
        FindCase{"ForwardFromStartFindsFirst", {"abc x abc"}, "abc", 0, {1, 1, 2, 1}, 1, 1},
        FindCase{"ForwardGoesOnToNextParagraph", {"abc", "xx", "x abc"}, "abc", 0, {1, 2, 4, 1}, 3, 3},
        FindCase{"ForwardNothingBehindStart", {"abc x"}, "abc", 0, {1, 2, 2, 1}, NoMatch, 0},
        FindCase{"BackwardFindsLaterOfTwo", {"abc x abc"}, "abc", soBackward, {1, 1, 1, 10}, 1, 7},
        FindCase{"BackwardMatchMustEndBeforeStart", {"abc x abc"}, "abc", soBackward, {1, 1, 1, 9}, 1, 1},
        FindCase{"BackwardMatchEndingJustBeforeStart", {"abc x abc"}, "abc", soBackward, {1, 1, 1, 4}, 1, 1},
        FindCase{"BackwardNothingBeforeStart", {"abc x abc"}, "abc", soBackward, {1, 1, 1, 3}, NoMatch, 0},
        FindCase{"BackwardGoesToPreviousParagraph", {"x abc", "ab", "abc"}, "abc", soBackward, {1, 1, 3, 3}, 1, 3},
        FindCase{"IgnoresCaseOfAccentedLetters", {"Un CAF\xC9 noir"}, "caf\xE9", 0, Whole, 1, 4},
        FindCase{"MatchCaseKeepsAccentsApart", {"Un CAF\xC9 noir"}, "caf\xE9", soMatchCase, Whole, NoMatch, 0},
        FindCase{"NeverSpansParagraphs", {"ab", "c"}, "abc", 0, Whole, NoMatch, 0},
        FindCase{"WholeWordSkipsLongerWords", {"there then the"}, "the", soWholeWord, Whole, 1, 12},
        FindCase{"WholeWordStopsBeforeComma", {"theory the, end"}, "the", soWholeWord, Whole, 1, 8},
        FindCase{"WholeWordNeedsDelimiterBefore", {"bathe"}, "the", soWholeWord, Whole, NoMatch, 0},
        FindCase{"WholeWordAtParagraphStartAndEnd", {"xthe", "the"}, "the", soWholeWord, Whole, 2, 1},
        FindCase{"WholeWordBackwardSkipsLongerWords", {"the then"}, "the", soWholeWord | soBackward, Whole, 1, 1},
        FindCase{"WholeWordDelimitersOfManyKinds", {"the1 (the)"}, "the", soWholeWord, Whole, 1, 7},
        FindCase{"RangeEndExcludesMatchReachingIt", {"xx abc"}, "abc", 0, {1, 1, 1, 6}, NoMatch, 0},
        FindCase{"RangeEndAdmitsMatchEndingBeforeIt", {"xx abc"}, "abc", 0, {1, 1, 1, 7}, 1, 4},
        FindCase{"RangeStartExcludesEarlierMatchBackward", {"abc abc"}, "abc", soBackward, {1, 2, 1, 4}, NoMatch, 0},
        FindCase{"EmptyTextFindsNothing", {"abc"}, "", 0, Whole, NoMatch, 0}),
    [](const testing::TestParamInfo<FindCase> &i) { return std::string(i.param.name); });

// A long text is searched forwards in runs of paragraphs on several threads; the match is still
// the first one in the range.
struct LongFindCase {
    const char *name;
    std::vector<std::pair<int, std::string>> lines; // paragraph number, its text (others "filler")
    TSearchOptions options;
    TSearchRange range; // LastPara 0: the whole text
    int para, pos;
};
void PrintTo(const LongFindCase &c, std::ostream *os) { *os << c.name; }

class LongFindTable : public testing::TestWithParam<LongFindCase> {};

TEST_P(LongFindTable, FindsTheFirstMatchOfTheRange)
{
    const LongFindCase &c = GetParam();
    std::vector<std::string> lines(40000, "filler line of text");
    for (const auto &[para, text] : c.lines)
        lines[size_t(para - 1)] = text;
    Fixture f(lines);
    TTextSearch search(f.List, &f.Editor, "needle", c.options);
    const TSearchRange range = c.range.LastPara ? c.range : TTextSearch::WholeText(f.List);
    const TSearchOutcome r = search.Run(range);
    EXPECT_EQ(r.Para, c.para);
    EXPECT_EQ(r.Pos, c.pos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongFindTable,
    testing::Values(
        LongFindCase{"InTheLastRun", {{39000, "a needle"}}, 0, Whole, 39000, 3},
        LongFindCase{"EarliestOfSeveralRuns", {{20000, "needle"}, {39000, "needle"}, {35000, "NEEDLE"}}, 0, Whole, 20000, 1},
        LongFindCase{"MatchCaseSkipsOtherCase", {{17000, "NEEDLE"}, {30000, "needle"}}, soMatchCase, Whole, 30000, 1},
        LongFindCase{"WholeWordSkipsPartOfWord", {{17000, "needles"}, {30000, "xneedle needle"}}, soWholeWord, Whole, 30000, 9},
        LongFindCase{"StartPositionInFirstParagraph", {{100, "needle needle"}, {25000, "needle"}}, 0, {100, 2, 40000, 1}, 100, 8},
        LongFindCase{"EndPositionInLastParagraph", {{39000, "xx needle"}}, 0, {1, 1, 39000, 9}, NoMatch, 0},
        LongFindCase{"NoneInRange", {{50, "needle"}}, 0, {51, 1, 40000, 1}, NoMatch, 0}),
    [](const testing::TestParamInfo<LongFindCase> &i) { return std::string(i.param.name); });

// The parallel search walks the index's stretches of paragraphs, shared out among threads whole.
// On a text whose stretches edits have made uneven, matches at the first and last paragraph of
// stretches, at the first and last character of a paragraph, come one after another from ranges
// that start just behind the one before, under each case rule; a part of a word there is passed
// over with whole word.
TEST(TextSearch, LongSearchFindsEachMatchAtTheIndexsSeams)
{
    std::vector<std::string> lines(60000, "filler line of abcdef");
    Fixture f(lines);
    const std::string filler = lines[0];
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(f.List.InsertParaAfter(&f.Editor, 700, int(filler.size()), filler.data()), 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(f.List.DeletePara(&f.Editor, 20000), 0);
    // Needles at the ends of some stretches, all within the first 40,000 paragraphs, so that
    // each search below spans enough paragraphs to be shared out; and one in the last line.
    std::vector<int> ends;
    int para = 1;
    for (const TParaList::TNodeSpan span : f.List.NodeSpans(1, f.List.ParaCount())) {
        ends.push_back(para);
        para += int(span.size());
        ends.push_back(para - 1);
    }
    ASSERT_EQ(para - 1, f.List.ParaCount());
    ASSERT_GT(ends.size(), 40u);
    struct Planted {
        int para, pos;
        std::string text;
    };
    std::vector<Planted> planted;
    for (size_t i = 0; i < ends.size() && ends[i] < 40000; i += 3)
        planted.push_back({ends[i], i % 2 ? 1 : int(filler.size()) - 5, i % 4 ? "needle" : "NEEDLE"});
    planted.push_back({f.List.ParaCount() - 1, 1, "needle"}); // the text ends with a line end
    for (const Planted &p : planted)
        ASSERT_EQ(f.List.ReplaceText(&f.Editor, p.para, 6, p.text.data(), 6, p.pos), 0);
    // A needle that is part of a word, just before a seam.
    const int partOfWord = planted[2].para - 1;
    ASSERT_EQ(f.List.ReplaceText(&f.Editor, partOfWord, 6, "needle", 6, 7), 0);
    ASSERT_STREQ(f.List.FindPara(partOfWord)->Text(), "fillerneedleof abcdef");

    for (const TSearchOptions options : {TSearchOptions(0), TSearchOptions(soMatchCase), TSearchOptions(soWholeWord)}) {
        SCOPED_TRACE(testing::Message() << "options " << int(options));
        TTextSearch search(f.List, &f.Editor, "needle", options);
        std::vector<std::pair<int, int>> expected;
        for (const Planted &p : planted)
            if (!(options & soMatchCase) || p.text == "needle")
                expected.emplace_back(p.para, p.pos);
        if (!(options & soWholeWord))
            expected.emplace_back(partOfWord, 7);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(everyMatch(search, TTextSearch::WholeText(f.List)), expected);
    }
}

// The long search scans the texts of paragraphs made one after another as one stretch of memory,
// passing over the bytes between them (the next paragraph's node, a text's terminating zero). A
// match still lies inside one paragraph's text: the search text here ends with a zero byte, so
// every paragraph that ends with the rest of it would match on into its terminator. Texts that
// moved away from their node (grown by an edit), and empty or too short paragraphs between, must
// not hide a match either; each match comes in turn, under each case rule.
TEST(TextSearch, LongSearchFindsMatchesOnlyInsideTexts)
{
    const std::string needle("needle\0", 7);
    std::vector<std::string> lines(40000, "filler text of a line");
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 9 == 4)
            lines[i].clear();
        else if (i % 13 == 6)
            lines[i] = "ne";
        else if (i % 5 == 2)
            lines[i] = "a filler that ends in needle"; // followed in memory by its terminating zero
    }
    // Real matches: densely in one stretch of the text (so that some fall on the first and last
    // paragraphs the scan takes at once), sparsely elsewhere, at a text's start, middle and end.
    std::vector<int> planted;
    for (int para = 3000; para < 3600; para += 7)
        planted.push_back(para);
    for (int para = 5001; para < 23000; para += 1009)
        planted.push_back(para);
    for (size_t i = 0; i < planted.size(); ++i) {
        std::string &l = lines[size_t(planted[i] - 1)];
        l = i % 3 == 0 ? needle + " at the start" : i % 3 == 1 ? "the " + needle + " in the middle" : "at the end " + needle;
        if (i % 4 == 3)
            l.replace(l.find(needle), 6, "NEEDLE");
    }
    Fixture f(lines);
    // Texts grown past the room made with their node, a match in some of them, and right behind.
    for (int para = 3100; para < 3500; para += 50) {
        const std::string grown = "grown far beyond its room: ";
        ASSERT_EQ(f.List.InsertText(&f.Editor, para, int(grown.size()), grown.data(), 1), 0);
        if (para % 100 == 0)
            ASSERT_EQ(f.List.InsertText(&f.Editor, para, int(needle.size()), needle.data(), 3), 0);
    }

    for (const TSearchOptions options : {TSearchOptions(0), TSearchOptions(soMatchCase)}) {
        SCOPED_TRACE(testing::Message() << "options " << int(options));
        TTextSearch search(f.List, &f.Editor, needle, options);
        std::vector<std::pair<int, int>> expected;
        for (int para = 1; para <= f.List.ParaCount(); ++para) {
            const TParaNode *node = f.List.FindPara(para);
            for (int m = 0; m + int(needle.size()) <= node->Length(); ++m)
                if (search.Pattern().Equals(node->Text() + m, int(needle.size())))
                    expected.emplace_back(para, m + 1);
        }
        ASSERT_GT(expected.size(), 50u);
        EXPECT_EQ(everyMatch(search, TTextSearch::WholeText(f.List)), expected);
    }
}

struct ReplaceAllCase {
    const char *name;
    std::vector<std::string> lines;
    std::string text, replacement;
    TSearchOptions options;
    TSearchRange range;  // LastPara 0: the whole text
    int count;
    std::string after;   // paragraphs joined by "|"
    int endPos;          // the range's end after the edits
};
void PrintTo(const ReplaceAllCase &c, std::ostream *os) { *os << c.name; }

class ReplaceAllTable : public testing::TestWithParam<ReplaceAllCase> {};

TEST_P(ReplaceAllTable, ReplacesEveryMatchInRange)
{
    const ReplaceAllCase &c = GetParam();
    for (const TSearchOptions direction : {TSearchOptions(0), TSearchOptions(soBackward)}) {
        SCOPED_TRACE(direction ? "backward" : "forward");
        Fixture f(c.lines);
        TTextSearch search(f.List, &f.Editor, c.text, TSearchOptions(c.options | soReplaceAll | direction));
        const TSearchRange range = c.range.LastPara ? c.range : TTextSearch::WholeText(f.List);
        const TSearchOutcome r = search.Run(range, c.replacement);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Error, 0);
        EXPECT_EQ(f.Text(), c.after);
        EXPECT_EQ(r.Range.EndPos, c.endPos);
        EXPECT_EQ(r.Range.FirstPos, range.FirstPos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTable,
    testing::Values(
        ReplaceAllCase{"ThreeInSelectionLonger", {"a cat cat cat cat"}, "cat", "tiger", 0, {1, 3, 1, 14}, 3,
                       "a tiger tiger tiger cat|", 20},
        ReplaceAllCase{"ThreeInSelectionShorter", {"a cat cat cat cat"}, "cat", "ox", 0, {1, 3, 1, 14}, 3,
                       "a ox ox ox cat|", 11},
        ReplaceAllCase{"ReplacementHoldsSearchText", {"a a a"}, "a", "aa", 0, Whole, 3, "aa aa aa|", 1},
        ReplaceAllCase{"AcrossParagraphs", {"one x", "x two x", "x"}, "x", "Y", soMatchCase, Whole, 4,
                       "one Y|Y two Y|Y|", 1},
        // Match case: the other case is left alone, whether or not the text holds the case sought.
        ReplaceAllCase{"MatchCaseSkipsOtherCase", {"X x xX", "X"}, "x", "y", soMatchCase, Whole, 2, "X y yX|X|", 1},
        ReplaceAllCase{"MatchCaseNoneOfThatCase", {"X X", "XX"}, "x", "y", soMatchCase, Whole, 0, "X X|XX|", 1},
        ReplaceAllCase{"WithoutMatchCaseBothCases", {"X x xX"}, "x", "y", 0, Whole, 4, "y y yy|", 1},
        ReplaceAllCase{"WholeWordsOnly", {"the theory, the"}, "THE", "a", soWholeWord, Whole, 2, "a theory, a|", 1},
        ReplaceAllCase{"OverlapsTakenOnce", {"aaaa"}, "aa", "b", 0, Whole, 2, "bb|", 1},
        ReplaceAllCase{"EndInMiddleParagraphUnmoved", {"ab ab", "ab"}, "ab", "xyz", 0, {1, 1, 2, 2}, 2,
                       "xyz xyz|ab|", 2}),
    [](const testing::TestParamInfo<ReplaceAllCase> &i) { return std::string(i.param.name); });

TEST(TextSearch, ReplaceAllStopsAtFirstFailingEdit)
{
    Fixture f({"ab ab", "ab"});
    f.List.SetParaLengthLimit(6);
    TTextSearch search(f.List, &f.Editor, "ab", soReplaceAll);
    const TSearchOutcome r = search.Run(TTextSearch::WholeText(f.List), "abcd");
    EXPECT_EQ(r.Error, ecParaTooLarge);
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(f.Text(), "ab ab|ab|");
}

TEST(TextSearch, ReplaceAllUndoesAsOneGroupWhenCallerGroups)
{
    Fixture f({"x x", "x"});
    const bool previous = f.List.BeginGroup();
    TTextSearch search(f.List, &f.Editor, "x", soReplaceAll);
    EXPECT_EQ(search.Run(TTextSearch::WholeText(f.List), "yy").Count, 3);
    f.List.EndGroup(previous);
    int para = 0, pos = 0;
    f.List.UndoGroup(&f.Editor, para, pos);
    EXPECT_EQ(f.Text(), "x x|x|");
    EXPECT_FALSE(f.List.CanUndo());
}

} // namespace
