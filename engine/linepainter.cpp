/*
 * Draws one row of fixed-cell text. MeasureFont gives the cell, RowSelection cuts the selection
 * down to one line, and TLinePainter paints the row as up to three runs: before, inside and after
 * the selection. Each run fills its background and then draws its bytes as characters. The
 * constructor decides once whether a run is drawn as one string or a character per cell.
 */
#include "engine/linepainter.h"

#include "engine/ansi.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

TCellMetrics MeasureFont(const QFont &font)
{
    const QFontMetrics fm(font);
    TCellMetrics m;
    // The advance of '0' is the cell width. Both values are at least 1, so the divisions by the
    // cell never divide by zero. With height 15 and leading 0 a line is 16 pixels, and paintRun
    // puts the spare pixel above the baseline.
    m.CharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    m.LineHeight = std::max(1, fm.height() + fm.leading() + 1);
    m.Ascent = fm.ascent();
    return m;
}

TRowSelection RowSelection(int line, int hbLine, int hbCol, int heLine, int heCol)
{
    // A first line of 0 or less means there is no selection, and rows outside the selection get an
    // empty one as well.
    if (hbLine <= 0 || line < hbLine || line > heLine)
        return {};
    TRowSelection r;
    r.From = line == hbLine ? hbCol : 1;
    r.To = line == heLine ? heCol : INT_MAX;
    return r;
}

TLinePainter::TLinePainter(const QFont &font, const TCellMetrics &cells) : FFont(font), FCells(cells)
{
    // A run drawn as one string lands on the cells only when every glyph advances one cell. A
    // fixed-pitch font whose advance differs from the cell (metrics given from outside) is spaced
    // to fit; anything else is drawn a character per cell.
    // Letter spacing shows only in strings, so whole strings are measured.
    auto fits = [&](const QFont &f) {
        const QFontMetrics fm(f);
        for (const char *probe : {"0000000000", "iiiiiiiiii", "WWWWWWWWWW", "0iW.0iW.0iW."})
            if (fm.horizontalAdvance(QLatin1String(probe)) != int(qstrlen(probe)) * cells.CharWidth)
                return false;
        return true;
    };
    FWholeRuns = fits(FFont);
    if (!FWholeRuns) {
        const QFontMetricsF fm(FFont);
        const qreal advance = fm.horizontalAdvance(QLatin1Char('0'));
        if (advance == fm.horizontalAdvance(QLatin1Char('i')) && advance == fm.horizontalAdvance(QLatin1Char('W'))) {
            QFont spaced = FFont;
            // For a cell of 8 pixels and an advance of 7.5, each glyph gets 0.5 pixel more. The
            // strings are then measured again, because rounding may still miss the cell.
            spaced.setLetterSpacing(QFont::AbsoluteSpacing, cells.CharWidth - advance);
            if (fits(spaced)) {
                FFont = spaced;
                FWholeRuns = true;
            }
        }
    }
}

TLinePainter::TRuns TLinePainter::Runs(int len, int leftColumn, int count, TRowSelection sel)
{
    (void)len;
    TRuns r;
    if (sel.Empty())
        return r;
    // Display column c sits in visible cell c - leftColumn - 1.
    const long long from = static_cast<long long>(sel.From) - leftColumn - 1;
    // Example: with leftColumn 10, From 15, To 20 and count 40, from is 4 and to is 9, so cells 4
    // to 8 (columns 15 to 19) are selected. INT_MAX stands for the row's end and becomes count.
    const long long to = sel.To == INT_MAX ? count : static_cast<long long>(sel.To) - leftColumn - 1;
    r.SelFrom = static_cast<int>(std::clamp<long long>(from, 0, count));
    r.SelTo = static_cast<int>(std::clamp<long long>(to, 0, count));
    // A selection wholly left or right of the view clamps to an empty range, stored as 0, 0.
    if (r.SelTo <= r.SelFrom)
        r.SelFrom = r.SelTo = 0;
    return r;
}

void TLinePainter::PaintRow(QPainter &p, const QRect &rowRect, const char *s, int len, int leftColumn,
                            int count, TRowSelection sel, const TLineColors &colors) const
{
    const TRuns runs = Runs(len, leftColumn, count, sel);
    const int x = rowRect.left();
    const int top = rowRect.top();
    const int right = rowRect.left() + rowRect.width();
    const int cw = FCells.CharWidth;
    p.setFont(FFont);
    if (runs.SelTo <= runs.SelFrom) {
        // The whole row is one run, rounded up to whole cells so that a partial last cell is
        // painted too: a width of 100 with 8-pixel cells gives 13 cells.
        paintRun(p, x, top, (right - x + cw - 1) / cw, s, len, leftColumn, colors.Text, colors.Background);
        return;
    }
    if (runs.SelFrom > 0)
        paintRun(p, x, top, runs.SelFrom, s, len, leftColumn, colors.Text, colors.Background);
    const int selX = x + runs.SelFrom * cw;
    // A selection reaching the last visible cell runs on to the row's right edge, so a selection
    // past the line end fills the rest of the row.
    if (runs.SelTo >= count) {
        paintRun(p, selX, top, (right - selX + cw - 1) / cw, s, len, leftColumn + runs.SelFrom,
                 colors.SelText, colors.SelBackground);
        return;
    }
    paintRun(p, selX, top, runs.SelTo - runs.SelFrom, s, len, leftColumn + runs.SelFrom, colors.SelText,
             colors.SelBackground);
    const int restX = x + runs.SelTo * cw;
    paintRun(p, restX, top, (right - restX + cw - 1) / cw, s, len, leftColumn + runs.SelTo, colors.Text,
             colors.Background);
}

void TLinePainter::paintRun(QPainter &p, int x, int top, int cells, const char *s, int len, int first,
                            const QColor &fg, const QColor &bg) const
{
    if (cells <= 0)
        return;
    const int cw = FCells.CharWidth;
    const int lh = FCells.LineHeight;
    p.fillRect(QRect(x, top, cells * cw, lh), bg);
    // first indexes s directly (the left column plus the cells before the run), so a row scrolled
    // past its end gives n = 0 and gets only its background.
    const int n = std::clamp(len - first, 0, cells);
    if (n == 0)
        return;
    const char *run = s + first;
    // Control characters become blanks in the string and get their box drawn on top.
    QString text(n, QChar(u' '));
    bool anyControl = false;
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(run[i]);
        if (c < 32)
            anyControl = true;
        else
            text[i] = QChar(AnsiToUnicode(c));
    }
    p.setPen(fg);
    // The 1 matches the extra pixel MeasureFont adds to the line height.
    const int baseline = top + 1 + FCells.Ascent;
    if (FWholeRuns) {
        p.drawText(x, baseline, text);
    } else {
        // Drawing a character per cell skips blanks, which the background already shows.
        for (int i = 0; i < n; ++i)
            if (text[i] != QChar(u' '))
                p.drawText(x + i * cw, baseline, QString(text[i]));
    }
    if (anyControl) {
        // A hollow box a little inside the cell, from the x-height to the baseline.
        const int bw = std::max(1, cw - 3);
        const int bh = std::max(1, std::min(lh - 4, FCells.Ascent * 2 / 3));
        for (int i = 0; i < n; ++i)
            if (static_cast<unsigned char>(run[i]) < 32)
                p.drawRect(QRect(x + i * cw + 1, baseline - bh, bw - 1, bh - 1));
    }
}
