// After an editor's own edit: where its caret goes next, and which panes are told to repaint.
#include "engine/editcommands.h"
#include "engine/editor.h"
#include "engine/textsearch.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using edtest::ParasEditor;

// Builds prefix+"1" through prefix+"n" in order; for example ("a", 3) gives a1, a2, a3, and any n
// below 1 gives an empty vector.
std::vector<std::string> numbered(const char *prefix, int n)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

// An edit that ends with a move to an absolute place, made while the caret still stood on a
// line the edit removed.
struct CaretCase {
    // Printed by PrintTo, so a failing case is reported by this name and not by the bytes of its
    // std::function.
    const char *Name;
    int Lines;                                   // "a1" .. "aN", then the empty last paragraph
    // Runs on a fresh fixture, so no case sees another's caret, selection or clipboard.
    std::function<void(ParasEditor<> &)> Steps;
    std::string Text;                            // paragraphs joined by "|"
    // Line and Col are the caret position expected afterwards, counted from 1 as
    // SetCaretPosition(1, 1) shows.
    int Line;
    int Col;
};
void PrintTo(const CaretCase &c, std::ostream *os) { *os << c.Name; }

class CaretAfterOwnEdit : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretAfterOwnEdit, LandsWhereTheEditLeftTheText)
{
    const CaretCase &c = GetParam();
    ParasEditor<> f(numbered("a", c.Lines));
    c.Steps(f);
    EXPECT_EQ(f.Text(), c.Text);
    int col = 0;
    // GetCaretPosition returns the line and fills the column through its argument.
    const int line = f.E.GetCaretPosition(col);
    EXPECT_EQ(line, c.Line);
    EXPECT_EQ(col, c.Col);
}

const auto selectLine4ToEnd = [](ParasEditor<> &f) { f.Select({4, 1}, {10, 1}); };

INSTANTIATE_TEST_SUITE_P(Table, CaretAfterOwnEdit, testing::Values(
    CaretCase{"TypeOverSelectionToTheEnd", 9,
              [](ParasEditor<> &f) { selectLine4ToEnd(f); f.E.ProcessCommand(ccChar, 'X'); },
              "a1|a2|a3|X", 4, 2},
    CaretCase{"PasteOverSelectionToTheEnd", 9,
              [](ParasEditor<> &f) { f.View.Clipboard = "X"; selectLine4ToEnd(f); f.E.ProcessCommand(ccPaste); },
              "a1|a2|a3|X", 4, 2},
    CaretCase{"DelSelectionToTheEnd", 9,
              [](ParasEditor<> &f) { selectLine4ToEnd(f); f.E.ProcessCommand(ccDel); },
              "a1|a2|a3|", 4, 1},
    CaretCase{"UndoPasteFromTheLastLine", 5,
              [](ParasEditor<> &f) {
                  f.View.Clipboard = "p1\r\np2\r\np3\r\n";
                  f.E.SetCaretPosition(3, 1);
                  f.E.ProcessCommand(ccPaste);
                  // Moves the caret toward the end, onto lines that the undo then takes away, so
                  // the undo must place the caret itself. The expected 3, 1 is where the paste
                  // began.
                  f.E.ProcessCommand(ccLastPage);
                  f.E.ProcessCommand(ccUndo);
              },
              "a1|a2|a3|a4|a5|", 3, 1},
    CaretCase{"WrappedTypeOverSelectionToTheEnd", 9,
              [](ParasEditor<> &f) {
                  f.E.SetWrapColumn(4);
                  f.E.SetWordWrap(true);
                  f.E.SetCaretPosition(1, 1);
                  f.E.InsertText("xx yy zz ");  // paragraph 1 now takes four lines
                  f.Select({4, 1}, {10, 1});
                  f.E.ProcessCommand(ccChar, 'X');
              },
              "xx yy zz a1|a2|a3|X", 7, 2}));

// Records what a pane was asked to repaint.
struct TRecordingView : TNullEditorView {
    // One entry per InvalidateLines call, with inclusive bounds, in call order.
    std::vector<std::pair<int, int>> Ranges;
    bool All = false;
    void InvalidateLines(int first, int last) override { Ranges.emplace_back(first, last); }
    void InvalidateAll() override { All = true; }
    void Clear()
    {
        Ranges.clear();
        All = false;
    }
    // True if InvalidateAll came since the last Clear, or if any recorded range includes the line.
    bool Covers(int line) const
    {
        if (All)
            return true;
        for (const auto &[first, last] : Ranges)
            if (first <= line && line <= last)
                return true;
        return false;
    }
};

// An edit that keeps the text's length, made in one pane of a split window.
struct RepaintCase {
    const char *Name;
    std::function<void(TCustomEditor &)> Edit;
    std::string Text;
};
void PrintTo(const RepaintCase &c, std::ostream *os) { *os << c.Name; }

class RepaintAfterEqualLengthEdit : public testing::TestWithParam<RepaintCase> {};

TEST_P(RepaintAfterEqualLengthEdit, BothPanesRepaintTheLine)
{
    const RepaintCase &c = GetParam();
    ParasEditor<TRecordingView> f({"a1", "a2", "a3"});
    TRecordingView otherView;
    // A second pane attached to the same text, so an edit made through f.E must reach it too.
    TCustomEditor other(&otherView);
    other.SetMetrics(8, 16, 800, 600);
    other.Attach(f.E);
    f.E.SetCaretPosition(2, 1);
    // Clearing after the caret move leaves only the repaints caused by the edit itself.
    f.View.Clear();
    otherView.Clear();

    c.Edit(f.E);

    EXPECT_EQ(f.Text(), c.Text);
    EXPECT_TRUE(f.View.Covers(2)) << "the pane that edited";
    EXPECT_TRUE(otherView.Covers(2)) << "the other pane";
}

INSTANTIATE_TEST_SUITE_P(Table, RepaintAfterEqualLengthEdit, testing::Values(
    RepaintCase{"OverwriteTyping",
                [](TCustomEditor &e) { e.SetInsertMode(false); e.ProcessCommand(ccChar, 'X'); },
                "a1|X2|a3|"},
    RepaintCase{"ReplaceAllOfEqualLength",
                [](TCustomEditor &e) { e.Replace("a2", "b2", soReplaceAll); },
                "a1|b2|a3|"}));

} // namespace
