// Two editors on one text (a split window) with word wrap on: an edit in one pane after the other
// pane's caret leaves that caret on its display line and column, so that the other pane's next
// command acts on the line the user sees it on; an edit that shortens the text leaves the other
// pane's top line within what the text needs, and a replace from its top line leaves it there.
#include "engine/editcommands.h"
#include "engine/editor.h"
#include "engine/textsearch.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LaterEditCase {
    const char *Name;
    std::function<void(TCustomEditor &)> Edit; // by the first pane, behind the other's caret
    std::string Text;                          // after the edit and the other pane's Ctrl+Y
};
void PrintTo(const LaterEditCase &c, std::ostream *os) { *os << c.Name; }

class OtherPaneAfterLaterEdit : public testing::TestWithParam<LaterEditCase> {};

TEST_P(OtherPaneAfterLaterEdit, DeletesTheLineItsCaretIsOn)
{
    const LaterEditCase &c = GetParam();
    // Wrapped at 10: "aaaa bbbb " / "cccc dddd " / "eeee".
    edtest::ParasEditor<> f({"aaaa bbbb cccc dddd eeee", "ffff", "gggg"});
    f.E.SetWrapColumn(10);
    f.E.SetWordWrap(true);
    TCustomEditor other;
    other.SetMetrics(8, 16, 800, 600);
    other.Attach(f.E);
    ASSERT_EQ(other.LineCount(), 6);
    other.SetCaretPosition(2, 3); // on "cccc dddd ", a continuation line
    f.E.MoveCaretToPos({2, 1});

    c.Edit(f.E);

    int column = 0;
    EXPECT_EQ(other.GetCaretPosition(column), 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(other.CaretPos(), (TTextPos{1, 13}));
    EXPECT_LE(other.CaretDisplayColumn(), other.LineLength(2) + 1);
    other.ProcessCommand(ccDelLine);
    EXPECT_EQ(f.Text(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPaneAfterLaterEdit, testing::Values(
    LaterEditCase{"Typing", [](TCustomEditor &e) { e.ProcessCommand(ccChar, 'X'); },
                  "aaaa bbbb eeee|Xffff|gggg|"},
    LaterEditCase{"Delete", [](TCustomEditor &e) { e.ProcessCommand(ccDel); },
                  "aaaa bbbb eeee|fff|gggg|"},
    LaterEditCase{"Enter", [](TCustomEditor &e) { e.InsertText("\r\n"); },
                  "aaaa bbbb eeee||ffff|gggg|"},
    LaterEditCase{"JoinWithNext", [](TCustomEditor &e) { e.ProcessCommand(ccEnd); e.ProcessCommand(ccDel); },
                  "aaaa bbbb eeee|ffffgggg|"},
    LaterEditCase{"DeleteLine", [](TCustomEditor &e) { e.ProcessCommand(ccDelLine); },
                  "aaaa bbbb eeee|gggg|"},
    LaterEditCase{"ReplaceAll", [](TCustomEditor &e) { e.Replace("gggg", "hh", soReplaceAll); },
                  "aaaa bbbb eeee|ffff|hh|"}));

// The other pane: 10 rows of a text of paragraphs "p1".."pN", shown from its top line.
struct OtherPaneTopCase {
    const char *Name;
    int Paras;
    int Top;                 // the other pane's top line before the edit
    TTextPos From, To;       // replaced by the first pane
    const char *Replacement;
    int ExpectedTop;
};
void PrintTo(const OtherPaneTopCase &c, std::ostream *os) { *os << c.Name; }

class OtherPaneTopLine : public testing::TestWithParam<OtherPaneTopCase> {};

TEST_P(OtherPaneTopLine, StaysWithinTheText)
{
    const OtherPaneTopCase &c = GetParam();
    std::vector<std::string> paras;
    for (int n = 1; n <= c.Paras; ++n)
        paras.push_back("p" + std::to_string(n));
    edtest::ParasEditor<> f(paras);
    TCustomEditor other;
    other.SetMetrics(8, 16, 800, 160);
    other.Attach(f.E);
    ASSERT_EQ(other.VisibleRows(), 10);
    other.SetTopLine(c.Top);
    ASSERT_EQ(other.TopLine(), c.Top);

    f.Select(c.From, c.To);
    ASSERT_EQ(f.E.InsertText(c.Replacement), ecOK);

    EXPECT_EQ(other.TopLine(), c.ExpectedTop);
    int first = 0, last = 0;
    other.VertScrollRange(first, last);
    EXPECT_LE(other.VertScrollPos(), last);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPaneTopLine, testing::Values(
    // Every line replaced by as many: the text still fits, so the pane shows it from line 1.
    OtherPaneTopCase{"WholeShortText", 3, 1, {1, 1}, {3, 3}, "P1\r\nP2\r\nP3", 1},
    // The text shrinks below the pane's top line: its last line ends up at the bottom row.
    OtherPaneTopCase{"TailOfALongText", 100, 91, {51, 1}, {101, 1}, "x", 42},
    // Lines from the pane's top line on replaced by as many: the pane stays where it was.
    OtherPaneTopCase{"FromTheTopLine", 100, 10, {10, 1}, {12, 4}, "P10\r\nP11\r\nP12", 10},
    OtherPaneTopCase{"FirstLines", 100, 1, {1, 1}, {3, 3}, "P1\r\nP2\r\nP3", 1}));

} // namespace
