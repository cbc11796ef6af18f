// Find and replace through the editor: the option byte, the caret and the selection decide where
// the search runs; what it finds is selected, what it replaces is one undo step.
#include "engine/clipboard.h"
#include "engine/editor.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using EditorFixture = edtest::ParasEditor<>;

// The caret must equal start or end: it says which end of the selection the caret sits on, and the
// test makes the other end the anchor.
struct Sel {
    int para, start, end;  // selection in one paragraph; start == end: only the caret
    int caret;
};

// One row serves both calls: a null replacement runs Search, any other runs Replace, and result is
// compared with Replace's own return value, e.g. 1 after one replacement, 3 for three replaced by
// replace all, -1 when nothing was found.
struct EditorSearchCase {
    const char *name;
    std::vector<std::string> lines;
    Sel before;
    std::string text;
    const char *replacement;  // null: TCustomEditor::Search
    TSearchOptions options;
    int result;               // Search: 0 found, -1 not found
    Sel after;
    // Expected paragraphs are joined by "|" and end with the last, empty paragraph, as in "Q x
    // abc|".
    std::string textAfter;    // empty: unchanged
};
void PrintTo(const EditorSearchCase &c, std::ostream *os) { *os << c.name; }

class EditorSearchTable : public testing::TestWithParam<EditorSearchCase> {};

TEST_P(EditorSearchTable, SelectsAndReplaces)
{
    const EditorSearchCase &c = GetParam();
    EditorFixture f(c.lines);
    // Anchor first, caret second: for {1, 7, 10, 7} the caret equals start, so the selection is
    // made from 10 back to 7 and the caret ends at 7.
    f.Select({c.before.para, c.before.caret == c.before.start ? c.before.end : c.before.start},
             {c.before.para, c.before.caret});
    const std::string original = f.Text();

    // Search's bool is mapped to 0 or -1 so that both calls fill the same result column.
    const int result = c.replacement ? f.E.Replace(QByteArray::fromStdString(c.text), c.replacement, c.options)
                                     : (f.E.Search(QByteArray::fromStdString(c.text), c.options) ? 0 : -1);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f.E.SelStart(), (TTextPos{c.after.para, c.after.start}));
    EXPECT_EQ(f.E.SelEnd(), (TTextPos{c.after.para, c.after.end}));
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{c.after.para, c.after.caret}));
    // An empty textAfter stands for the text as it was before the call, so rows that only select
    // need not repeat it.
    EXPECT_EQ(f.Text(), c.textAfter.empty() ? original : c.textAfter);
}

// "abc x abc": "abc" at 1 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSearchTable,
    testing::Values(
        EditorSearchCase{"ForwardSkipsMatchBeforeCaret", {"abc x abc"}, {1, 2, 2, 2}, "abc", nullptr, soFind, 0,
                         {1, 7, 10, 10}, ""},
        EditorSearchCase{"FromFirstLineFindsIt", {"abc x abc"}, {1, 2, 2, 2}, "abc", nullptr,
                         soFind | soFromFirstLine, 0, {1, 1, 4, 4}, ""},
        EditorSearchCase{"BackwardSelectsLaterWithCaretAtStart", {"abc x abc"}, {1, 10, 10, 10}, "abc", nullptr,
                         soFind | soBackward, 0, {1, 7, 10, 7}, ""},
        EditorSearchCase{"BackwardFromSelectionStartGoesOn", {"abc x abc"}, {1, 7, 10, 7}, "abc", nullptr,
                         soFind | soBackward, 0, {1, 1, 4, 1}, ""},
        EditorSearchCase{"BackwardFromFirstLineStartsAtEnd", {"abc", "abc x"}, {1, 1, 1, 1}, "ABC", nullptr,
                         soFind | soBackward | soFromFirstLine, 0, {2, 1, 4, 1}, ""},
        EditorSearchCase{"NotFoundKeepsSelection", {"abc x abc"}, {1, 2, 4, 4}, "zz", nullptr, soFind, -1,
                         {1, 2, 4, 4}, ""},
        EditorSearchCase{"AccentsMatchWithoutCase", {"x \xC9t\xC9"}, {1, 1, 1, 1}, "\xE9t\xE9", nullptr, soFind, 0,
                         {1, 3, 6, 6}, ""},
        EditorSearchCase{"WholeWordStopsAtComma", {"theory the, end"}, {1, 1, 1, 1}, "the", nullptr,
                         soFind | soWholeWord, 0, {1, 8, 11, 11}, ""},
        EditorSearchCase{"SelectedOnlyKeepsInsideSelection", {"abc abc abc"}, {1, 2, 11, 11}, "abc", nullptr,
                         soFind | soSelectedOnly, 0, {1, 5, 8, 8}, ""},
        EditorSearchCase{"SearchIgnoresReplaceBits", {"abc"}, {1, 1, 1, 1}, "abc", nullptr, soReplaceAll, 0,
                         {1, 1, 4, 4}, ""},
        EditorSearchCase{"ReplaceUnequalSelectionOnlyFindsNext", {"abc x abc"}, {1, 1, 3, 3}, "abc", "Q",
                         soReplace, 0, {1, 7, 10, 10}, ""},
        EditorSearchCase{"ReplaceEqualSelectionThenFindsNext", {"abc x abc"}, {1, 1, 4, 4}, "ABC", "Q", soReplace, 1,
                         {1, 5, 8, 8}, "Q x abc|"},
        EditorSearchCase{"ReplaceLastMatchLeavesReplacement", {"x abc"}, {1, 3, 6, 6}, "abc", "Q", soReplace, 1,
                         {1, 4, 4, 4}, "x Q|"},
        EditorSearchCase{"ReplaceBackwardGoesOnBeforeReplacement", {"a a"}, {1, 3, 4, 3}, "a", "ba",
                         soReplace | soBackward, 1, {1, 1, 2, 1}, "a ba|"},
        EditorSearchCase{"ReplaceWithoutReplacementDoesNothing", {"abc"}, {1, 1, 4, 4}, "abc", "", soReplace, 0,
                         {1, 1, 4, 4}, ""},
        EditorSearchCase{"ReplaceAllSelectionKeepsAdjustedSelection", {"a cat cat cat cat"}, {1, 3, 14, 14}, "cat",
                         "tiger", soReplaceAll | soSelectedOnly, 3, {1, 3, 20, 20}, "a tiger tiger tiger cat|"},
        EditorSearchCase{"ReplaceAllSelectionBackward", {"a cat cat cat cat"}, {1, 3, 14, 3}, "cat", "ox",
                         soReplaceAll | soSelectedOnly | soBackward, 3, {1, 3, 11, 11}, "a ox ox ox cat|"},
        EditorSearchCase{"ReplaceAllCollapsesSelection", {"cat cat"}, {1, 1, 1, 1}, "cat", "dog",
                         soReplaceAll | soFromFirstLine, 2, {1, 1, 1, 1}, "dog dog|"},
        EditorSearchCase{"ReplaceAllCaretFollowsText", {"cat cat x"}, {1, 9, 9, 9}, "cat", "ox",
                         soReplaceAll | soFromFirstLine, 2, {1, 7, 7, 7}, "ox ox x|"},
        EditorSearchCase{"ReplaceAllNothingFound", {"abc"}, {1, 1, 1, 1}, "zz", "y", soReplaceAll, -1,
                         {1, 1, 1, 1}, ""}),
    [](const testing::TestParamInfo<EditorSearchCase> &i) { return std::string(i.param.name); });

TEST(EditorReplace, ReplaceAllIsOneUndoStep)
{
    EditorFixture f({"one cat", "cat two", "three"});
    // Replace all without soFromFirstLine or soSelectedOnly still returns 2 here, the selected
    // "cat" and the one in the second paragraph.
    f.Select({1, 5}, {1, 8});  // the first "cat", replaced too before the rest
    EXPECT_EQ(f.E.Replace("cat", "lion", soReplaceAll), 2);
    EXPECT_EQ(f.Text(), "one lion|lion two|three|");
    // A single Undo must bring back both paragraphs; if each replacement were its own step,
    // CanUndo would stay true after it.
    f.E.Undo();
    EXPECT_EQ(f.Text(), "one cat|cat two|three|");
    EXPECT_FALSE(f.E.CanUndo());
    // GetModified is false again after the undo, so the undone replace all leaves the text counted
    // as unmodified.
    EXPECT_FALSE(f.E.GetModified());
}

// Replace all that would pass a limit somewhere reports the limit's code and changes nothing:
// not the paragraphs before the one that overflows, not the selection it would replace first.
struct LimitCase {
    // Every row replaces "ab" with "abcd", two bytes more per match; in "ab ab" the first
    // replacement makes 7 bytes and the second 9.
    const char *name;
    std::vector<std::string> paras;
    TTextPos selFrom, selTo; // {0, 0}: no selection
    TSearchOptions options;
    int paraLimit;
    // Zero leaves the byte limit of the whole text as the fixture set it; only a positive value is
    // applied.
    int byteLimit;
    // Both the return value of Replace and the one code passed to OnError.
    int code;
};
void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

class ReplaceAllLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ReplaceAllLimits, FailureLeavesTheTextAsItWas)
{
    const LimitCase &c = GetParam();
    EditorFixture f(c.paras);
    const std::string before = f.Text();
    f.E.SetParaLengthLimit(c.paraLimit);
    if (c.byteLimit > 0)
        f.E.Paragraphs().SetByteLimit(c.byteLimit);
    if (c.selFrom.Para > 0)
        f.Select(c.selFrom, c.selTo);
    std::vector<int> reported;
    // Every reported code is kept, so a second report, or none, fails the check below.
    f.E.OnError = [&](TCustomEditor *, uint16_t &code) { reported.push_back(code); };
    EXPECT_EQ(f.E.Replace("ab", "abcd", TSearchOptions(soReplaceAll | c.options)), c.code);
    EXPECT_EQ(reported, std::vector<int>{c.code});
    // The text, the undo list and the modified flag are all checked, so a partial replace that was
    // undone again would still fail.
    EXPECT_EQ(f.Text(), before);
    EXPECT_FALSE(f.E.CanUndo());
    EXPECT_FALSE(f.E.GetModified());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllLimits,
    testing::Values(
        LimitCase{"second_match_of_one_paragraph", {"ab ab"}, {0, 0}, {0, 0}, soFromFirstLine, 7, 0, ecParaTooLarge},
        LimitCase{"later_paragraph", {"ab", "xx ab ab ab"}, {0, 0}, {0, 0}, soFromFirstLine, 14, 0, ecParaTooLarge},
        LimitCase{"backward_from_the_end", {"ab ab ab", "ab"}, {0, 0}, {0, 0}, TSearchOptions(soFromFirstLine | soBackward), 12, 0, ecParaTooLarge},
        LimitCase{"selection_counts_first", {"ab ab"}, {1, 1}, {1, 3}, 0, 8, 0, ecParaTooLarge},
        LimitCase{"whole_text_size", {"ab", "ab", "ab"}, {0, 0}, {0, 0}, soFromFirstLine, 100, 14, ecTextTooLarge}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EditorReplace, LongerReplacementWithinTheLimitsReplacesAll)
{
    // With a limit of 11, "ab ab" grows to "abcd abcd", 9 bytes, and fits; the count of 3 takes in
    // the selected "ab" as well.
    EditorFixture f({"ab ab", "ab"});
    f.E.SetParaLengthLimit(11);
    f.Select({1, 1}, {1, 3});
    EXPECT_EQ(f.E.Replace("ab", "abcd", soReplaceAll), 3);
    EXPECT_EQ(f.Text(), "abcd abcd|abcd|");
}

TEST(EditorReplace, ReadOnlyTextIsSearchedButNotChanged)
{
    EditorFixture f({"abc abc"});
    f.E.SetReadOnly(true);
    f.Select({1, 1}, {1, 4});
    EXPECT_EQ(f.E.Replace("abc", "x", soReplaceAll), 0);
    EXPECT_EQ(f.Text(), "abc abc|");
    // Nothing is replaced and the return is 0, yet the selection start moves to the second "abc"
    // at 5, so the search still runs on read-only text.
    EXPECT_EQ(f.E.SelStart(), (TTextPos{1, 5}));
    EXPECT_FALSE(f.E.GetModified());
}

TEST(EditorReplace, OtherPaneKeepsItsCaretOnItsText)
{
    EditorFixture f({"cat cat end"});
    // Attach makes this second editor a pane on the same text, so the replacements made through
    // f.E must move its caret too.
    TCustomEditor other;
    other.Attach(f.E);
    other.MoveCaretToPos({1, 9});  // on "end"
    EXPECT_EQ(f.E.Replace("cat", "c", soReplaceAll | soFromFirstLine), 2);
    // Each "cat" replaced by "c" removes two bytes before the caret, so 9 - 2 - 2 gives 5, still
    // on "end".
    EXPECT_EQ(other.CaretPos(), (TTextPos{1, 5}));
}

} // namespace
