// The marker dialog's rules on one pane: what OK does in each mode and what the list shows.
#include "mainwin/markerrules.h"

#include "engine/editor.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Pane = edtest::ParasEditor<>;

// Markers by number: the display line of each, 0 for unset.
std::vector<int> lines(const TCustomEditor &e)
{
    std::vector<int> out;
    for (int n = 0; n <= 9; ++n) {
        int column = 0;
        out.push_back(std::max(0, e.GetBookmark(n, column)));
    }
    return out;
}

// The caret is placed first because SetBookmark takes its position from the caret.
void setAt(TCustomEditor &e, int n, int line, int column)
{
    e.SetCaretPosition(line, column);
    e.SetBookmark(n);
}

// One row of the table: the markers set beforehand, the caret line, the marker number k that Set
// is applied with, and the expected result of lines().
struct SetCase
{
    const char *name;
    std::vector<std::pair<int, int>> before; // marker, line (column 1)
    int caretLine;
    int k;
    std::vector<int> after;
};
// Lets gtest print a failing case by its name.
void PrintTo(const SetCase &c, std::ostream *os) { *os << c.name; }

class SetMarker : public testing::TestWithParam<SetCase> {};

TEST_P(SetMarker, ALineHoldsOneMarker)
{
    const SetCase &c = GetParam();
    Pane p({"one", "two", "three", "four"});
    for (const auto &[n, line] : c.before)
        setAt(p.E, n, line, 1);
    p.E.SetCaretPosition(c.caretLine, 2);
    ApplyMarker(p.E, TMarkerMode::Set, c.k);
    EXPECT_EQ(lines(p.E), c.after);
    int column = 0;
    // The marker takes the caret's column 2, not column 1 as setAt uses.
    EXPECT_EQ(p.E.GetBookmark(c.k, column), c.caretLine);
    EXPECT_EQ(column, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetMarker,
    testing::Values(SetCase{"on_a_free_line", {}, 2, 4, {0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
                    SetCase{"over_another_marker_of_the_line", {{5, 3}}, 3, 3, {0, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
                    SetCase{"number_used_elsewhere_moves", {{3, 1}, {6, 4}}, 2, 3, {0, 0, 0, 2, 0, 0, 4, 0, 0, 0}},
                    SetCase{"same_number_same_line", {{7, 2}}, 2, 7, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MarkerRules, ClearModePreselectsTheHighestMarkerOfTheCaretLine)
{
    Pane p({"one", "two", "three"});
    // Two markers on one line can come from a loaded file history.
    p.E.SetBookmarkAt(2, 2, 1);
    p.E.SetBookmarkAt(8, 2, 3);
    p.E.SetBookmarkAt(9, 3, 1);
    EXPECT_EQ(PreselectedMarker(p.E, TMarkerMode::Clear, 2), 8);
    EXPECT_EQ(PreselectedMarker(p.E, TMarkerMode::Clear, 1), 0);
    EXPECT_EQ(PreselectedMarker(p.E, TMarkerMode::GoTo, 2), 0);
    // Clearing 8 must leave marker 2 on the same line.
    ApplyMarker(p.E, TMarkerMode::Clear, 8);
    EXPECT_FALSE(p.E.BookmarkIsSet(8));
    EXPECT_TRUE(p.E.BookmarkIsSet(2));
}

TEST(MarkerRules, GoToMovesTheCaretOnlyToASetMarker)
{
    Pane p({"one", "two", "three"});
    p.E.SetBookmarkAt(1, 3, 4);
    p.E.SetCaretPosition(1, 1);
    ApplyMarker(p.E, TMarkerMode::GoTo, 5);
    EXPECT_EQ(p.E.CaretLine(), 1);
    ApplyMarker(p.E, TMarkerMode::GoTo, 1);
    EXPECT_EQ(p.E.CaretLine(), 3);
    EXPECT_EQ(p.E.CaretCol(), 4);
}

TEST(MarkerRules, ListShowsTheMarkersLinesWithTabsExpanded)
{
    Pane p({"a\tb", "plain"});
    p.E.SetTabSize(4);
    p.E.SetBookmarkAt(0, 1, 1);
    p.E.SetBookmarkAt(3, 2, 2);
    const QStringList items = MarkerItems(p.E);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], QStringLiteral("0  a   b"));
    EXPECT_EQ(items[1], QStringLiteral("1  <none set>"));
    EXPECT_EQ(items[3], QStringLiteral("3  plain"));
    // AnyMarkerSet is true while any of the ten is set and false once all are cleared.
    EXPECT_TRUE(AnyMarkerSet(p.E));
    for (int n = 0; n <= 9; ++n)
        p.E.ClearBookmark(n);
    EXPECT_FALSE(AnyMarkerSet(p.E));
}

} // namespace
