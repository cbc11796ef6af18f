#include "components/placement.h"

#include <algorithm>

QRect FitInside(QRect r, const QRect &area)
{
    if (area.isEmpty())
        return r;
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

namespace {

// n / 2 with a half going to the even neighbour (-3 / 2 is -2, 3 / 2 is 2, 1 / 2 is 0).
int halfRounded(int n)
{
    const int down = n >= 0 ? n / 2 : -((-n + 1) / 2); // floor(n / 2)
    return n % 2 != 0 && down % 2 != 0 ? down + 1 : down;
}

} // namespace

QRect BuilderFrame(QSize frame, const QRect &owner, int controlHeight, int lrSpace, const QList<QRect> &areas)
{
    const int left = owner.left() + halfRounded(owner.width() - frame.width());
    const int top = owner.top() + halfRounded(owner.height() - frame.height()) + controlHeight + 2 * lrSpace + 5;
    return FitInside(QRect(QPoint(left, top), frame), AreaOf(owner, areas));
}
