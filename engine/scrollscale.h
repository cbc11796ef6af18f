// Scroll-bar arithmetic of the editor view. The vertical bar counts top lines in steps of
// ScrollScale so that its range fits 16 bits even for texts of millions of lines; the horizontal
// bar counts columns but the view may stand further right than the bar can show. Nothing here
// knows a widget: the view asks for ranges and positions and turns bar actions into view moves.
#pragma once

namespace ScrollScale {

// Lines that can stand at the top of the view: LineCount - VisibleRows + 1 (at least 1).
int TopLines(int lineCount, int visibleRows);

// Lines per vertical bar step for n possible top lines: 1 up to 32767, else (n >> 15) * 2.
int Scale(int topLines);

struct TRange {
    int Min = 0;
    int Max = 0;
    bool operator==(const TRange &) const = default;
};

// Vertical range: 0..0 without a bar; 1..1 while everything is visible (1..2 when the bar is kept
// always); else 1..topLines / scale.
TRange VertRange(bool hasBar, bool always, int lineCount, int visibleRows);
// Thumb position for a top line.
int VertThumb(int topLine, int lineCount, int visibleRows);
// Top line for a dragged thumb: the first step shows line 1, the last step the last page.
int LineOfThumb(int thumb, int lineCount, int visibleRows);

// The column range the horizontal bar may scroll over: the wrap column with word wrap, else the
// paragraph length limit; at most 512, at least 1 when the bar is kept always.
int MaxLeftColumn(bool wordWrap, int wrapColumn, int paraLengthLimit, bool always);
// Horizontal range: 0..0 without a bar or when every column fits (unless kept always).
TRange HorzRange(bool hasBar, bool always, int maxLeftColumn, int visibleCols);
// Thumb for a left column; a view further right than the range shows the thumb at the end.
int HorzThumb(int leftColumn, const TRange &range);

// How a scroll-bar action moves the view, in lines or columns; 0 for a thumb move, which is
// taken from the position instead.
enum TAction { saNone, saLineBack, saLineForward, saPageBack, saPageForward, saToStart, saToEnd, saThumb };
// Vertical: a line or a page of visibleRows.
int VertDelta(TAction action, int visibleRows);
// Horizontal: a column or a page of visibleCols - 1 (at least 1).
int HorzDelta(TAction action, int visibleCols);

}  // namespace ScrollScale
