/*
 * Holds the editor's state and logic without any widget: caret, selection and scroll position over
 * a paragraph list, with painting, caret placement, scroll bars and the clipboard passed on
 * through the TEditorView interface. Several editors can share one list; they form a ring linked
 * through FPrevEditor and FNextEditor, and each is a listener of the list. Positions exist in two
 * forms: a display line and column, and a paragraph place (TTextPos), converted by lineColToPos
 * and posToLineCol. After each change of the list, ParaListChanged and ParaListRewrapped derive
 * the top line and the caret's line again from the paragraph places kept in FTopAnchor and
 * FCaretPara/FCaretOffset. Caret moves funnel into caretTo, which clamps, updates the selection,
 * scrolls and then places the caret.
 */
#include "engine/editor.h"

#include "engine/ansi.h"
#include "engine/editcmds.h"
#include "engine/editcontroller.h"

#include <algorithm>
#include <cstring>

namespace {

// The cap for GetSelTextLen and the value of ChangedLast that asks for a full repaint.
constexpr int MaxInt = INT_MAX;

// Takes a long long so that sums such as a line plus a delta are clamped before they can overflow
// an int; lo is tested first, so a value below lo gives lo even when hi is smaller.
int clampInt(long long v, int lo, int hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int>(v);
}

// The last top line with which a view of rows rows is still full of text.
int maxTopLine(int lineCount, int rows) { return std::max(1, lineCount - rows + 1); }

} // namespace

// --- construction and the ring ------------------------------------------------------------------

TCustomEditor::TCustomEditor(TEditorView *view)
    : FView(view ? view : &FNullView)
{
    // Each editor starts alone: its own empty list and a ring of one. measure then derives the
    // visible rows and columns from the current metrics.
    newList();
    FFixedFont = QFont(QStringLiteral("Courier New"));
    FFixedFont.setStyleHint(QFont::Monospace);
    FFixedFont.setFixedPitch(true);
    measure();
}

TCustomEditor::~TCustomEditor()
{
    // The controller link goes first, so the controller stops counting this editor before the
    // editor leaves its ring and hands the list on.
    FControllerLink.reset();
    leaveRing();
}

void TCustomEditor::SetView(TEditorView *view)
{
    // A null view is replaced by the internal null view, so View() always has an object to call.
    FView = view ? view : &FNullView;
}

void TCustomEditor::newList()
{
    // No word wrap and an 8192-byte undo buffer by default.
    newList(false, 8192);
}

void TCustomEditor::newList(bool wordWrap, int undoSize)
{
    // The new list reports its changes to this editor through the listener calls, and the ring
    // shrinks back to this editor alone; the long-operation handler is carried over from the
    // editor.
    FParagraphs = std::make_shared<TParaList>(this, wordWrap, undoSize);
    FParagraphs->AddListener(this);
    FParagraphs->OnLongOperation = FOnLongOperation;
    FPrevEditor = FNextEditor = this;
}

void TCustomEditor::leaveRing()
{
    // An editor without a list is in no ring, so a second call does nothing.
    if (!FParagraphs)
        return;
    FParagraphs->RemoveListener(this);
    // When the owner leaves, ownership passes to the next editor in the ring, or to nobody when
    // this was the last one.
    if (FParagraphs->Owner() == this)
        FParagraphs->SetOwner(FNextEditor != this ? FNextEditor : nullptr);
    // Unlinks this editor from the doubly linked ring and makes it a ring of one again.
    FPrevEditor->FNextEditor = FNextEditor;
    FNextEditor->FPrevEditor = FPrevEditor;
    FPrevEditor = FNextEditor = this;
    FParagraphs.reset();  // the last editor of a ring frees the list with it
}

void TCustomEditor::joinRing(TCustomEditor &other)
{
    // Shares the other editor's list; both now receive every change made through either of them.
    FParagraphs = other.FParagraphs;
    FParagraphs->AddListener(this);
    // Link in just before the list's owner.
    auto *owner = dynamic_cast<TCustomEditor *>(FParagraphs->Owner());
    // If the owner is not a TCustomEditor, the new editor is linked in just before the one it was
    // attached to.
    TCustomEditor &next = owner ? *owner : other;
    FNextEditor = &next;
    FPrevEditor = next.FPrevEditor;
    FPrevEditor->FNextEditor = this;
    next.FPrevEditor = this;
}

void TCustomEditor::Attach(TCustomEditor &other)
{
    // Attaching to itself or to an editor already sharing the list does nothing, so an editor is
    // never linked into a ring twice.
    if (&other == this || other.FParagraphs == FParagraphs)
        return;
    leaveRing();
    joinRing(other);
    // Positions of the old text mean nothing in the new one, so caret, selection and scrolling
    // restart at the beginning.
    FCaretLine = FCaretCol = FCaretPara = 1;
    FCaretOffset = 0;
    FSelStart = FSelEnd = TTextPos{};
    FTopLine = 1;
    FTopAnchor = TTextPos{};
    FLeftColumn = 0;
    measure();
    View().InvalidateAll();
}

void TCustomEditor::DeleteAll(bool repaint)
{
    // The settings live in the list, so they are read before leaving the ring and written into the
    // fresh list. Other editors of the ring keep the old text; only this editor becomes empty.
    const bool wrap = WordWrap();
    const int wrapColumn = WrapColumn();
    const int tabSize = TabSize();
    const int undoSize = UndoBufferSize();
    const int paraLimit = ParaLimit();
    const int byteLimit = ByteLimit();
    const int paraLengthLimit = ParaLengthLimit();
    leaveRing();
    newList(wrap, undoSize);
    FParagraphs->SetWrapColumn(wrapColumn);
    FParagraphs->SetTabSize(tabSize);
    FParagraphs->SetParaLimit(paraLimit);
    FParagraphs->SetByteLimit(byteLimit);
    FParagraphs->SetParaLengthLimit(paraLengthLimit);
    FCaretLine = FCaretCol = FCaretPara = 1;
    FCaretOffset = 0;
    FSelStart = FSelEnd = TTextPos{};
    FSelCaretEnd = true;
    // Taken before the reset, so OnTopLineChanged fires only when the view had actually moved.
    const bool topChanged = FTopLine != 1;
    FTopLine = 1;
    FTopAnchor = TTextPos{};
    FLeftColumn = 0;
    View().ScrollBarsChanged();
    if (repaint)
        View().InvalidateAll();
    if (topChanged)
        DoOnTopLineChanged(1);
    placeCaret();
}

// --- properties ---------------------------------------------------------------------------------

int TCustomEditor::ByteLimit() const { return FParagraphs->ByteLimit(); }

void TCustomEditor::SetByteLimit(int v)
{
    // Negative limits are ignored.
    if (v >= 0)
        FParagraphs->SetByteLimit(v);
}

void TCustomEditor::SetBorderStyle(TBorderStyle v)
{
    // Only a real change restyles the view.
    if (v != FBorderStyle) {
        FBorderStyle = v;
        View().StyleChanged();
    }
}

void TCustomEditor::SetCaretIns(const TEditCaret &v)
{
    // The view is told even when the shape is unchanged.
    FCaretIns = v;
    View().StyleChanged();
}

void TCustomEditor::SetCaretOvr(const TEditCaret &v)
{
    FCaretOvr = v;
    View().StyleChanged();
}

void TCustomEditor::SetColor(const QColor &v)
{
    FColor = v;
    View().InvalidateAll();
}

void TCustomEditor::SetFixedFont(const QFont &v)
{
    FFixedFont = v;
    View().StyleChanged();  // the view re-measures and hands the new metrics back
}

void TCustomEditor::SetHideSelection(bool v)
{
    if (v != FHideSelection) {
        FHideSelection = v;
        // Hiding or showing an empty selection changes nothing on screen, so a repaint is needed
        // only when there is one.
        if (HasSelection())
            View().InvalidateAll();
    }
}

void TCustomEditor::SetHighlightColors(const THighlightColors &v)
{
    FHighlightColors = v;
    View().InvalidateAll();
}

void TCustomEditor::SetInsertMode(bool v)
{
    if (v != FInsertMode) {
        FInsertMode = v;
        View().StyleChanged();  // caret shape
    }
}

void TCustomEditor::SetLeftMargin(int v)
{
    // Negative or unchanged margins are ignored; measure then recounts the visible columns.
    if (v >= 0 && v != FLeftMargin) {
        FLeftMargin = v;
        measure();
    }
}

void TCustomEditor::SetRightMargin(int v)
{
    if (v >= 0 && v != FRightMargin) {
        FRightMargin = v;
        measure();
    }
}

void TCustomEditor::SetMargin(int v)
{
    // Both margins get the same value, each passing the same checks.
    SetLeftMargin(v);
    SetRightMargin(v);
}

int TCustomEditor::ParaLengthLimit() const { return FParagraphs->ParaLengthLimit(); }

void TCustomEditor::SetParaLengthLimit(int v)
{
    // Accepted only from 1 to MaxParaLength.
    if (v >= 1 && v <= MaxParaLength)
        FParagraphs->SetParaLengthLimit(v);
}

int TCustomEditor::ParaLimit() const { return FParagraphs->ParaLimit(); }

void TCustomEditor::SetParaLimit(int v)
{
    // Zero or negative limits are ignored.
    if (v > 0)
        FParagraphs->SetParaLimit(v);
}

void TCustomEditor::SetScrollBars(TScrollStyle v)
{
    // With no scroll bars there is nothing to keep shown, so ScrollBarsAlways is turned off with
    // them.
    if (v == FScrollBars)
        return;
    FScrollBars = v;
    if (v == ssNone)
        FScrollBarsAlways = false;
    View().StyleChanged();
}

void TCustomEditor::SetScrollBarsAlways(bool v)
{
    // ScrollBarsAlways cannot be turned on while there are no scroll bars.
    if (v && FScrollBars == ssNone)
        return;
    if (v != FScrollBarsAlways) {
        FScrollBarsAlways = v;
        View().ScrollBarsChanged();
    }
}

void TCustomEditor::SetScrollPastEnd(bool v)
{
    // Scrolling past the end and word wrap exclude each other: turning this on turns wrap off, and
    // SetWordWrap(true) turns this off again.
    FScrollPastEnd = v;
    if (v)
        SetWordWrap(false);
}

void TCustomEditor::SetShowBookmarks(bool v)
{
    if (v != FShowBookmarks) {
        FShowBookmarks = v;
        View().InvalidateAll();
    }
}

int TCustomEditor::TabSize() const { return FParagraphs->TabSize(); }

void TCustomEditor::SetTabSize(int v)
{
    // The lock is held while the list takes the new tab size; sizes outside 1 to 255 are ignored.
    const auto guard = LockText();
    if (v >= 1 && v <= 255)
        FParagraphs->SetTabSize(v);
}

int TCustomEditor::UndoBufferSize() const { return FParagraphs->UndoBuffer().Size(); }

void TCustomEditor::SetUndoBufferSize(int v)
{
    // Sizes outside 0 to 65535 are ignored.
    if (v >= 0 && v <= 65535)
        FParagraphs->SetUndoBufferSize(v);
}

bool TCustomEditor::WordWrap() const { return FParagraphs->WordWrap(); }

void TCustomEditor::SetWordWrap(bool v)
{
    const auto guard = LockText();
    // Wrapping forces WrapAtLeft on and ScrollPastEnd off.
    if (v) {
        FWrapAtLeft = true;
        FScrollPastEnd = false;
    }
    FParagraphs->SetWordWrap(v);
    // With WrapToWindow the wrap column is two less than the visible columns, e.g. 80 visible
    // columns wrap at 78; with 2 columns or fewer the column is left as it is.
    if (v && FWrapToWindow && FVisibleCols > 2)
        SetWrapColumn(FVisibleCols - 2);
}

void TCustomEditor::SetWrapAtLeft(bool v)
{
    // WrapAtLeft cannot be turned off while word wrap is on.
    FWrapAtLeft = v || WordWrap();
}

int TCustomEditor::WrapColumn() const { return FParagraphs->WrapColumn(); }

void TCustomEditor::SetWrapColumn(int v)
{
    const auto guard = LockText();
    // Zero or negative columns are ignored.
    if (v > 0)
        FParagraphs->SetWrapColumn(v);
}

void TCustomEditor::SetWrapToWindow(bool v)
{
    const auto guard = LockText();
    // Turning it on applies the window width at once when wrap is on; turning it off keeps the
    // current wrap column.
    FWrapToWindow = v;
    if (v && WordWrap() && FVisibleCols > 2)
        SetWrapColumn(FVisibleCols - 2);
}

void TCustomEditor::SetOnLongOperation(std::function<void(bool busy)> handler)
{
    // A copy, not a call back into this editor: the list may outlive it in a ring.
    FOnLongOperation = std::move(handler);
    FParagraphs->OnLongOperation = FOnLongOperation;
}

void TCustomEditor::SetController(TEditController *controller)
{
    // The old link is dropped first, so the editor is registered with at most one controller. The
    // callback ignores mode changes; the editor takes the controller's mode in FocusIn and gives
    // its own back in FocusOut.
    FControllerLink.reset();
    FController = controller;
    if (controller)
        FControllerLink = std::make_unique<TControllerLink>(controller->Attach([](bool) {}));
}

// --- list access --------------------------------------------------------------------------------

std::string_view TCustomEditor::paraView(int para) const
{
    // A paragraph that does not exist reads as empty.
    const TParaNode *node = FParagraphs->FindPara(para);
    if (!node)
        return {};
    return {node->Text(), static_cast<std::size_t>(node->Length())};
}

std::string_view TCustomEditor::lineView(int line) const
{
    const char *text = nullptr;
    int length = 0;
    // A line that cannot be found, or one without text, reads as empty; the view points into the
    // list's storage.
    if (!FParagraphs->FindLine(line, text, length) || !text)
        return {};
    return {text, static_cast<std::size_t>(length)};
}

int TCustomEditor::lineToPara(int line, int &offset) const
{
    return FParagraphs->LineToPara(line, offset);
}

TTextPos TCustomEditor::lineColToPos(int line, int col) const
{
    int offset = 0;
    // lineToPara gives the paragraph and the offset of the line's start in it, e.g. a wrapped line
    // starting 40 bytes into paragraph 2, with column 5, gives {2, 45}.
    const int para = lineToPara(line, offset);
    return {para, offset + col};
}

void TCustomEditor::posToLineCol(TTextPos pos, int &line, int &col) const
{
    // The paragraph is clamped into the list and the place to at least 1; the column comes back as
    // at least 1.
    const int para = clampInt(pos.Para, 1, ParaCount());
    line = FParagraphs->ParaToLine(para, std::max(1, pos.Pos), col);
    col = std::max(1, col);
}

int TCustomEditor::displayColumn(int line, int col) const
{
    const std::string_view s = lineView(line);
    // Display columns count tabs as their expanded width at the list's tab size.
    return ColumnOfPosition(s.data(), int(s.size()), col, TabSize());
}

int TCustomEditor::columnOfDisplay(int line, int displayCol) const
{
    const std::string_view s = lineView(line);
    // The reverse of displayColumn: the text column that shows at a given display column.
    return PositionOfColumn(s.data(), int(s.size()), displayCol, TabSize());
}

int TCustomEditor::maxColumn(int line) const
{
    const std::string_view s = lineView(line);
    const int len = int(s.size());
    // Without scrolling past the end the caret stops just after the last character.
    if (!FScrollPastEnd)
        return len + 1;
    // Past the end each position is one column; never beyond display column ParaLengthLimit.
    const int limit = ParaLengthLimit();
    const int width = DisplayWidth(s.data(), len, TabSize());
    // Past the end each further position adds one display column, so the last allowed position is
    // the one at display column ParaLengthLimit. E.g. "abc" with a limit of 255 gives min(256,
    // 255) = 255.
    return std::max(len + 1, std::min(limit + 1, limit - width + len));
}

bool TCustomEditor::lineEndsPara(int line) const
{
    int offset = 0;
    const int para = lineToPara(line, offset);
    // A line ends its paragraph when its start offset plus its length reaches the paragraph's
    // length.
    return offset + LineLength(line) >= int(paraView(para).size());
}

// --- view arithmetic ----------------------------------------------------------------------------

void TCustomEditor::SetMetrics(int charWidth, int lineHeight, int clientWidth, int clientHeight)
{
    const auto guard = LockText();  // with WrapToWindow a new width re-wraps the text
    // Kept at least 1 because measure divides by both.
    FCharWidth = std::max(1, charWidth);
    FLineHeight = std::max(1, lineHeight);
    FClientWidth = clientWidth;
    FClientHeight = clientHeight;
    measure();
}

void TCustomEditor::measure()
{
    // E.g. a client width of 660 with margins 10 and 10 and 8-pixel characters gives 80 columns;
    // both counts are at least 1.
    const int cols = std::max(1, (FClientWidth - FLeftMargin - FRightMargin) / FCharWidth);
    const int rows = std::max(1, FClientHeight / FLineHeight);
    if (cols != FVisibleCols || rows != FVisibleRows) {
        FVisibleCols = cols;
        FVisibleRows = rows;
        // Scroll bars are updated only when a count changes, but the text is repainted each time.
        View().ScrollBarsChanged();
    }
    View().InvalidateAll();
    // With WrapToWindow a new width re-wraps the text at the new column.
    if (FWrapToWindow && WordWrap() && FVisibleCols > 2)
        SetWrapColumn(FVisibleCols - 2);
}

int TCustomEditor::VisibleLines()
{
    // Measures again first, so the count follows the latest metrics and margins.
    measure();
    return FVisibleRows;
}

int TCustomEditor::VisibleColumns()
{
    measure();
    return FVisibleCols;
}

int TCustomEditor::MaxLeftColumn() const
{
    // The wrap column when wrapping, the paragraph length limit otherwise, and never more than
    // 512.
    int m = WordWrap() ? WrapColumn() : ParaLengthLimit();
    m = std::min(m, 512);
    if (FScrollBarsAlways)
        m = std::max(m, 1);
    return m;
}

int TCustomEditor::ScrollScale() const
{
    const int n = LineCount() - FVisibleRows + 1;
    // Keeps scroll positions within 16 bits. E.g. 100000 lines and 50 rows give n = 99951, 99951
    // >> 15 = 3, so a scale of 6.
    return n <= 32767 ? 1 : (n >> 15) * 2;
}

void TCustomEditor::VertScrollRange(int &min, int &max) const
{
    // Without a vertical bar the range is empty.
    if (FScrollBars == ssNone || FScrollBars == ssHorizontal) {
        min = max = 0;
        return;
    }
    const int n = LineCount() - FVisibleRows + 1;
    min = 1;
    // With the scale of 6 above the range ends at 99951 / 6 = 16658; ScrollBarsAlways keeps it at
    // 2 or more.
    max = n <= 1 ? 1 : n / ScrollScale();
    if (FScrollBarsAlways)
        max = std::max(max, 2);
}

// The thumb sits at the top line divided by the scale.
int TCustomEditor::VertScrollPos() const { return FTopLine / ScrollScale(); }

void TCustomEditor::HorzScrollRange(int &min, int &max) const
{
    min = max = 0;
    if (FScrollBars == ssNone || FScrollBars == ssVertical)
        return;
    const int m = MaxLeftColumn();
    // No range while every column fits, unless the bars are always shown.
    if (m <= FVisibleCols && !FScrollBarsAlways)
        return;
    max = m;
}

int TCustomEditor::LineOfThumb(int thumb) const
{
    int min = 0, max = 0;
    VertScrollRange(min, max);
    // The thumb's ends map to the first and last top lines exactly, so rounding by the scale
    // cannot leave the end of the text out of reach.
    if (thumb <= 1)
        return 1;
    if (thumb >= max)
        return maxTopLine(LineCount(), FVisibleRows);
    return thumb * ScrollScale();
}

void TCustomEditor::PointToText(int x, int y, int &line, int &column) const
{
    const auto guard = LockText();
    long long l;
    // A point above the view gives the line above the top, and one below it the line after the
    // last full row, so dragging outside moves on by one line.
    if (y < 0)
        l = FTopLine - 1;
    else if (y >= FVisibleRows * FLineHeight)
        l = FTopLine + FVisibleRows;  // a partly shown bottom row counts as below
    else
        l = y / FLineHeight + FTopLine;
    line = clampInt(l, 1, LineCount());
    int displayCol;
    if (x >= FLeftMargin + FVisibleCols * FCharWidth)
        displayCol = FLeftColumn + FVisibleCols;  // right margin: the last visible column
    else
        displayCol = (x + FCharWidth / 2 - FLeftMargin) / FCharWidth + FLeftColumn + 1;
    displayCol = std::max(1, displayCol);
    // The display column becomes a text column, clamped to one past the line's end unless
    // scrolling past the end is on.
    column = columnOfDisplay(line, displayCol);
    if (!FScrollPastEnd)
        column = std::min(column, LineLength(line) + 1);
    column = std::max(1, column);
}

bool TCustomEditor::CaretInView() const
{
    const auto guard = LockText();
    // In view only when both the row and the display column are inside the visible area.
    if (FCaretLine < FTopLine || FCaretLine >= FTopLine + FVisibleRows)
        return false;
    const int dc = CaretDisplayColumn();
    return dc > FLeftColumn && dc <= FLeftColumn + FVisibleCols;
}

int TCustomEditor::CaretDisplayColumn() const
{
    const auto guard = LockText();
    // A caret line outside the text, as left by an edit before it is placed again, gives the
    // stored column as it is.
    if (FCaretLine < 1 || FCaretLine > LineCount())
        return FCaretCol;
    return displayColumn(FCaretLine, FCaretCol);
}

void TCustomEditor::updateTopAnchor()
{
    // The top line is remembered as the paragraph place where it starts, so that it can be found
    // again after edits and re-wrapping.
    FTopAnchor = lineColToPos(FTopLine, 1);
}

void TCustomEditor::topFromAnchor()
{
    // The top line is found from the anchor, and the anchor is then set from the line so that it
    // points at that line's start.
    int line = 1, col = 1;
    posToLineCol(FTopAnchor, line, col);
    FTopLine = clampInt(line, 1, LineCount());
    updateTopAnchor();
}

void TCustomEditor::scrollTo(int topLine, int leftColumn)
{
    // Clamps to the text and to a non-negative left column; nothing happens when neither moves.
    topLine = clampInt(topLine, 1, std::max(1, LineCount()));
    leftColumn = std::max(0, leftColumn);
    const int dl = topLine - FTopLine;
    const int dc = leftColumn - FLeftColumn;
    if (dl == 0 && dc == 0)
        return;
    FTopLine = topLine;
    FLeftColumn = leftColumn;
    updateTopAnchor();
    View().ScrollBarsChanged();
    // The view gets the deltas, not the new place, and OnTopLineChanged fires only for a vertical
    // move.
    View().ScrollText(dc, dl);
    if (dl != 0)
        DoOnTopLineChanged(FTopLine);
}

void TCustomEditor::ScrollView(int columnDelta, int lineDelta)
{
    const auto guard = LockText();
    // The top is kept at or below maxTopLine, so the view stays full, e.g. 100 lines and 20 rows
    // allow a top line of at most 81.
    const int maxTop = maxTopLine(LineCount(), FVisibleRows);
    const int top = clampInt(static_cast<long long>(FTopLine) + lineDelta, 1, maxTop);
    const int left = std::max(0, FLeftColumn + columnDelta);
    scrollTo(top, left);
    placeCaret();
}

void TCustomEditor::SetTopLine(int line)
{
    const auto guard = LockText();
    if (line < 1 || line > LineCount())
        throw EInvalidLineOrPara();
    // Throws for a line outside the text; the line may still end up lower in the view because
    // ScrollView clamps the top.
    ScrollView(0, line - FTopLine);
}

void TCustomEditor::placeCaret()
{
    const int dc = CaretDisplayColumn();
    if (CaretInView()) {
        // A thin vertical-line caret, 4 pixels or less, is drawn one pixel to the left so that it
        // sits in the gap between characters.
        int x = (dc - FLeftColumn - 1) * FCharWidth + FLeftMargin;
        const TEditCaret &shape = FInsertMode ? FCaretIns : FCaretOvr;
        if (shape.Shape == TEditCaret::csVertLine && shape.Width <= 4)
            --x;
        View().PlaceCaret(x, (FCaretLine - FTopLine) * FLineHeight, true);
    } else {
        // A caret outside the view is moved far away and hidden.
        View().PlaceCaret(32767, 32767, false);
    }
    // OnShowStatus fires only when the view does not take the status itself.
    if (!View().PostStatus(FCaretLine, dc))
        DoOnShowStatus(FCaretLine, dc);
}

void TCustomEditor::scrollCaretIntoView(bool keepRow, bool wasInView, int oldRow, bool movedDown)
{
    if (CaretInView()) {
        placeCaret();
        return;
    }
    int top = FTopLine;
    // When the caret's line is off screen: keepRow, with a caret that was in view, keeps it on its
    // old row; otherwise the view scrolls the least that shows it. The top is then clamped to
    // maxTopLine and never below the caret's line.
    if (FCaretLine < FTopLine || FCaretLine >= FTopLine + FVisibleRows) {
        if (keepRow && wasInView)
            top = FCaretLine - oldRow;
        else if (FCaretLine < FTopLine)
            top = FCaretLine;
        else
            top = FCaretLine - FVisibleRows + 1;
        top = clampInt(top, 1, maxTopLine(LineCount(), FVisibleRows));
        top = std::min(top, FCaretLine);
    }
    int left = FLeftColumn;
    const int dc = CaretDisplayColumn();
    // A caret left of the view sets the left column one before it, e.g. display column 30 gives 29
    // and columns 1 or 2 give 0; a caret right of it goes to the last visible column, e.g. column
    // 100 with 80 columns gives 20.
    if (dc <= FLeftColumn)
        left = dc <= 2 ? 0 : dc - 1;
    else if (dc > FLeftColumn + FVisibleCols)
        left = dc - FVisibleCols;
    // Moving down onto another line goes back to the left edge rather than chasing the caret
    // sideways, as long as the caret is then still in view.
    if (movedDown && left != FLeftColumn && dc <= FVisibleCols)
        left = 0;
    scrollTo(top, left);
    placeCaret();
}

// --- caret movement -----------------------------------------------------------------------------

void TCustomEditor::setCaretLineCol(int line, int col)
{
    // FCaretOffset receives where the line starts in its paragraph; the caret's paragraph place is
    // FCaretOffset + FCaretCol.
    FCaretLine = line;
    FCaretCol = col;
    FCaretPara = lineToPara(line, FCaretOffset);
}

void TCustomEditor::caretToText()
{
    // The caret keeps its paragraph place; its display line and column are derived again from
    // the text as it is now.
    TTextPos caret = CaretPos();
    caret.Para = clampInt(caret.Para, 1, ParaCount());
    int line = 1, col = 1;
    posToLineCol(caret, line, col);
    // The column is clamped to the line's maximum, so a caret left past the end of shortened text
    // stays on the line.
    setCaretLineCol(line, std::min(col, maxColumn(line)));
}

void TCustomEditor::moveCaret(int colDelta, int lineDelta, bool exact, bool extend, bool keepRow)
{
    const int lines = LineCount();
    // A caret line beyond the text, left by an edit, is derived again before moving from it.
    if (FCaretLine > lines)
        caretToText();
    // A relative move down on the last line does nothing, instead of clamping the caret elsewhere.
    if (!exact && lineDelta > 0 && FCaretLine >= lines)
        return;
    const int newLine = clampInt(static_cast<long long>(FCaretLine) + lineDelta, 1, lines);
    int col = FCaretCol;
    // A relative move to another line keeps the display column, so the caret stays above the same
    // screen column across tabs.
    if (newLine != FCaretLine && !exact)
        col = columnOfDisplay(newLine, displayColumn(FCaretLine, FCaretCol));
    // The sum is made in long long and clamped in caretTo.
    caretTo(newLine, static_cast<long long>(col) + colDelta, extend, keepRow);
}

void TCustomEditor::gotoLineCol(int line, int col, bool extend)
{
    // An absolute place: no part of it is taken relative to the caret.
    if (FCaretLine > LineCount())
        caretToText();
    // Only the line is clamped here; caretTo clamps the column to the line's maximum.
    caretTo(clampInt(line, 1, LineCount()), col, extend, false);
}

void TCustomEditor::caretTo(int line, long long col, bool extend, bool keepRow)
{
    // Whether the caret was in view and on which row are taken before the move, for keepRow in
    // scrollCaretIntoView.
    const bool wasInView = CaretInView();
    const int oldRow = FCaretLine - FTopLine;
    const int newCol = clampInt(col, 1, maxColumn(line));
    const TTextPos old = CaretPos();
    const bool movedDown = line > FCaretLine;
    setCaretLineCol(line, newCol);
    // Extending grows the selection from its anchor; any other move leaves an empty selection at
    // the caret.
    if (extend)
        extendSelectionTo(old);
    else
        collapseToCaret();
    scrollCaretIntoView(keepRow, wasInView, oldRow, movedDown);
}

void TCustomEditor::MoveCaretToPos(TTextPos pos, bool extend)
{
    const auto guard = LockText();
    int line = 1, col = 1;
    // The paragraph place is turned into a display line and column and then set as an absolute
    // place.
    posToLineCol(pos, line, col);
    gotoLineCol(line, col, extend);
}

void TCustomEditor::extendSelectionTo(TTextPos oldCaret)
{
    const TTextPos caret = CaretPos();
    TTextPos anchor;
    // The anchor is the old caret when nothing is selected, else the end of the selection the
    // caret is not on.
    if (!HasSelection())
        anchor = oldCaret;
    else
        anchor = FSelCaretEnd ? FSelStart : FSelEnd;
    // Where the caret was; the lines between it and the new caret are repainted.
    const TTextPos oldEnd = HasSelection() ? (FSelCaretEnd ? FSelEnd : FSelStart) : oldCaret;
    // FSelStart is kept before FSelEnd, and FSelCaretEnd records which of the two the caret is on.
    if (caret < anchor) {
        FSelStart = caret;
        FSelEnd = anchor;
        FSelCaretEnd = false;
    } else {
        FSelStart = anchor;
        FSelEnd = caret;
        FSelCaretEnd = true;
    }
    int l1 = 1, l2 = 1, c = 1;
    posToLineCol(oldEnd, l1, c);
    View().InvalidateLines(std::min(l1, FCaretLine), std::max(l1, FCaretLine));
    (void)l2;
}

void TCustomEditor::collapseToCaret()
{
    // The old selection is repainted before it is dropped.
    if (HasSelection()) {
        int l1 = 1, l2 = 1, c = 1;
        posToLineCol(FSelStart, l1, c);
        posToLineCol(FSelEnd, l2, c);
        View().InvalidateLines(l1, l2);
    }
    FSelStart = FSelEnd = CaretPos();
    FSelCaretEnd = true;
}

// --- positions and selection --------------------------------------------------------------------

int TCustomEditor::GetCaretPosition(int &column) const
{
    // The display line and column, without a lock or checks.
    column = FCaretCol;
    return FCaretLine;
}

void TCustomEditor::SetCaretPosition(int line, int column)
{
    const auto guard = LockText();
    // Only the line and a column of at least 1 are checked; a column past the line's end is
    // clamped by caretTo.
    if (line < 1 || line > LineCount() || column < 1)
        throw EInvalidLineOrPara();
    gotoLineCol(line, column, false);
}

bool TCustomEditor::GetSelection(int &startLine, int &startCol, int &endLine, int &endCol) const
{
    const auto guard = LockText();
    if (!HasSelection())
        return false;
    posToLineCol(FSelStart, startLine, startCol);
    posToLineCol(FSelEnd, endLine, endCol);
    return true;
}

void TCustomEditor::SetSelection(int startLine, int startCol, bool caretAtEnd, int endCol, int endLine)
{
    const auto guard = LockText();
    // An empty text leaves nothing to select.
    if (TextLength() == 0 && ParaCount() <= 1)
        return;
    const int lines = LineCount();
    startLine = clampInt(startLine, 1, lines);
    endLine = clampInt(endLine, 1, lines);
    // Columns are clamped to one past the end of their line.
    startCol = clampInt(startCol, 1, LineLength(startLine) + 1);
    endCol = clampInt(endCol, 1, LineLength(endLine) + 1);
    TTextPos a = lineColToPos(startLine, startCol);
    TTextPos b = lineColToPos(endLine, endCol);
    // The ends are put in order; caretAtEnd picks which end the caret finishes on. The first
    // gotoLineCol drops the selection at one end, the second extends it to the other.
    if (b < a) {
        std::swap(a, b);
        std::swap(startLine, endLine);
        std::swap(startCol, endCol);
    }
    collapseToCaret();
    if (caretAtEnd) {
        gotoLineCol(startLine, startCol, false);
        gotoLineCol(endLine, endCol, true);
    } else {
        gotoLineCol(endLine, endCol, false);
        gotoLineCol(startLine, startCol, true);
    }
}

void TCustomEditor::SelectAll(bool caretAtEnd)
{
    const auto guard = LockText();
    const int last = LineCount();
    // From the first line's start to just past the last line's last character.
    SetSelection(1, 1, caretAtEnd, LineLength(last) + 1, last);
}

void TCustomEditor::CollapseSelection(bool toEnd)
{
    const auto guard = LockText();
    // The caret moves to one end and the selection collapses there.
    const TTextPos target = toEnd ? FSelEnd : FSelStart;
    MoveCaretToPos(target, false);
}

int TCustomEditor::GetSelTextLen() const
{
    const auto guard = LockText();
    if (!HasSelection())
        return 0;
    // Within one paragraph the length is the difference of the places, e.g. 3 to 8 gives 5.
    if (FSelStart.Para == FSelEnd.Para) {
        const int len = int(paraView(FSelStart.Para).size());
        const int from = std::min(FSelStart.Pos, len + 1);
        const int to = std::min(FSelEnd.Pos, len + 1);
        return std::max(0, to - from);
    }
    long long total = 0;
    for (int p = FSelStart.Para; p <= FSelEnd.Para; ++p) {
        const int len = int(paraView(p).size());
        const int from = p == FSelStart.Para ? std::min(FSelStart.Pos, len + 1) : 1;
        const int to = p == FSelEnd.Para ? std::min(FSelEnd.Pos, len + 1) : len + 1;
        // Each paragraph counts 2 more for its CR LF, the last one too, as GetSelTextBuf writes
        // them; e.g. from place 3 of a 10-byte paragraph to place 4 of the next gives (11 - 3) + 2
        // + (4 - 1) + 2 = 15.
        total += (to - from) + 2;
    }
    // Capped at MaxInt.
    return static_cast<int>(std::min<long long>(total, MaxInt));
}

int TCustomEditor::GetSelTextBuf(char *buffer, int size) const
{
    const auto guard = LockText();
    if (!buffer || size <= 0)
        return 0;
    int n = 0;
    // Copies only what fits while one byte stays free for the terminating zero.
    auto put = [&](const char *s, int count) {
        const int room = size - 1 - n;
        const int take = std::max(0, std::min(count, room));
        std::memcpy(buffer + n, s, static_cast<std::size_t>(take));
        n += take;
    };
    if (HasSelection()) {
        const bool multi = FSelStart.Para != FSelEnd.Para;
        for (int p = FSelStart.Para; p <= FSelEnd.Para && n < size - 1; ++p) {
            const std::string_view s = paraView(p);
            const int len = int(s.size());
            const int from = p == FSelStart.Para ? std::min(FSelStart.Pos, len + 1) : 1;
            const int to = p == FSelEnd.Para ? std::min(FSelEnd.Pos, len + 1) : len + 1;
            put(s.data() + from - 1, to - from);
            // CR LF follows every paragraph, the last included, but only when the selection spans
            // paragraphs.
            if (multi)
                put("\r\n", 2);
        }
    }
    // The text is always zero-terminated; the count excludes the zero.
    buffer[n] = 0;
    return n;
}

QByteArray TCustomEditor::GetSelText() const
{
    const auto guard = LockText();
    const int len = GetSelTextLen();
    // One extra byte for the zero, then cut to the bytes actually written.
    QByteArray out(len + 1, '\0');
    out.resize(GetSelTextBuf(out.data(), len + 1));
    return out;
}

int TCustomEditor::GetTextBuf(char *buffer, int size) const
{
    const auto guard = LockText();
    if (!buffer || size <= 0)
        return 0;
    int n = 0;
    const int room = size - 1;
    const int paras = ParaCount();
    for (int p = 1; p <= paras && n < room; ++p) {
        const std::string_view s = paraView(p);
        const int take = std::min(int(s.size()), room - n);
        std::memcpy(buffer + n, s.data(), static_cast<std::size_t>(take));
        n += take;
        // A CR LF is added only when both bytes still fit.
        if (room - n >= 2) {
            buffer[n++] = '\r';
            buffer[n++] = '\n';
        }
    }
    buffer[n] = 0;
    return std::min(n + 1, size - 1);
}

QByteArray TCustomEditor::GetText() const
{
    const auto guard = LockText();
    QByteArray out;
    const int paras = ParaCount();
    for (int p = 1; p <= paras; ++p) {
        const std::string_view s = paraView(p);
        out.append(s.data(), qsizetype(s.size()));
        // Every paragraph, the last one too, is followed by CR LF.
        out.append("\r\n", 2);
    }
    return out;
}

int TCustomEditor::TextLength() const { return FParagraphs->ByteCount(); }
int TCustomEditor::LineCount() const { return FParagraphs->LineCount(); }
int TCustomEditor::ParaCount() const { return FParagraphs->ParaCount(); }

char *TCustomEditor::GetLine(int line, char *buffer, int size) const
{
    const auto guard = LockText();
    // Throws for a line outside the text.
    if (line < 1 || line > LineCount())
        throw EInvalidLineOrPara();
    const std::string_view s = lineView(line);
    const int take = std::max(0, std::min(int(s.size()), size));
    std::memcpy(buffer, s.data(), static_cast<std::size_t>(take));
    buffer[take] = 0;
    return buffer;
}

QByteArray TCustomEditor::GetLine(int line) const
{
    const auto guard = LockText();
    if (line < 1 || line > LineCount())
        throw EInvalidLineOrPara();
    const std::string_view s = lineView(line);
    return QByteArray(s.data(), qsizetype(s.size()));
}

int TCustomEditor::LineLength(int line) const
{
    const auto guard = LockText();
    if (line < 1 || line > LineCount())
        throw EInvalidLineOrPara();
    return int(lineView(line).size());
}

int TCustomEditor::GetLineExpanded(int line, char *buffer, int size) const
{
    const auto guard = LockText();
    if (line < 1 || line > LineCount())
        throw EInvalidLineOrPara();
    if (!buffer || size <= 0)
        return 0;
    const std::string_view s = lineView(line);
    const int tab = std::max(1, TabSize());
    int n = 0;
    for (char c : s) {
        if (n >= size)
            break;
        // A tab fills with spaces up to the next stop, e.g. tab size 8 at n = 3 writes 5 spaces; a
        // full buffer gets no terminating zero.
        if (c == '\t') {
            const int stop = (n / tab + 1) * tab;
            while (n < stop && n < size)
                buffer[n++] = ' ';
        } else {
            buffer[n++] = c;
        }
    }
    if (n < size)
        buffer[n] = 0;
    return n;
}

const char *TCustomEditor::GetPara(int para, int &length) const
{
    const auto guard = LockText();
    // Throws for a paragraph outside the list; the pointer is into the list's storage.
    if (para < 1 || para > ParaCount())
        throw EInvalidLineOrPara();
    const std::string_view s = paraView(para);
    length = int(s.size());
    return s.data();
}

std::string TCustomEditor::GetWordAtCaret() const
{
    const auto guard = LockText();
    const std::string_view s = paraView(FCaretPara);
    // The caret's paragraph place; a caret past the end or on a delimiter has no word.
    const int pos = FCaretOffset + FCaretCol;
    if (pos > int(s.size()) || IsWordDelimiter(s[pos - 1]))
        return {};
    const TWordBounds word = WordAround(s, pos);
    // WordAround gives the word's 1-based bounds, From included and To excluded.
    return std::string(s.substr(word.From - 1, word.To - word.From));
}

void TCustomEditor::GetMousePosition(int &line, int &column, bool insideOnly) const
{
    const auto guard = LockText();
    int x = 0, y = 0;
    const bool known = View().MousePosition(x, y);
    // With insideOnly a point outside the client area, or an unknown one, gives -1 for both;
    // otherwise PointToText clamps it into the text.
    const bool inside = known && x >= 0 && y >= 0 && x < FClientWidth && y < FClientHeight;
    if (insideOnly && !inside) {
        line = column = -1;
        return;
    }
    PointToText(x, y, line, column);
}

// --- the text -----------------------------------------------------------------------------------

bool TCustomEditor::GetModified() const { return FParagraphs->Modified(); }

void TCustomEditor::SetModified(bool v)
{
    // The flag belongs to the shared list, so every editor of the ring is repainted.
    if (v == FParagraphs->Modified())
        return;
    FParagraphs->SetModified(v);  // clearing it also marks the undo records (see TParaList)
    TCustomEditor *e = this;
    do {
        e->View().InvalidateAll();
        e = e->FNextEditor;
    } while (e != this);
}

// Read-only editors can neither undo nor redo.
bool TCustomEditor::CanUndo() const { return !ReadOnly() && FParagraphs->CanUndo(); }
bool TCustomEditor::CanRedo() const { return !ReadOnly() && FParagraphs->CanRedo(); }

void TCustomEditor::Undo()
{
    const auto guard = LockText();
    if (!CanUndo()) {
        View().Beep();
        return;
    }
    int para = 1, pos = 1;
    // The list reports where the undone group was, and the caret goes there.
    FParagraphs->UndoGroup(this, para, pos);
    View().InvalidateAll();
    View().ScrollBarsChanged();
    MoveCaretToPos({para, pos});
}

void TCustomEditor::Redo()
{
    const auto guard = LockText();
    if (!CanRedo()) {
        View().Beep();
        return;
    }
    int para = 1, pos = 1;
    FParagraphs->RedoGroup(this, para, pos);
    View().InvalidateAll();
    MoveCaretToPos({para, pos});
}

int TCustomEditor::InsertText(const QByteArray &text)
{
    const auto guard = LockText();
    // Goes through TEditCommands with this editor's caret and selection; the result is the list's
    // error code.
    return TEditCommands(*this).InsertText(text);
}

void TCustomEditor::InsertTextUnlessReadOnly(const QByteArray &text)
{
    if (!ReadOnly())
        InsertText(text);
}

bool TCustomEditor::ProcessCommand(int command, char ch)
{
    const auto guard = LockText();
    // True when the command was handled.
    return TEditCommands(*this).Process(command, ch);
}

void TCustomEditor::CopyToClipboard()
{
    const auto guard = LockText();
    if (!HasSelection())
        return;
    // Pieces joined by CR LF, none after the last (unlike GetSelTextBuf).
    QByteArray text;
    for (int p = FSelStart.Para; p <= FSelEnd.Para; ++p) {
        const std::string_view s = paraView(p);
        const int len = int(s.size());
        const int from = p == FSelStart.Para ? std::min(FSelStart.Pos, len + 1) : 1;
        const int to = p == FSelEnd.Para ? std::min(FSelEnd.Pos, len + 1) : len + 1;
        text.append(s.data() + from - 1, to - from);
        if (p != FSelEnd.Para)
            text.append("\r\n", 2);
    }
    // A failure to set the clipboard is reported as ecNoMemory, which throws when there is no
    // OnError handler.
    if (!View().SetClipboardText(text))
        DoOnError(ecNoMemory);
}

void TCustomEditor::CutToClipboard()
{
    const auto guard = LockText();
    if (!HasSelection() || ReadOnly())
        return;
    // Copies, deletes the selection, then ScrollView(0, 0) clamps the top line to the shorter text
    // and places the caret.
    CopyToClipboard();
    TEditCommands(*this).DeleteSelection();
    View().ScrollBarsChanged();
    ScrollView(0, 0);
}

void TCustomEditor::PasteFromClipboard()
{
    const auto guard = LockText();
    if (ReadOnly())
        return;
    // A nonzero code goes to DoOnError, which throws without an OnError handler; 0 is ignored.
    const int code = InsertText(View().ClipboardText());
    DoOnError(code);
    View().ScrollBarsChanged();
    ScrollView(0, 0);
}

int TCustomEditor::AppendParagraph(const char *text, int length)
{
    const auto guard = LockText();
    const int linesBefore = LineCount();
    // Checks room for one more paragraph and its length plus 2 bytes before anything is appended.
    int code = FParagraphs->CheckLimits(0, 1, length + 2);
    if (code != 0)
        return code;
    const int limit = ParaLengthLimit();
    // A line longer than the paragraph limit is cut into pieces, each appended as its own
    // paragraph, with the limits checked again for the rest.
    while (length > limit) {
        // The readers' rule, so that a line is cut alike however it is loaded.
        const int cut = int(FirstPieceLength(text, length, limit));
        code = FParagraphs->AppendPara(text, cut, FTrimWhiteSpace);
        if (code != 0)
            return code;
        text += cut;
        length -= cut;
        code = FParagraphs->CheckLimits(0, 1, length + 2);
        if (code != 0)
            return code;
    }
    code = FParagraphs->AppendPara(text, length, FTrimWhiteSpace);
    // Scroll bars and repaint are triggered only when this append first makes the text taller than
    // the view, not for each loaded line.
    if (linesBefore <= FVisibleRows && LineCount() > FVisibleRows) {
        View().ScrollBarsChanged();
        View().InvalidateAll();
    }
    return code;
}

// --- markers ------------------------------------------------------------------------------------

void TCustomEditor::SetBookmark(int n)
{
    const auto guard = LockText();
    // Only bookmarks 0 to 9 exist; other numbers are ignored.
    if (n < 0 || n > 9)
        return;
    // Stored as a paragraph place, so the mark follows edits of the list.
    FParagraphs->SetBookmark(n, FCaretPara, FCaretOffset + FCaretCol);
    View().InvalidateAll();
}

void TCustomEditor::SetBookmarkAt(int n, int line, int column)
{
    const auto guard = LockText();
    if (n < 0 || n > 9)
        return;
    if (line < 1 || line > LineCount() || column < 1)
        throw EInvalidLineOrCol();
    // A line and column that the list cannot place also throw.
    if (!FParagraphs->SetBookmarkAtLine(n, line, column))
        throw EInvalidLineOrCol();
    View().InvalidateAll();
}

int TCustomEditor::GetBookmark(int n, int &column) const
{
    const auto guard = LockText();
    if (!BookmarkIsSet(n))
        return -1;
    // The paragraph place becomes a display line and column when read.
    const TTextPos m{FParagraphs->Marker(n).Para, FParagraphs->Marker(n).Pos};
    int line = 1;
    posToLineCol(m, line, column);
    return line;
}

void TCustomEditor::GotoBookmark(int n)
{
    const auto guard = LockText();
    if (!BookmarkIsSet(n))
        return;
    MoveCaretToPos({FParagraphs->Marker(n).Para, FParagraphs->Marker(n).Pos});
}

void TCustomEditor::ClearBookmark(int n)
{
    const auto guard = LockText();
    if (n < 0 || n > 9)
        return;
    // Paragraph and place 0 mark the bookmark as unset.
    FParagraphs->SetBookmark(n, 0, 0);
    View().InvalidateAll();
}

bool TCustomEditor::BookmarkIsSet(int n) const
{
    const auto guard = LockText();
    if (n < 0 || n > 9)
        return false;
    // Set only when both paragraph and place are nonzero.
    return FParagraphs->Marker(n).Para != 0 && FParagraphs->Marker(n).Pos != 0;
}

// --- keyboard and focus -------------------------------------------------------------------------

bool TCustomEditor::KeyDown(int qtKey, Qt::KeyboardModifiers mods, const QString &text)
{
    const auto guard = LockText();  // Enter and Tab below edit outside ProcessCommand
    TKeyCommand k;
    // Without a controller every key is ccNone.
    if (FController)
        k = FController->Translate(qtKey, mods, text);
    if (k.Command == ccChar) {
        // A typed character arrives as its character message.
        FSuppressChar = false;
        for (char c : k.Chars)
            KeyChar(c);
        return true;
    }
    // A command the editor handles uses up the key; one it does not handle falls through to the
    // Tab and Enter cases.
    if (k.Command != ccNone && k.Command != ccSwallow && ProcessCommand(k.Command, k.Ch))
        return true;
    // Tab is taken only when the editor wants it and Alt is not held.
    if (qtKey == Qt::Key_Tab && FWantTab && !(mods & Qt::AltModifier)) {
        TEditCommands(*this).Tab();
        FSuppressChar = false;
        return true;
    }
    if ((qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && FWantEnter) {
        // Enter's behaviour depends on insert mode and on the editor being writable.
        TEditCommands(*this).Enter(FInsertMode && !ReadOnly());
        FSuppressChar = false;
        return true;
    }
    // A swallowed key or Backspace has its following character message dropped by KeyChar; every
    // other key lets it through.
    FSuppressChar = k.Command == ccSwallow || qtKey == Qt::Key_Backspace;
    return k.Command == ccSwallow;
}

void TCustomEditor::KeyChar(char ch)
{
    // Control characters below 32 never type; Tab and Enter arrive through KeyDown.
    if (static_cast<unsigned char>(ch) < 32 || FSuppressChar)
        return;
    ProcessCommand(ccChar, ch);
}

void TCustomEditor::FocusIn()
{
    const auto guard = LockText();
    // On focus in the editor takes the controller's mode, and on focus out gives its own back, so
    // the mode follows the user from editor to editor.
    if (FController)
        SetInsertMode(FController->InsertMode());
    placeCaret();
    if (FHideSelection && HasSelection())
        View().InvalidateAll();
}

void TCustomEditor::FocusOut()
{
    const auto guard = LockText();
    if (FController)
        FController->SetInsertMode(FInsertMode);
    if (FHideSelection && HasSelection())
        View().InvalidateAll();
}

// --- events -------------------------------------------------------------------------------------

bool TCustomEditor::DoOnDrawLine(QPainter *canvas, const QRect &rect, const char *s, int len, int line,
                                 int pos, int count, int hbLine, int hbCol, int heLine, int heCol)
{
    bool wasDrawn = false;
    // The handler sets wasDrawn when it has painted the line itself.
    if (OnDrawLine)
        OnDrawLine(this, canvas, rect, s, len, line, pos, count, hbLine, hbCol, heLine, heCol, wasDrawn);
    return wasDrawn;
}

void TCustomEditor::DoOnChange()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEditor::DoOnError(int code)
{
    // 0 is success and reports nothing.
    if (code == 0)
        return;
    if (OnError) {
        // The handler gets the code as 16 bits.
        uint16_t c = static_cast<uint16_t>(code);
        OnError(this, c);
        return;
    }
    // With no handler the error becomes an exception.
    throw EEditorError(code);
}

void TCustomEditor::DoOnShowStatus(int line, int column)
{
    if (OnShowStatus)
        OnShowStatus(this, line, column);
}

void TCustomEditor::DoOnTopLineChanged(int line)
{
    if (OnTopLineChanged)
        OnTopLineChanged(this, line);
}

void TCustomEditor::DoOnUserCommand(int command)
{
    if (OnUserCommand)
        OnUserCommand(this, static_cast<uint16_t>(command));
}

// --- keeping positions right when the list changes ----------------------------------------------

void TCustomEditor::adjust(TTextPos &p, const TParaChange &change) const
{
    // AdjustPosition moves the place for the change; it is then clamped into the list and to a
    // place of at least 1.
    AdjustPosition(change, p.Para, p.Pos, false);
    p.Para = std::max(1, std::min(p.Para, ParaCount()));
    p.Pos = std::max(1, p.Pos);
}

void TCustomEditor::ParaListChanged(const TParaChange &change, bool byThisEditor)
{
    // Another pane's text put in at the start of this view's top paragraph is shown from the top
    // line on: a replace there (delete, then insert at the same place) leaves the view where it
    // was instead of moving its top on to the last of the new lines. The editing pane's own top
    // follows its caret.
    const bool atTopStart =
        !byThisEditor && FTopAnchor.Pos == 1 && change.Para == FTopAnchor.Para &&
        (change.Type == TParaChange::ParaInserted ||
         ((change.Type == TParaChange::TextInserted || change.Type == TParaChange::ParaSplit) &&
          change.Pos == 1));
    // Another pane whose view starts inside a replaced region shows the new text from its start.
    const bool topReplaced = !byThisEditor && change.Type == TParaChange::RegionReplaced &&
                             FTopAnchor >= TTextPos{change.Para, change.Pos} &&
                             FTopAnchor < TTextPos{change.EndPara, change.EndPos};
    // The top anchor is moved before anything is derived from it.
    if (topReplaced)
        FTopAnchor = {change.Para, change.Pos};
    else if (!atTopStart)
        adjust(FTopAnchor, change);
    // The selection ends are moved by every change, whichever editor made it.
    adjust(FSelStart, change);
    adjust(FSelEnd, change);
    // A change in a later paragraph leaves another pane's caret where it is, display place
    // included: turning it into a paragraph place here would leave a column that does not fit
    // its display line when the shortcut below keeps that line.
    if (!byThisEditor && change.Para <= FCaretPara) {
        // The caret is kept as a whole paragraph place in FCaretCol with offset 0, until
        // afterListChange derives its line and column again.
        TTextPos caret = CaretPos();
        adjust(caret, change);
        FCaretPara = caret.Para;
        FCaretOffset = 0;
        FCaretCol = caret.Pos;
    }
    // A change behind the paragraphs of the top line and the caret leaves their display lines as
    // they were; re-deriving them would make an edit of every paragraph (replace all) walk the
    // list back to them each time.
    if (change.Para > FTopAnchor.Para && change.Para > FCaretPara &&
        (byThisEditor || FTopLine <= maxTopLine(LineCount(), FVisibleRows))) {
        // Only the scroll bars and the changed lines need updating.
        View().ScrollBarsChanged();
        invalidateChanged();
        return;
    }
    afterListChange(byThisEditor);
}

void TCustomEditor::afterListChange(bool mine)
{
    const int oldTop = FTopLine;
    // Another pane's edit may have moved the top line's text, so the line is found again from its
    // anchor.
    topFromAnchor();
    // Another pane's edit may leave this view's top line past what the text needs: a replace
    // moves the top to the end of the text put in at it, and a shorter text can end above it.
    // Where the text then fits, no scroll bar would be left to bring its start back.
    if (const int maxTop = maxTopLine(LineCount(), FVisibleRows); !mine && FTopLine > maxTop) {
        FTopLine = maxTop;
        updateTopAnchor();
    }
    // The caret's display place is derived again from its paragraph place. Another pane's edit
    // has moved that place already; this editor's own edit leaves it (the edit moves the caret
    // afterwards), but its display line must fit the new text so that every caret move from
    // here on starts from a place that exists.
    caretToText();
    // Only another pane's caret is placed here; this editor's own edit moves its caret afterwards.
    if (!mine)
        placeCaret();
    View().ScrollBarsChanged();
    invalidateChanged();
    if (FTopLine != oldTop)
        DoOnTopLineChanged(FTopLine);
}

void TCustomEditor::invalidateChanged()
{
    const int first = FParagraphs->ChangedFirst();
    const int last = FParagraphs->ChangedLast();
    // MaxInt as the last changed line repaints everything.
    if (last == MaxInt)
        View().InvalidateAll();
    else
        View().InvalidateLines(first, last);
}

void TCustomEditor::ParaListRewrapped()
{
    // Re-wrapping moves every display line, so line-based state is rebuilt from the paragraph
    // places.
    resetFromParagraphs();
}

void TCustomEditor::resetFromParagraphs()
{
    const int oldTop = FTopLine;
    int line = 1, col = 1;
    // The caret's paragraph place is its line's offset plus its column.
    posToLineCol({FCaretPara, FCaretOffset + FCaretCol}, line, col);
    setCaretLineCol(line, std::min(col, maxColumn(line)));
    topFromAnchor();
    // Within the new horizontal range: once every column fits there is no bar left to scroll
    // back with, and the start of every line would stay out of sight.
    int firstLeft = 0, lastLeft = 0;
    HorzScrollRange(firstLeft, lastLeft);
    // Clamped into the new range, e.g. a range that shrinks to 0 once every column fits sends the
    // view back to column 0.
    FLeftColumn = std::min(FLeftColumn, lastLeft);
    View().ScrollBarsChanged();
    View().InvalidateAll();
    if (FTopLine != oldTop)
        DoOnTopLineChanged(FTopLine);
    placeCaret();
}
