// What the six status panels say about the pane that last had the focus.
#include "mainwin/statustexts.h"

#include "engine/editor.h"
#include "mainwin/waitcursor.h"
#include "tests/engine/editor_fixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

void PrintTo(const TStatusTexts &t, std::ostream *os)
{
    *os << '[' << t.Panel2.toStdString() << '|' << t.Panel3.toStdString() << '|'
        << t.Panel4.toStdString() << '|' << t.Panel5.toStdString() << '|' << t.Panel6.toStdString()
        << '|' << t.Panel7.toStdString() << ']';
}

namespace {

struct StatusCase
{
    const char *name;
    const char *text;
    std::function<void(TCustomEditor &)> step;
    TStatusTexts expected;
};
void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

class StatusTextTable : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTable, PanelsFollowThePane)
{
    const StatusCase &c = GetParam();
    TCustomEditor e;
    e.SetMetrics(8, 16, 800, 160);
    edtest::Load(e, c.text);
    e.SetTopLine(1); // a multi-line insert leaves the view on the caret's line
    if (c.step)
        c.step(e);
    EXPECT_EQ(StatusTextsOf(&e), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTextTable,
    testing::Values(
        StatusCase{"EmptyText", "|", {}, {"1:1", "", "Total: 1", "Top Line: 1", "Bytes: 0", "Insert"}},
        StatusCase{"CaretLineAndColumn", "ab\ncd|e", {}, {"2:3", "", "Total: 2", "Top Line: 1", "Bytes: 7", "Insert"}},
        StatusCase{"Modified", "ab|", [](TCustomEditor &e) { e.ProcessCommand(ccChar, 'x'); },
                   {"1:4", "Modified", "Total: 1", "Top Line: 1", "Bytes: 3", "Insert"}},
        StatusCase{"Overwrite", "ab|", [](TCustomEditor &e) { e.ProcessCommand(ccIns); },
                   {"1:3", "", "Total: 1", "Top Line: 1", "Bytes: 2", "Overwrite"}},
        StatusCase{"ScrolledDown", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n2|0",
                   [](TCustomEditor &e) { e.SetTopLine(7); },
                   {"20:2", "", "Total: 20", "Top Line: 7", "Bytes: 69", "Insert"}}));

TEST(StatusTexts, AllEmptyWithoutADocument)
{
    EXPECT_EQ(StatusTextsOf(nullptr), TStatusTexts{});
}

// Both panes of a split window report the document's modified flag, each its own caret.
TEST(StatusTexts, EachPaneItsOwnCaretOneModifiedFlag)
{
    TCustomEditor lower;
    lower.SetMetrics(8, 16, 800, 600);
    edtest::Load(lower, "abc\nde|f");
    TCustomEditor upper;
    upper.SetMetrics(8, 16, 800, 600);
    upper.Attach(lower);
    upper.SetCaretPosition(1, 2);
    lower.ProcessCommand(ccChar, 'x');
    EXPECT_EQ(StatusTextsOf(&lower).Panel2, "2:4");
    EXPECT_EQ(StatusTextsOf(&upper).Panel2, "1:2");
    EXPECT_EQ(StatusTextsOf(&upper).Panel3, "Modified");
}

// The busy cursor is a switch, not a count: one call that is not busy ends any number of busy ones.
TEST(WaitCursor, OneClearEndsAnyNumberOfSets)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetWaitCursor(true);
    SetWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
