/*
 * Splits the snapshot of lines into pages and finds where the body of a page may go. PageFrameFor
 * turns the margins into a pixel frame, and LayOutBody fills that frame one page at a time on a
 * canvas. TPageStarts records where each laid-out page ends, so a later page can start from there.
 * PaginateLines is the fixed-count rule and needs no canvas.
 */
#include "mainwin/print/pagination.h"

#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printmetrics.h"

#include <QRect>

TPageFrame PageFrameFor(const TPrintMetrics &m, double leftMargin, double topMargin, double rightMargin,
                        double bottomMargin, bool wholePage)
{
    const int dx = wholePage ? 0 : m.OffX;
    const int dy = wholePage ? 0 : m.OffY;
    TPageFrame f;
    // With a 600-pixel left margin and a printable-area offset of 100, Left is 500 on paper and
    // 600 for a whole-page preview.
    f.Left = InchesToPixels(leftMargin, m.XRes) - dx;
    f.Top = InchesToPixels(topMargin, m.YRes) - dy;
    f.Right = m.PageWidth - InchesToPixels(rightMargin, m.XRes) - dx;
    f.Bottom = m.PageHeight - InchesToPixels(bottomMargin, m.YRes) - dy;
    return f;
}

std::vector<TPageSpan> PaginateLines(const TPrintLines &lines, int linesPerPage)
{
    std::vector<TPageSpan> pages;
    const qint64 lastNonEmpty = lines.LastNonEmpty();
    if (linesPerPage <= 0)
        return pages;
    qint64 i = 0;
    // The inner skip always stops by lastNonEmpty, since that line is not empty. With 3 lines a
    // page and the lines empty, a, b, empty, empty, c, the pages are {1,3} and {5,5}.
    while (i <= lastNonEmpty) {
        while (lines.IsEmpty(i))
            ++i;
        const qint64 first = i;
        i = std::min(lines.Count(), first + linesPerPage);
        pages.push_back({first, i - 1});
    }
    return pages;
}

TPageBody LayOutBody(TSpecialCanvas &canvas, const TPrintLines &lines, qint64 start, const TPageFrame &frame)
{
    TPageBody body;
    const qint64 lastNonEmpty = lines.LastNonEmpty();
    const int height = canvas.TextHeight();
    qint64 i = start;
    while (i <= lastNonEmpty && lines.IsEmpty(i))
        ++i;
    body.First = i;
    if (i > lastNonEmpty) {
        body.Next = lines.Count();
        body.LastPage = true;
        return body;
    }
    const qint64 count = lines.Count();
    const bool draws = canvas.Mode != TSpecialCanvas::cmPaginate;
    int y = frame.Top;
    if (!draws) {
        // Nothing to draw: every line takes one text height.
        const qint64 fit = frame.Bottom > frame.Top ? (qint64(frame.Bottom) - frame.Top + height - 1) / height : 0;
        i = std::min(count, i + fit);
    } else {
        while (y < frame.Bottom && i < count) {
            const QByteArrayView text = lines.Line(i);
            if (canvas.Mode == TSpecialCanvas::cmPrint)
                canvas.TextRect(QRect(frame.Left, y, frame.Right - frame.Left, height), frame.Left, y, text);
            else
                canvas.TextOut(frame.Left, y, text);
            y += height;
            ++i;
        }
    }
    body.Next = i;
    // Empty lines after the last non-empty one never start a page of their own.
    body.LastPage = i > lastNonEmpty;
    return body;
}

void TPageStarts::Record(int page, const TPageBody &body)
{
    // A page laid out again, or one laid out out of order, changes nothing.
    if (page != HighestPage + 1)
        return;
    HighestPage = page;
    if (body.LastPage) {
        Count = page;
        return;
    }
    // Starts[page] now holds where page + 1 starts looking; the last page adds no entry.
    Starts.push_back(body.Next);
}

void TPageStarts::Reset(qint64 firstStart)
{
    Starts.assign(1, firstStart);
    HighestPage = 0;
    Count = -1;
}
