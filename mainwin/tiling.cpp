/*
 * Computes window layouts as plain rectangles. TileRects splits the area into floor(sqrt(count))
 * lanes of near-equal cells, CascadeRects steps equally sized rectangles diagonally in runs, and
 * IconRects packs fixed-size icon slots upward from the bottom edge. Each returns an empty list
 * for a non-positive count and otherwise exactly count rectangles.
 */
#include "mainwin/tiling.h"

#include <algorithm>
#include <cmath>

namespace {

// Edges that split length into parts pieces whose sizes differ by at most one.
int edge(int start, int length, int parts, int i)
{
    // The 64-bit product cannot overflow before the division. For example, length 100 in 3 parts
    // gives edges 0, 33, 66 and 100, which are sizes 33, 33 and 34.
    return start + int((long long)length * i / parts);
}

int floorSqrt(int n)
{
    // The two loops correct any rounding of the floating-point root. The result is at least 1, so
    // the lane count is never zero.
    int r = int(std::sqrt(double(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return std::max(1, r);
}

} // namespace

QList<QRect> TileRects(const QRect &area, int count, TTileMode mode)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    const bool horizontal = mode == TTileMode::Horizontal;
    // Work in "lanes" (columns for horizontal tiling, rows for vertical) split into "cells".
    const int lanes = floorSqrt(count);
    const int across = horizontal ? area.width() : area.height();
    const int along = horizontal ? area.height() : area.width();
    const int acrossStart = horizontal ? area.left() : area.top();
    const int alongStart = horizontal ? area.top() : area.left();
    const int base = count / lanes;
    // For example, count 7 gives 2 lanes with base 3 and extra 1, so lane 0 holds 3 cells and lane
    // 1 holds 4.
    const int extra = count % lanes; // the last `extra` lanes hold one more
    for (int lane = 0; lane < lanes; ++lane) {
        const int cells = base + (lane >= lanes - extra ? 1 : 0);
        const int a0 = edge(acrossStart, across, lanes, lane);
        const int a1 = edge(acrossStart, across, lanes, lane + 1);
        for (int cell = 0; cell < cells; ++cell) {
            const int b0 = edge(alongStart, along, cells, cell);
            const int b1 = edge(alongStart, along, cells, cell + 1);
            // QRect's bottom-right corner is inclusive, hence the -1, so neighbouring rectangles
            // share no pixel.
            out.append(horizontal ? QRect(QPoint(a0, b0), QPoint(a1 - 1, b1 - 1))
                                  : QRect(QPoint(b0, a0), QPoint(b1 - 1, a1 - 1)));
        }
    }
    return out;
}

QList<QRect> CascadeRects(const QRect &area, int count, int step)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    step = std::max(1, step);
    // For example, an 800x600 area with step 20 fits min(20, 15)+1 = 16 windows per run. Twenty
    // windows are then each 500x300, and windows 16 to 19 start again at the top left.
    const int fit = std::max(1, std::min(area.width() / 2 / step, area.height() / 2 / step) + 1);
    const int run = std::min(count, fit);
    const QSize size(area.width() - step * (run - 1), area.height() - step * (run - 1));
    for (int i = 0; i < count; ++i) {
        const int k = i % run;
        out.append(QRect(area.topLeft() + QPoint(step * k, step * k), size));
    }
    return out;
}

QList<QRect> IconRects(const QRect &area, int count, const QSize &icon)
{
    QList<QRect> out;
    if (count <= 0 || icon.isEmpty())
        return out;
    const int perRow = std::max(1, area.width() / icon.width());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        out.append(QRect(QPoint(area.left() + col * icon.width(),
                                area.bottom() + 1 - (row + 1) * icon.height()),
                         icon));
    }
    return out;
}
