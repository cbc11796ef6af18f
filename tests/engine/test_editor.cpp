// The editor core without a window: selection and text queries, errors, events, the ring of
// editors sharing one list, view arithmetic and key handling.
#include "engine/editcommands.h"
#include "engine/editcontroller.h"
#include "engine/editor.h"
#include "tests/engine/editor_fixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

using edtest::Load;
using edtest::Show;
using edtest::Text;

namespace {

// A view that records what the core asked of it.
struct RecordingView : TNullEditorView {
    // Feeds Blocked to the core. With it set, ProcessCommand returns false for both a built-in
    // code and a user code, and text and caret stay as they were.
    bool CommandsBlocked() const override { return Blocked; }
    // Counts the core's beeps: an Undo and a Redo with no history give two.
    void Beep() override { ++Beeps; }
    // Returns true with the stored point, so a negative MouseX puts the pointer left of the text
    // cells.
    bool MousePosition(int &x, int &y) const override
    {
        x = MouseX;
        y = MouseY;
        return true;
    }
    bool Blocked = false;
    int Beeps = 0;
    int MouseX = 0;
    int MouseY = 0;
};

// --- selection ----------------------------------------------------------------------------------

struct SelectionCase {
    const char *Name;
    // Given in SetSelection's argument order, end column before end line, so a table row passes
    // them as the call takes them.
    int StartLine, StartCol, EndCol, EndLine;
    // Expected values in GetSelection's order, line before column for both ends, after clamping
    // and ordering.
    int ExpStartLine, ExpStartCol, ExpEndLine, ExpEndCol;
    // Each line break counts as the two bytes CR LF. In these rows every selected piece, the last
    // included, is followed by one.
    int SelTextLen;
    QByteArray SelText;
};

// Gives gtest the case name to print for a failing row instead of a dump of the struct.
void PrintTo(const SelectionCase &c, std::ostream *os) { *os << c.Name; }

class EditorSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(EditorSelection, ClampsAndMeasures)
{
    const SelectionCase &c = GetParam();
    TCustomEditor e;
    Load(e, "abc\nde\nfghi");
    // The true flag puts the caret at the selection's end. With false it stays at the start, as
    // the collapse test below shows.
    e.SetSelection(c.StartLine, c.StartCol, true, c.EndCol, c.EndLine);
    int sl = 0, sc = 0, el = 0, ec = 0;
    ASSERT_TRUE(e.GetSelection(sl, sc, el, ec));
    EXPECT_EQ(sl, c.ExpStartLine);
    EXPECT_EQ(sc, c.ExpStartCol);
    EXPECT_EQ(el, c.ExpEndLine);
    EXPECT_EQ(ec, c.ExpEndCol);
    EXPECT_EQ(e.GetSelTextLen(), c.SelTextLen);
    EXPECT_EQ(e.GetSelText(), c.SelText);
    int col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), c.ExpEndLine);  // the caret sits at the end
    EXPECT_EQ(col, c.ExpEndCol);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorSelection, testing::Values(
    SelectionCase{"WithinLine", 1, 2, 4, 1, 1, 2, 1, 4, 2, "bc"},
    SelectionCase{"EndColumnClampedToLineEnd", 2, 1, 99, 2, 2, 1, 2, 3, 2, "de"},
    SelectionCase{"LinesClamped", 0, 1, 2, 99, 1, 1, 3, 2, 12, "abc\r\nde\r\nf\r\n"},
    SelectionCase{"EndAtColumnOneCountsEmptyPiece", 1, 1, 1, 3, 1, 1, 3, 1, 11, "abc\r\nde\r\n\r\n"},
    SelectionCase{"ReversedEndsAreOrdered", 2, 2, 2, 1, 1, 2, 2, 2, 7, "bc\r\nd\r\n"}));

// Without text there is nothing to clamp to, so no selection exists and its length is 0.
TEST(Editor, SetSelectionOnEmptyTextDoesNothing)
{
    TCustomEditor e;
    e.SetSelection(1, 1, true, 5, 1);
    int a, b, c, d;
    EXPECT_FALSE(e.GetSelection(a, b, c, d));
    EXPECT_EQ(e.GetSelTextLen(), 0);
}

TEST(Editor, SelectionCaretAtStartAndCollapse)
{
    TCustomEditor e;
    Load(e, "abcdef");
    // In Show's notation '|' is the caret and '[' the selection's other end: false left the caret
    // at column 2 with the far end at 5.
    e.SetSelection(1, 2, false, 5, 1);
    EXPECT_EQ(Show(e), "a|bcd[ef");
    // Collapsing with true keeps the end side: the caret lands at column 5 with nothing selected.
    e.CollapseSelection(true);
    EXPECT_EQ(Show(e), "abcd|ef");
    // SelectAll(true) anchors at the text start and puts the caret after the last character.
    e.SelectAll(true);
    EXPECT_EQ(Show(e), "[abcdef|");
}

TEST(Editor, GetSelTextBufStopsAtBufferSize)
{
    TCustomEditor e;
    Load(e, "[abc\nde|f");
    char buf[6];
    // Six bytes hold five characters and the terminator, so the copy stops after 'abc' CR LF. The
    // whole selection, 'abc' CR LF 'de' CR LF, is 9.
    EXPECT_EQ(e.GetSelTextBuf(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "abc\r\n");
    EXPECT_EQ(e.GetSelTextLen(), 9);
}

TEST(Editor, GetTextBufCutsAtRoomAndCountsTerminator)
{
    TCustomEditor e;
    Load(e, "ab\ncd");
    char big[32];
    // The whole text, each paragraph followed by CR LF, is 8 bytes; the returned 9 includes the
    // terminator.
    EXPECT_EQ(e.GetTextBuf(big, sizeof big), 9);
    EXPECT_STREQ(big, "ab\r\ncd\r\n");
    char small[4];
    // No room for the first line end: the next paragraph follows directly, cut at the room.
    EXPECT_EQ(e.GetTextBuf(small, sizeof small), 3);
    EXPECT_STREQ(small, "abc");
}

// --- queries and their errors -------------------------------------------------------------------

TEST(Editor, QueriesRejectLinesOutOfRange)
{
    // Lines and paragraphs here run from 1 to 2, so 0 and 3 are out of range for every query. A
    // caret column of 0 is rejected, while too large a column is clamped.
    TCustomEditor e;
    Load(e, "ab\ncd");
    char buf[8];
    int len = 0;
    EXPECT_THROW(e.GetLine(0, buf, 7), EInvalidLineOrPara);
    EXPECT_THROW(e.GetLine(3, buf, 7), EInvalidLineOrPara);
    EXPECT_THROW(e.LineLength(3), EInvalidLineOrPara);
    EXPECT_THROW(e.GetPara(0, len), EInvalidLineOrPara);
    EXPECT_THROW(e.SetCaretPosition(3, 1), EInvalidLineOrPara);
    EXPECT_THROW(e.SetCaretPosition(1, 0), EInvalidLineOrPara);
    EXPECT_THROW(e.SetTopLine(0), EInvalidLineOrPara);
    EXPECT_THROW(e.SetBookmarkAt(1, 5, 1), EInvalidLineOrCol);
    // Besides the type, the exception's message text is checked.
    try {
        e.GetLine(9, buf, 7);
    } catch (const EInvalidLineOrPara &x) {
        EXPECT_STREQ(x.what(), "Invalid line or paragraph index");
    }
}

TEST(Editor, LineAccess)
{
    TCustomEditor e;
    // LineLength counts the tab as one character: 'a', tab, 'bc' is 4.
    Load(e, "a\tbc\nxyz");
    char buf[8];
    // The third argument caps the copy: 2 characters of 'xyz' give 'xy'.
    EXPECT_STREQ(e.GetLine(2, buf, 2), "xy");
    EXPECT_EQ(e.LineLength(1), 4);
    e.SetTabSize(4);
    char exp[16];
    // With tab size 4, the tab after 'a' at column 1 fills columns 2 to 4 with three blanks, so
    // the expanded line is 6 characters.
    EXPECT_EQ(e.GetLineExpanded(1, exp, 15), 6);
    EXPECT_STREQ(exp, "a   bc");
    // TextLength counts one CR LF between the two paragraphs and none after the last: 4 + 2 + 3 =
    // 9.
    EXPECT_EQ(e.TextLength(), 9);
    EXPECT_EQ(e.ParaCount(), 2);
}

TEST(Editor, SetCaretPositionClampsColumn)
{
    TCustomEditor e;
    Load(e, "abc\nd");
    // Column 40 on 'abc' is not an error; it becomes 4, just past the last character.
    e.SetCaretPosition(1, 40);
    EXPECT_EQ(Show(e), "abc|\nd");
}

TEST(Editor, WordAtCaret)
{
    TCustomEditor e;
    // A word is returned when the caret is on one of its characters. On the comma after 'bar', or
    // past the end of the text, the result is empty.
    Load(e, "foo ba|r, baz");
    EXPECT_EQ(e.GetWordAtCaret(), "bar");
    Load(e, "foo bar|, baz");
    EXPECT_EQ(e.GetWordAtCaret(), "");
    Load(e, "foo|");
    EXPECT_EQ(e.GetWordAtCaret(), "");
}

// --- errors and events --------------------------------------------------------------------------

TEST(Editor, LimitErrorRaisesWithoutHandler)
{
    TCustomEditor e;
    // With no OnError set, going over the limit throws EEditorError carrying code 268, and the
    // text keeps its 3 characters.
    e.SetParaLengthLimit(3);
    Load(e, "abc|");
    try {
        e.ProcessCommand(ccChar, 'x');
        FAIL() << "no error raised";
    } catch (const EEditorError &x) {
        EXPECT_EQ(x.Code, 268);
        EXPECT_STREQ(x.what(), "Current operation will exceed the maximum paragraph size");
    }
    EXPECT_EQ(Text(e), "abc");
}

TEST(Editor, LimitErrorGoesToHandler)
{
    TCustomEditor e;
    std::vector<int> codes;
    // With a handler set, the error code is passed to it by reference instead of being thrown.
    e.OnError = [&](TCustomEditor *, uint16_t &code) { codes.push_back(code); };
    e.SetParaLengthLimit(5);
    Load(e, "abc|\ndef");
    e.ProcessCommand(ccDel);  // the join would make six characters
    EXPECT_EQ(codes, std::vector<int>{266});
    // The refused join changes neither text nor caret.
    EXPECT_EQ(Show(e), "abc|\ndef");
}

TEST(Editor, UserCommandsAndUnhandledCodes)
{
    TCustomEditor e;
    std::vector<int> user;
    // An unknown code such as 300 goes to OnUserCommand and counts as handled.
    e.OnUserCommand = [&](TCustomEditor *, uint16_t c) { user.push_back(c); };
    EXPECT_TRUE(e.ProcessCommand(300));
    EXPECT_EQ(user, std::vector<int>{300});
    // Each of these codes, and 100, returns false as not handled; ccCtrlChar returns true.
    for (int code : std::initializer_list<int>{ccNone, ccBotRightCell, ccCompleteDate, ccCompleteTime, ccDec, ccInc, ccPageLeft,
                     ccPageRight, ccRestore, ccTableEdit, ccTopLeftCell, ccSwallow, 100})
        EXPECT_FALSE(e.ProcessCommand(code)) << code;
    EXPECT_TRUE(e.ProcessCommand(ccCtrlChar));
}

TEST(Editor, BlockedWindowTakesNoCommands)
{
    RecordingView view;
    TCustomEditor e(&view);
    Load(e, "a|b");
    view.Blocked = true;
    EXPECT_FALSE(e.ProcessCommand(ccChar, 'x'));
    EXPECT_FALSE(e.ProcessCommand(300));
    EXPECT_EQ(Show(e), "a|b");
}

TEST(Editor, OnChangeFollowsEditingCommandsOnly)
{
    TCustomEditor e;
    Load(e, "|ab");
    int changes = 0;
    // OnChange fires once per editing command, even one that changes nothing, and not for moves or
    // copies.
    e.OnChange = [&](TCustomEditor *) { ++changes; };
    e.ProcessCommand(ccBack);  // nothing to delete, still reported
    EXPECT_EQ(changes, 1);
    e.ProcessCommand(ccRight);
    e.ProcessCommand(ccCopy);
    EXPECT_EQ(changes, 1);
    e.ProcessCommand(ccChar, 'x');
    e.ProcessCommand(ccNewLine);
    EXPECT_EQ(changes, 3);
}

TEST(Editor, UndoWithNothingToUndoBeeps)
{
    RecordingView view;
    TCustomEditor e(&view);
    // With an empty history both calls only beep, once each.
    e.Undo();
    e.Redo();
    EXPECT_EQ(view.Beeps, 2);
    EXPECT_FALSE(e.CanUndo());
}

TEST(Editor, ModifiedFlagFollowsUndo)
{
    TCustomEditor e;
    Load(e, "ab|");
    EXPECT_FALSE(e.GetModified());
    e.ProcessCommand(ccChar, 'x');
    EXPECT_TRUE(e.GetModified());
    // Undoing the only edit clears the flag, since the text is back to what was loaded.
    e.Undo();
    EXPECT_FALSE(e.GetModified());
}

TEST(Editor, MarkerCommandsTakeTheDigit)
{
    TCustomEditor e;
    Load(e, "abc\nde|f");
    // The digit travels in the character argument beside the marker code. Going to an unset marker
    // leaves the caret alone.
    e.ProcessCommand(ccGotoMarker5, '5');  // unset: nothing
    EXPECT_EQ(Show(e), "abc\nde|f");
    e.ProcessCommand(ccSetMarker5, '5');
    EXPECT_TRUE(e.BookmarkIsSet(5));
    int col = 0;
    EXPECT_EQ(e.GetBookmark(5, col), 2);
    EXPECT_EQ(col, 3);
    e.ProcessCommand(ccFirstPage);
    // After the jump to the first page, the marker brings the caret back.
    e.ProcessCommand(ccGotoMarker5, '5');
    EXPECT_EQ(Show(e), "abc\nde|f");
    e.ClearBookmark(5);
    // A cleared bookmark reads as line -1.
    EXPECT_EQ(e.GetBookmark(5, col), -1);
}

TEST(Editor, PasteOverSelectionIsOneUndoStep)
{
    TCustomEditor e;
    Load(e, "a[bc|d");
    e.CopyToClipboard();
    Load(e, "x[yz|w");
    // The 'bc' copied before the second Load is what gets pasted over 'yz'.
    e.PasteFromClipboard();
    EXPECT_EQ(Show(e), "xbc|w");
    // One undo removes the pasted text and restores the replaced 'yz' together.
    e.Undo();
    EXPECT_EQ(Text(e), "xyzw");
}

TEST(Editor, CopyJoinsPiecesWithoutTrailingBreak)
{
    TNullEditorView view;
    TCustomEditor e(&view);
    Load(e, "[ab\ncd\n|ef");
    e.CopyToClipboard();
    // The selection ends at the start of the third paragraph, yet the clipboard gets no extra CR
    // LF for that empty piece, unlike GetSelText in the selection table.
    EXPECT_EQ(view.Clipboard, QByteArray("ab\r\ncd\r\n"));
    e.CutToClipboard();
    EXPECT_EQ(Show(e), "|ef");
}

TEST(Editor, InsertTextWithLineEnds)
{
    TCustomEditor e;
    Load(e, "a|b");
    // Returns 0 on success. Both CR LF and a lone LF start a new paragraph, and the caret ends
    // after the inserted text.
    EXPECT_EQ(e.InsertText("1\r\n2\n3"), 0);
    EXPECT_EQ(Show(e), "a1\n2\n3|b");
    // The whole insertion, three paragraphs, is one undo step.
    e.Undo();
    EXPECT_EQ(Text(e), "ab");
}

TEST(Editor, LongPasteGivesSameParagraphs)
{
    QByteArray text;
    for (int i = 0; i < 12000; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    ASSERT_GT(text.size(), 100000);
    TCustomEditor e;
    e.InsertText(text);
    // 12000 lines each ending in CR LF give 12001 paragraphs, the last one empty; paragraph n
    // holds 'line n-1'.
    EXPECT_EQ(e.ParaCount(), 12001);
    int len = 0;
    EXPECT_EQ(QByteArray(e.GetPara(11999, len)), QByteArray("line 11998"));
    // Far larger than the undo block: the paste leaves no half group behind to undo.
    EXPECT_FALSE(e.CanUndo());
}

TEST(Editor, AppendParagraphCutsLongLinesAtWords)
{
    TCustomEditor e;
    e.SetParaLengthLimit(10);
    // Cut after the last blank within the limit (the loaders' rule), pieces trimmed
    // (TrimWhiteSpace); a word longer than the limit is cut at the limit.
    EXPECT_EQ(e.AppendParagraph(QByteArray("aaaa bbbb cccc dd")), 0);
    EXPECT_EQ(e.AppendParagraph(QByteArray("abcdefghijklm")), 0);
    EXPECT_EQ(Text(e), "aaaa bbbb\ncccc dd\nabcdefghij\nklm\n");
}

TEST(Editor, PropertyRules)
{
    TCustomEditor e;
    // ScrollPastEnd and WordWrap exclude each other: turning one on turns the other off.
    e.SetScrollPastEnd(true);
    e.SetWordWrap(true);
    EXPECT_FALSE(e.ScrollPastEnd());
    e.SetWrapAtLeft(false);
    EXPECT_TRUE(e.WrapAtLeft());  // forced on while wrapping
    e.SetScrollPastEnd(true);
    EXPECT_FALSE(e.WordWrap());
    // Every value set here is out of range; the expectations below show what each becomes.
    e.SetLeftMargin(-1);
    e.SetWrapColumn(0);
    e.SetTabSize(0);
    e.SetParaLimit(0);
    e.SetByteLimit(-5);
    e.SetParaLengthLimit(40000);
    // A negative margin gives 15, a zero wrap column 80 and a zero tab size 8. Nonpositive limits
    // become INT_MAX, and a paragraph length over 32767 is capped there.
    EXPECT_EQ(e.LeftMargin(), 15);
    EXPECT_EQ(e.WrapColumn(), 80);
    EXPECT_EQ(e.TabSize(), 8);
    EXPECT_EQ(e.ParaLimit(), INT_MAX);
    EXPECT_EQ(e.ByteLimit(), INT_MAX);
    EXPECT_EQ(e.ParaLengthLimit(), 32767);
    // ScrollBarsAlways is dropped when scroll bars are set to none, and it cannot be set again
    // while they are none.
    e.SetScrollBarsAlways(true);
    e.SetScrollBars(ssNone);
    EXPECT_FALSE(e.ScrollBarsAlways());
    e.SetScrollBarsAlways(true);
    EXPECT_FALSE(e.ScrollBarsAlways());
    EXPECT_EQ(e.UndoBufferSize(), 8192);
}

// --- two editors on one list --------------------------------------------------------------------

struct PaneCmd {
    // A command and its character, run by the first pane.
    int Code;
    char Ch;
};

struct PaneCase {
    const char *Name;
    std::string Text;
    // The second pane's caret as paragraph and column, placed before the commands run.
    TTextPos OtherCaret;
    std::vector<PaneCmd> Commands;
    // Where that caret must be after the commands.
    TTextPos OtherAfter;
};

void PrintTo(const PaneCase &c, std::ostream *os) { *os << c.Name; }

class EditorPanes : public testing::TestWithParam<PaneCase> {};

TEST_P(EditorPanes, OtherCaretMovesOnlyWhenAfterTheEdit)
{
    const PaneCase &c = GetParam();
    TCustomEditor a;
    Load(a, c.Text);
    TCustomEditor b;
    // Attach makes b share a's paragraph list and join its ring, so edits made through a move b's
    // caret.
    b.Attach(a);
    b.MoveCaretToPos(c.OtherCaret);
    for (const PaneCmd &cmd : c.Commands)
        a.ProcessCommand(cmd.Code, cmd.Ch);
    // The position is compared exactly, paragraph and column.
    EXPECT_EQ(b.CaretPos(), c.OtherAfter);
    // The other pane's display place agrees with its paragraph place.
    int col = 0;
    // The display line must be a real line and the paragraph must match, so the other pane's
    // display place was updated as well.
    const int line = b.GetCaretPosition(col);
    EXPECT_EQ(b.CaretPara(), c.OtherAfter.Para);
    EXPECT_GE(line, 1);
}

// Traced: typing at column 3 shifts the other caret from 5 to 6. A split at column 3 moves column
// 5 to paragraph 2, column 3. Backspace at the start of 'def' joins it to 'abc', so column 3 there
// becomes column 6 of paragraph 1. A deletion covering the caret puts it at the deletion's start.
INSTANTIATE_TEST_SUITE_P(Table, EditorPanes, testing::Values(
    PaneCase{"TypingBeforeOtherCaret", "ab|cdef", {1, 5}, {{ccChar, 'x'}}, {1, 6}},
    PaneCase{"TypingAfterOtherCaret", "abcd|ef", {1, 2}, {{ccChar, 'x'}}, {1, 2}},
    PaneCase{"TypingInOtherParagraph", "ab|c\ndef", {2, 2}, {{ccChar, 'x'}}, {2, 2}},
    PaneCase{"DeletingOverOtherCaret", "a[bcd|e", {1, 3}, {{ccDel, 0}}, {1, 2}},
    PaneCase{"DeletingBeforeOtherCaret", "a[b|cde", {1, 5}, {{ccDel, 0}}, {1, 4}},
    PaneCase{"SplitBeforeOtherCaret", "ab|cdef", {1, 5}, {{ccNewLine, 0}}, {2, 3}},
    PaneCase{"SplitMovesLaterParagraphs", "ab|c\ndef", {2, 2}, {{ccNewLine, 0}}, {3, 2}},
    PaneCase{"JoinMovesOtherIntoJoinedParagraph", "abc\n|def", {2, 3}, {{ccBack, 0}}, {1, 6}},
    PaneCase{"UndoMovesOtherBack", "ab|cdef", {1, 5}, {{ccChar, 'x'}, {ccUndo, 0}}, {1, 5}}));

TEST(EditorRing, AttachSharesListAndLinksRing)
{
    // Held in a unique_ptr so the owner can be destroyed partway through the test.
    auto a = std::make_unique<TCustomEditor>();
    Load(*a, "hello|");
    TCustomEditor b;
    b.Attach(*a);
    // Both panes see the same list object, and the ring of two points each pane at the other.
    EXPECT_EQ(&a->Paragraphs(), &b.Paragraphs());
    EXPECT_EQ(a->NextEditor(), &b);
    EXPECT_EQ(b.NextEditor(), a.get());
    EXPECT_EQ(Text(b), "hello");
    // The owner leaves: the other pane keeps the text and can still edit it.
    a.reset();
    // Left alone, b's ring points at itself.
    EXPECT_EQ(b.NextEditor(), &b);
    // Move to the end of the text so the character is appended.
    b.ProcessCommand(ccLastPage);
    b.ProcessCommand(ccChar, '!');
    EXPECT_EQ(Text(b), "hello!");
}

TEST(EditorRing, DeleteAllLeavesTheRing)
{
    TCustomEditor a;
    Load(a, "text|");
    TCustomEditor b;
    b.Attach(a);
    // DeleteAll(true) on the attached pane leaves it with empty text and out of the ring; a's text
    // stays.
    b.DeleteAll(true);
    EXPECT_EQ(Text(a), "text");
    EXPECT_EQ(Text(b), "");
    EXPECT_EQ(a.NextEditor(), &a);
    // Edits in a no longer reach b.
    a.ProcessCommand(ccChar, 'x');
    EXPECT_EQ(Text(b), "");
}

TEST(EditorRing, RewrapKeepsEachCaretOnItsCharacter)
{
    TCustomEditor a;
    // 8-pixel cells and 40 visible columns, enough to show both wrapped lines.
    a.SetMetrics(8, 16, 20 + 8 * 40, 16 * 10);
    Load(a, "aaaa bbbb cccc dddd|");
    TCustomEditor b;
    b.Attach(a);
    b.MoveCaretToPos({1, 12});
    a.SetWrapColumn(10);
    a.SetWordWrap(true);
    int col = 0;
    EXPECT_EQ(b.GetCaretPosition(col), 2);  // "cccc dddd" starts line 2 at position 11
    EXPECT_EQ(col, 2);
    EXPECT_EQ(b.CaretPos(), (TTextPos{1, 12}));
    EXPECT_EQ(a.GetCaretPosition(col), 2);
    EXPECT_EQ(col, 10);
}

// --- view arithmetic ----------------------------------------------------------------------------

TEST(EditorView, MeasuresRowsAndColumnsFromMetrics)
{
    TCustomEditor e;
    // Partial cells do not count: (107 - 20) / 8 gives 10 columns and 89 / 16 gives 5 rows,
    // dropping the 7 and 9 spare pixels.
    e.SetMetrics(8, 16, 15 + 5 + 8 * 10 + 7, 16 * 5 + 9);
    EXPECT_EQ(e.VisibleColumns(), 10);
    EXPECT_EQ(e.VisibleLines(), 5);
    // A window too small for one cell still reports one column and one row.
    e.SetMetrics(8, 16, 3, 3);
    EXPECT_EQ(e.VisibleColumns(), 1);
    EXPECT_EQ(e.VisibleLines(), 1);
}

TEST(EditorView, WrapToWindowFollowsVisibleColumns)
{
    TCustomEditor e;
    e.SetWordWrap(true);
    e.SetWrapToWindow(true);
    e.SetMetrics(8, 16, 20 + 8 * 60, 160);
    // 60 visible columns, from (500 - 20) / 8, give a wrap column of 58.
    EXPECT_EQ(e.WrapColumn(), 58);
}

// Paragraphs '1' to 'n' joined by LF, with no break after the last, so the text has exactly n
// lines.
QByteArray numberedLines(int n)
{
    QByteArray t;
    for (int i = 1; i <= n; ++i)
        t += QByteArray::number(i) + "\n";
    t.chop(1);
    return t;
}

TEST(EditorView, CaretMovesScrollTheView)
{
    TCustomEditor e;
    // Five visible rows (80 / 16) of ten columns.
    e.SetMetrics(8, 16, 20 + 8 * 10, 16 * 5);
    e.InsertText(numberedLines(20));
    e.SetCaretPosition(1, 1);
    EXPECT_EQ(e.TopLine(), 1);
    std::vector<int> tops;
    // Records each change of top line; moves that keep the top line add nothing.
    e.OnTopLineChanged = [&](TCustomEditor *, int line) { tops.push_back(line); };
    for (int i = 0; i < 5; ++i)
        e.ProcessCommand(ccDown);
    EXPECT_EQ(e.TopLine(), 2);  // line 6 became the bottom row
    e.ProcessCommand(ccNextPage);  // four lines on, keeping the row
    int col;
    EXPECT_EQ(e.GetCaretPosition(col), 10);
    EXPECT_EQ(e.TopLine(), 6);
    // TopOfPage and BotOfPage move the caret to rows 1 and 5 without scrolling.
    e.ProcessCommand(ccTopOfPage);
    EXPECT_EQ(e.GetCaretPosition(col), 6);
    e.ProcessCommand(ccBotOfPage);
    EXPECT_EQ(e.GetCaretPosition(col), 10);
    e.ProcessCommand(ccScrollDown);
    EXPECT_EQ(e.TopLine(), 7);
    EXPECT_EQ(e.GetCaretPosition(col), 10);
    e.ProcessCommand(ccFirstPage);
    EXPECT_EQ(e.TopLine(), 1);
    EXPECT_EQ(tops, (std::vector<int>{2, 6, 7, 1}));
    e.ProcessCommand(ccLastPage);
    // The last page starts at 20 - 5 + 1 = 16, and without scroll past end no scroll goes further.
    EXPECT_EQ(e.TopLine(), 16);
    e.ScrollView(0, 100);
    EXPECT_EQ(e.TopLine(), 16);
}

TEST(EditorView, BotOfPageScrollsWhenCaretIsOutOfView)
{
    TCustomEditor e;
    e.SetMetrics(8, 16, 20 + 8 * 10, 16 * 5);
    e.InsertText(numberedLines(20));
    e.SetCaretPosition(12, 1);
    e.ScrollView(0, -100);
    ASSERT_FALSE(e.CaretInView());
    e.ProcessCommand(ccExtBotOfPage);  // only when in view
    EXPECT_EQ(e.TopLine(), 1);
    e.ProcessCommand(ccBotOfPage);
    EXPECT_EQ(e.TopLine(), 8);
    int col;
    EXPECT_EQ(e.GetCaretPosition(col), 12);
}

TEST(EditorView, HorizontalScrollFollowsCaret)
{
    TCustomEditor e;
    e.SetMetrics(8, 16, 20 + 8 * 10, 16 * 5);
    Load(e, "|0123456789abcdefghij\nxy");
    e.ProcessCommand(ccEnd);  // display column 21
    // With 10 columns, column 21 is the last one shown when LeftColumn is 11.
    EXPECT_EQ(e.LeftColumn(), 11);
    e.ProcessCommand(ccHome);
    EXPECT_EQ(e.LeftColumn(), 0);
}

TEST(EditorView, VerticalScrollRangeFitsSixteenBits)
{
    TCustomEditor e;
    e.SetMetrics(8, 16, 200, 16 * 20);
    for (int i = 0; i < 100000; ++i)
        e.AppendParagraph(QByteArray("x"));
    int min = 0, max = 0;
    // With 100000 paragraphs the range is capped at 32767. The thumb's ends still map to the first
    // top line and the last one, LineCount - 20 + 1 for 20 rows (320 / 16).
    e.VertScrollRange(min, max);
    EXPECT_EQ(min, 1);
    EXPECT_LE(max, 32767);
    EXPECT_EQ(e.LineOfThumb(max), e.LineCount() - 20 + 1);
    EXPECT_EQ(e.LineOfThumb(1), 1);
}

TEST(EditorView, PointToTextSnapsToNearestBoundary)
{
    RecordingView view;
    TCustomEditor e(&view);
    e.SetMetrics(8, 16, 15 + 5 + 8 * 10, 16 * 5);
    Load(e, "abcdef\nxy");
    int line = 0, col = 0;
    e.PointToText(15 + 8 * 2 + 3, 20, line, col);  // left half of the third cell
    // Row 2 of 16-pixel rows starts at y 16, so y 20 falls on 'xy'.
    EXPECT_EQ(line, 2);
    EXPECT_EQ(col, 3);  // beyond "xy": clamped to its end
    // The right half of the same cell snaps to the next boundary: column 4 of 'abcdef' on row 1.
    e.PointToText(15 + 8 * 2 + 5, 0, line, col);
    EXPECT_EQ(col, 4);
    view.MouseX = -4;
    // A pointer left of the window gives -1 for both line and column.
    e.GetMousePosition(line, col, true);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(col, -1);
}

TEST(EditorView, WrappedLinesEndAndRight)
{
    TCustomEditor e;
    e.SetWordWrap(true);
    e.SetWrapColumn(10);
    Load(e, "|aaaa bbbb cccc");
    ASSERT_EQ(e.LineCount(), 2);
    e.ProcessCommand(ccEnd);  // the paragraph continues: stop on the last character
    int col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), 1);
    // Column 10 is the blank after 'bbbb', the line's last character.
    EXPECT_EQ(col, 10);
    // Right from there goes to the start of the continuation line, and Left comes back.
    e.ProcessCommand(ccRight);
    EXPECT_EQ(e.GetCaretPosition(col), 2);
    EXPECT_EQ(col, 1);
    e.ProcessCommand(ccLeft);
    EXPECT_EQ(e.GetCaretPosition(col), 1);
    EXPECT_EQ(col, 10);
}

// --- keys ---------------------------------------------------------------------------------------

TEST(EditorKeys, ControllerTranslatesKeys)
{
    // The main controller maps keys to commands: Left moves, a printable key types its text, and
    // Ctrl+Y deletes the line.
    auto controller = CreateMainController();
    TCustomEditor e;
    e.SetController(controller.get());
    Load(e, "ab\nc|d\nef");
    EXPECT_TRUE(e.KeyDown(Qt::Key_Left, Qt::NoModifier, QString()));
    EXPECT_EQ(Show(e), "ab\n|cd\nef");
    EXPECT_TRUE(e.KeyDown(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_EQ(Show(e), "ab\nx|cd\nef");
    EXPECT_TRUE(e.KeyDown(Qt::Key_Y, Qt::ControlModifier, QString()));
    EXPECT_EQ(Show(e), "ab\n|ef");
}

TEST(EditorKeys, BackspaceSuppressesItsCharacter)
{
    TCustomEditor e;  // no controller: keys are not commands
    Load(e, "ab|");
    EXPECT_FALSE(e.KeyDown(Qt::Key_Backspace, Qt::NoModifier, QString()));
    // The character event that follows an unhandled Backspace is dropped.
    e.KeyChar('x');
    EXPECT_EQ(Show(e), "ab|");
    // Any other key down ends that, so the next character is typed.
    e.KeyDown(Qt::Key_A, Qt::NoModifier, QString());
    e.KeyChar('x');
    EXPECT_EQ(Show(e), "abx|");
}

TEST(EditorKeys, EnterWithWantEnter)
{
    TCustomEditor e;
    Load(e, "ab|cd");
    // Enter is taken by default and splits the paragraph even without a controller.
    EXPECT_TRUE(e.KeyDown(Qt::Key_Return, Qt::NoModifier, QString()));
    EXPECT_EQ(Show(e), "ab\n|cd");
    e.SetWantEnter(false);
    // With WantEnter off the key is not handled, and KeyDown returns false.
    EXPECT_FALSE(e.KeyDown(Qt::Key_Return, Qt::NoModifier, QString()));
}

TEST(EditorKeys, FocusSharesInsertModeThroughController)
{
    // One controller for both editors carries insert mode from a's focus out to b's focus in.
    TEditController controller;
    TCustomEditor a, b;
    a.SetController(&controller);
    b.SetController(&controller);
    a.FocusIn();
    // Ins takes a out of insert mode while it has focus.
    a.ProcessCommand(ccIns);
    a.FocusOut();
    b.FocusIn();
    EXPECT_FALSE(b.InsertMode());
}

} // namespace
