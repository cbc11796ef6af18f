// Which lines go on which page. Two rules share the snapshot of lines:
//  - quick print: a fixed number of lines per page (PaginateLines);
//  - the preview and its print: as many lines as fit between the top and the bottom of the body,
//    measured on the canvas (LayOutBody), one page at a time, so that a preview can lay out only
//    the pages up to the one it shows (TPageStarts remembers where each page begins).
// In both, a page never begins with an empty line, and a page that would hold only empty lines
// does not exist: the last page is the one that holds the last non-empty line.
// Pure functions of their inputs; no limit on the number of pages.
#pragma once

#include <QtGlobal>

#include <vector>

class TPrintLines;
class TSpecialCanvas;

// The lines First..Last (0-based, inclusive) of one page.
struct TPageSpan
{
    qint64 First = 0;
    qint64 Last = 0;
    bool operator==(const TPageSpan &) const = default;
};

// Pages of at most linesPerPage lines; empty lines at the top of a page are skipped, empty lines
// inside a page are printed. linesPerPage must be above zero.
std::vector<TPageSpan> PaginateLines(const TPrintLines &lines, int linesPerPage);

// Where the body of a page may go, in canvas coordinates: lines are drawn from (Left, Top) while
// a line's top lies above Bottom; print mode clips each line at Right.
struct TPageFrame
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The frame between the four page-setup margins (inches). On paper (print and paginate) the
// origin is the printable area's corner; a preview draws the whole physical page, so its origin is
// the paper's corner.
struct TPrintMetrics;
TPageFrame PageFrameFor(const TPrintMetrics &metrics, double leftMargin, double topMargin, double rightMargin,
                        double bottomMargin, bool wholePage);

struct TPageBody
{
    qint64 First = 0;      // the first line drawn (the start when the page is empty)
    qint64 Next = 0;       // where the next page starts looking
    bool LastPage = false; // no non-empty line is left after this page
};

// Lays out (and, by the canvas's mode, draws) the body of the page that starts looking at line
// start: empty lines at the top are skipped, then each line takes one text height while its top
// lies above the frame's bottom. A frame without room takes no line: Next is then First, and a
// caller that pages on must stop (the page would repeat for ever).
TPageBody LayOutBody(TSpecialCanvas &canvas, const TPrintLines &lines, qint64 start, const TPageFrame &frame);

// Where each page starts, filled as pages are laid out from page 1 upwards, and the page count
// once the last page was laid out.
class TPageStarts
{
public:
    // The line page (1-based) starts looking at; known for pages up to Highest() + 1.
    qint64 Start(int page) const { return Starts[size_t(page - 1)]; }
    bool Known(int page) const { return page >= 1 && size_t(page) <= Starts.size(); }
    int Highest() const { return HighestPage; }             // the highest page laid out, 0 at first
    int PageCount() const { return Count; }                 // -1 until the last page is known
    // Records page's layout; pages must be recorded in order (a page laid out again is ignored).
    void Record(int page, const TPageBody &body);
    void Reset(qint64 firstStart = 0);

private:
    std::vector<qint64> Starts{0};
    int HighestPage = 0;
    int Count = -1;
};
