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
