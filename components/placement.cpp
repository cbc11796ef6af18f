/*
 * Pure rectangle arithmetic: stored numbers are clamped first, then FitInside and AreaOf carry
 * every placement rule, each placing function choosing a start rectangle and fitting it to the
 * area it overlaps most.
 */
#include "components/placement.h"

#include <algorithm>
#include <cmath>

int StoredNumber(int value)
{
    return std::clamp(value, -StoredLimit, StoredLimit);
}

double StoredNumber(double value)
{
    // std::clamp would pass NaN through, since every comparison with it is false, so it becomes 0
    // first; infinities clamp to the limit.
    return std::isnan(value) ? 0.0 : std::clamp(value, double(-StoredLimit), double(StoredLimit));
}

std::optional<QRect> UsableStoredEdges(int left, int top, int right, int bottom, QSize least)
{
    for (const int edge : {left, top, right, bottom})
        if (edge != StoredNumber(edge))
            return std::nullopt;
    // Right and bottom are within the limit too, so the differences fit in an int.
    const QRect r(left, top, right - left, bottom - top);
    // Edges 10 and 810 give width 800; a right edge equal to the left gives width 0 and no
    // rectangle.
    if (r.width() <= 0 || r.height() <= 0 || r.width() < least.width() || r.height() < least.height())
        return std::nullopt;
    return r;
}

int StoredColumnWidth(int value)
{
    if (value == 9999 || value < 0)
        return 100;
    return std::min(value, MaxColumnWidth);
}

QRect FitInside(QRect r, const QRect &area)
{
    if (area.isEmpty())
        return r;
    // The size is clamped first so the position ranges below never end under their start: a
    // rectangle 2000 wide at 50 in an area 1920 wide becomes 1920 wide at the area's left edge.
    r.setWidth(std::clamp(r.width(), 1, area.width()));
    r.setHeight(std::clamp(r.height(), 1, area.height()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.left() + area.width() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.top() + area.height() - r.height()));
    return r;
}

QRect AreaOf(const QRect &r, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return {};
    const QRect *best = &areas.first();
    long long bestOverlap = 0;
    for (const QRect &area : areas) {
        const QRect common = area.intersected(r);
        const long long overlap = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        // Strictly greater, so the first of equal overlaps wins, and with no overlap the first
        // area stays.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    return *best;
}

QRect PlaceFrame(const QRect *stored, const QList<QRect> &areas, QSize defaultSize)
{
    if (!stored || stored->width() <= 0 || stored->height() <= 0) {
        QRect r(QPoint(0, 0), defaultSize);
        if (areas.isEmpty())
            return r;
        const QRect &area = areas.first();
        // Shrunk to the area before centring, then fitted again after the move.
        r = FitInside(r, area);
        r.moveCenter(area.center());
        return FitInside(r, area);
    }
    return FitInside(*stored, AreaOf(*stored, areas));
}

QRect CentredOn(QSize size, const QRect &owner, const QList<QRect> &areas)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(owner.center());
    return FitInside(r, AreaOf(owner, areas));
}

QRect NearOwner(QSize size, const QRect &owner, const QList<QRect> &taken, const QList<QRect> &areas)
{
    static constexpr int Gap = 8;
    static constexpr QPoint Steps[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const QRect area = AreaOf(owner, areas);
    QRect best;
    long long bestCovered = -1;
    for (const QPoint step : Steps) {
        QRect r(QPoint(0, 0), size);
        // Step (1, 0) with width 300 moves the centre 308 pixels right.
        r.moveCenter(owner.center() + QPoint(step.x() * (size.width() + Gap), step.y() * (size.height() + Gap)));
        r = FitInside(r, area);
        long long covered = 0;
        for (const QRect &t : taken) {
            const QRect common = t.intersected(r);
            covered += common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        }
        if (covered == 0)
            return r;
        if (bestCovered < 0 || covered < bestCovered) {
            bestCovered = covered;
            best = r;
        }
    }
    return best;
}

namespace {

// n / 2 with a half going to the even neighbour (-3 / 2 is -2, 3 / 2 is 2, 1 / 2 is 0).
int halfRounded(int n)
{
    const int down = n >= 0 ? n / 2 : -((-n + 1) / 2); // floor(n / 2)
    // Odd n whose floor half is odd rounds up: 3 gives floor 1, then 2; -3 gives floor -2 and
    // stays.
    return n % 2 != 0 && down % 2 != 0 ? down + 1 : down;
}

} // namespace

QRect BuilderFrame(QSize frame, const QRect &owner, int controlHeight, int lrSpace, const QList<QRect> &areas)
{
    const int left = owner.left() + halfRounded(owner.width() - frame.width());
    // controlHeight 22 and lrSpace 3 add 22 + 6 + 5 = 33 pixels below the centred position.
    const int top = owner.top() + halfRounded(owner.height() - frame.height()) + controlHeight + 2 * lrSpace + 5;
    return FitInside(QRect(QPoint(left, top), frame), AreaOf(owner, areas));
}
