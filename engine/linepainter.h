// Paints one row of the editor's text area: the visible part of a display line (TABs already
// expanded) in up to three runs — before the selection, the selection, after it — each filling its
// cells, the last one reaching the right edge of the text area. Characters below 32 get one cell
// each with a small box in it, so that they can be seen and the columns stay right.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <climits>

class QPainter;

// The character cell the view lays text out in. Ascent places the baseline.
struct TCellMetrics {
    int CharWidth = 8;
    int LineHeight = 16;
    int Ascent = 12;
    bool operator==(const TCellMetrics &) const = default;
};

// Cell metrics of a fixed-pitch font: the width of a digit (every character of such a font has
// it), the line height as height + leading + 1.
TCellMetrics MeasureFont(const QFont &font);

struct TLineColors {
    QColor Text = Qt::black;
    QColor Background = Qt::white;
    QColor SelText = Qt::white;
    QColor SelBackground = Qt::darkBlue;
};

// The selected display columns of one display line: [From, To), 1-based; To == INT_MAX means the
// selection goes on past the line's end. Empty when From >= To.
struct TRowSelection {
    int From = 0;
    int To = 0;
    bool Empty() const { return From >= To; }
};

// The part of a selection (start line/display column .. end line/display column, end exclusive)
// that lies on `line`; all zero when no selection is shown.
TRowSelection RowSelection(int line, int hbLine, int hbCol, int heLine, int heCol);

class TLinePainter {
public:
    TLinePainter(const QFont &font, const TCellMetrics &cells);

    // rowRect: the row's text area (its width is count cells). s/len: the expanded display line
    // in Windows-1252; leftColumn columns are scrolled off to the left.
    void PaintRow(QPainter &p, const QRect &rowRect, const char *s, int len, int leftColumn,
                  int count, TRowSelection sel, const TLineColors &colors) const;

    // The run layout of a row, in visible cells: [0, SelFrom) plain, [SelFrom, SelTo) selected,
    // [SelTo, count) plain. Exposed for tests and for OnDrawLine handlers.
    struct TRuns {
        int SelFrom = 0;
        int SelTo = 0;
    };
    static TRuns Runs(int len, int leftColumn, int count, TRowSelection sel);

    // True when the font's own advance equals the cell, so a run may be drawn as one string.
    bool DrawsWholeRuns() const { return FWholeRuns; }

private:
    void paintRun(QPainter &p, int x, int top, int cells, const char *s, int len, int first,
                  const QColor &fg, const QColor &bg) const;

    QFont FFont;
    TCellMetrics FCells;
    bool FWholeRuns = false;
};
