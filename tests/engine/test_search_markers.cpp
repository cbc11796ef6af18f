// Markers of a text: set, read back in display coordinates, jumped to, and kept on their text.
#include "engine/editor.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct EditorFixture : edtest::ParasEditor<> {
    using ParasEditor::ParasEditor;
    // Reads marker n from the paragraph list itself, as paragraph and position rather than display
    // line and column.
    TTextPos Marker(int n) { return {E.Paragraphs().Marker(n).Para, E.Paragraphs().Marker(n).Pos}; }
};

struct MoveCase {
    const char *name;
    TTextPos marker;
    TTextPos deleteFrom, deleteTo;
    // The marker is set as bookmark 7 at this place, then the range from deleteFrom to deleteTo is
    // selected and deleted.
    TTextPos after;  // {0, 0}: cleared
};
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class MarkerMoveTable : public testing::TestWithParam<MoveCase> {};

TEST_P(MarkerMoveTable, MarkerFollowsItsText)
{
    const MoveCase &c = GetParam();
    EditorFixture f({"one word two", "three"});
    f.E.MoveCaretToPos(c.marker);
    f.E.SetBookmark(7);
    f.Select(c.deleteFrom, c.deleteTo);
    // ccDel on a selection deletes it; for "NextParagraphMovesUpOnJoin" it removes " two" and the
    // paragraph end, leaving "one word", 8 bytes, so the marker at {2, 3} becomes {1, 11}.
    ASSERT_TRUE(f.E.ProcessCommand(ccDel));
    EXPECT_EQ(f.Marker(7), c.after);
    // A cleared marker reads back as {0, 0} and BookmarkIsSet must agree with that.
    EXPECT_EQ(f.E.BookmarkIsSet(7), c.after.Para != 0);
}

// "one word two": "word" at 5..8.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerMoveTable,
    testing::Values(MoveCase{"OnDeletedWordIsCleared", {1, 6}, {1, 5}, {1, 9}, {0, 0}},
                    MoveCase{"AfterDeletedWordMovesLeft", {1, 10}, {1, 5}, {1, 9}, {1, 6}},
                    MoveCase{"BeforeDeletedWordStays", {1, 2}, {1, 5}, {1, 9}, {1, 2}},
                    MoveCase{"NextParagraphMovesUpOnJoin", {2, 3}, {1, 9}, {2, 1}, {1, 11}},
                    MoveCase{"InDeletedRegionIsCleared", {1, 12}, {1, 9}, {2, 2}, {0, 0}}),
    [](const testing::TestParamInfo<MoveCase> &i) { return std::string(i.param.name); });

TEST(EditorMarkers, SetReadGotoAndClear)
{
    EditorFixture f({"alpha", "beta gamma"});
    f.E.MoveCaretToPos({2, 6});
    f.E.SetBookmark(3);
    int column = 0;
    // GetBookmark returns the display line and writes the column through its second argument.
    EXPECT_EQ(f.E.GetBookmark(3, column), 2);
    EXPECT_EQ(column, 6);

    f.Select({1, 1}, {1, 3});
    f.E.GotoBookmark(3);
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{2, 6}));
    EXPECT_FALSE(f.E.HasSelection());

    f.E.ClearBookmark(3);
    EXPECT_FALSE(f.E.BookmarkIsSet(3));
    column = 99;
    // For an unset marker the return is -1 and the column argument is left as it was, 99 here.
    EXPECT_EQ(f.E.GetBookmark(3, column), -1);
    EXPECT_EQ(column, 99);
    f.E.MoveCaretToPos({1, 2});
    // Going to a cleared marker leaves the caret where it was.
    f.E.GotoBookmark(3);
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{1, 2}));
}

TEST(EditorMarkers, NumbersAboveNineAreIgnored)
{
    EditorFixture f({"alpha"});
    f.E.SetBookmark(10);
    f.E.SetBookmarkAt(10, 99, 0);  // ignored before the line is checked
    int column = 0;
    EXPECT_EQ(f.E.GetBookmark(10, column), -1);
    EXPECT_FALSE(f.E.BookmarkIsSet(10));
    EXPECT_FALSE(f.E.BookmarkIsSet(-1));
    f.E.GotoBookmark(10);
    f.E.ClearBookmark(10);
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{1, 1}));
}

TEST(EditorMarkers, SetBookmarkAtRefusesPlacesOutsideTheText)
{
    EditorFixture f({"alpha"});  // two lines: "alpha" and the empty last one
    EXPECT_THROW(f.E.SetBookmarkAt(1, 0, 1), EInvalidLineOrCol);
    EXPECT_THROW(f.E.SetBookmarkAt(1, 3, 1), EInvalidLineOrCol);
    EXPECT_THROW(f.E.SetBookmarkAt(1, 1, 0), EInvalidLineOrCol);
    EXPECT_FALSE(f.E.BookmarkIsSet(1));
    f.E.SetBookmarkAt(1, 2, 1);
    EXPECT_TRUE(f.E.BookmarkIsSet(1));
}

TEST(EditorMarkers, DisplayLinesOfWrappedParagraph)
{
    EditorFixture f({"aaaa bbbb cccc dddd eeee"});
    f.E.SetWrapColumn(10);
    f.E.SetWordWrap(true);
    ASSERT_GT(f.E.LineCount(), 2);
    f.E.SetBookmarkAt(4, 2, 3);
    int offset = 0;
    ASSERT_EQ(f.E.Paragraphs().LineToPara(2, offset), 1);
    EXPECT_EQ(f.Marker(4), (TTextPos{1, offset + 3}));
    int column = 0;
    EXPECT_EQ(f.E.GetBookmark(4, column), 2);
    EXPECT_EQ(column, 3);
}

TEST(EditorMarkers, MarkerCommandsTakeTheDigit)
{
    EditorFixture f({"alpha beta"});
    f.E.MoveCaretToPos({1, 7});
    // The second argument to ProcessCommand is the digit character of the marker command.
    EXPECT_TRUE(f.E.ProcessCommand(ccSetMarker5, '5'));
    EXPECT_EQ(f.Marker(5), (TTextPos{1, 7}));
    f.E.MoveCaretToPos({1, 1});
    f.E.ProcessCommand(ccGotoMarker3, '3');  // unset: nothing
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{1, 1}));
    f.E.ProcessCommand(ccGotoMarker5, '5');
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{1, 7}));
}

TEST(EditorMarkers, PanesOfOneTextShareMarkers)
{
    EditorFixture f({"alpha beta"});
    TCustomEditor second;
    second.Attach(f.E);
    second.MoveCaretToPos({1, 4});
    // Markers live in the shared paragraph list, so one set through the second pane is read back
    // through the first.
    second.SetBookmark(2);
    int column = 0;
    EXPECT_EQ(f.E.GetBookmark(2, column), 1);
    EXPECT_EQ(column, 4);
}

} // namespace
