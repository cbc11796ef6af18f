/*
 * GrabPoint rescales a press offset into another shape's size, giving grab points of the kind
 * HotZones and MoveTarget take. HotZones' rectangles feed MoveTarget, which picks a docked or
 * floating outline. EdgeModeAt chooses which edge a press on a floating window drags, and
 * EdgeResize snaps that drag to one of the listed layouts. CaptionHeightFor, CloseBoxRect and
 * SnapToRow stand alone.
 */
#include "components/toolbardrag.h"

#include <algorithm>
#include <cmath>

namespace ToolbarDrag {

QPoint GrabPoint(QPoint pressOffset, QSize present, QSize target)
{
    const auto scale = [](int v, int from, int to) {
        // Example: a press at (30, 10) in a 120 by 24 toolbar, with a 24 by 120 target, gives (6,
        // 50). A side of zero or less gives 0 instead of dividing by it.
        return from <= 0 ? 0 : int(std::lround(double(v) * to / from));
    };
    return QPoint(scale(pressOffset.x(), present.width(), target.width()),
                  scale(pressOffset.y(), present.height(), target.height()));
}

THotZones HotZones(const std::array<QRect, 4> &areas, int border, QSize horz, QPoint grabHorz, QSize vert,
                   QPoint grabVert)
{
    THotZones zones;
    for (int i = 0; i < 4; ++i) {
        QRect z = areas[i].adjusted(-border, -border, border, border);
        // The outline's top is mouse.y - grabHorz.y, so it overlaps the widened area exactly while
        // the mouse lies inside these extended bounds. The side zones follow the same rule
        // horizontally.
        if (i < 2)
            z.adjust(0, -(horz.height() - grabHorz.y()), 0, grabHorz.y());
        else
            z.adjust(-(vert.width() - grabVert.x()), 0, grabVert.x(), 0);
        zones[i] = z;
    }
    return zones;
}

std::optional<TOutline> MoveTarget(QPoint mouse, const THotZones &zones, TDockOptions options, QSize horz,
                                   QPoint grabHorz, QSize vert, QPoint grabVert, QSize floatSize, QPoint grabFloat)
{
    static const TDockStatus sides[4] = {dsTop, dsBottom, dsLeft, dsRight};
    static const TDockOption allow[4] = {doAllowTop, doAllowBottom, doAllowLeft, doAllowRight};
    // Zones may overlap at the corners; there, the first allowed side in this order wins.
    for (int i = 0; i < 4; ++i) {
        if (!HasDockOption(options, allow[i]) || !zones[i].contains(mouse))
            continue;
        const bool h = i < 2;
        const QPoint grab = h ? grabHorz : grabVert;
        return TOutline{QRect(mouse - grab, h ? horz : vert), false, sides[i]};
    }
    if (HasDockOption(options, doAllowFloat))
        return TOutline{QRect(mouse - grabFloat, floatSize), true, dsFloat};
    return std::nullopt;
}

TEdgeMode EdgeModeAt(QPoint p, QSize size, int frameWidth)
{
    const bool insideH = p.x() >= 0 && p.x() < size.width();
    const bool insideV = p.y() >= 0 && p.y() < size.height();
    // Checked top, bottom, left, right, so a corner takes the top or bottom edge. A point in no
    // frame strip, or outside the window, moves it.
    if (insideH && p.y() >= 0 && p.y() < frameWidth)
        return emTop;
    if (insideH && p.y() < size.height() && p.y() >= size.height() - frameWidth)
        return emBottom;
    if (insideV && p.x() >= 0 && p.x() < frameWidth)
        return emLeft;
    if (insideV && p.x() < size.width() && p.x() >= size.width() - frameWidth)
        return emRight;
    return emMove;
}

TEdgeResize EdgeResize(TEdgeMode mode, const QRect &start, QPoint delta, const QList<QSize> &floatSizes,
                       int frameWidth, int captionHeight)
{
    TEdgeResize out{start, 0};
    if (floatSizes.isEmpty() || mode == emMove)
        return out;
    QRect r = start;
    switch (mode) {
    case emTop: r.setTop(start.top() + delta.y()); break;
    case emBottom: r.setBottom(start.bottom() + delta.y()); break;
    case emLeft: r.setLeft(start.left() + delta.x()); break;
    case emRight: r.setRight(start.right() + delta.x()); break;
    default: break;
    }
    const int n = int(floatSizes.size());
    if (mode == emTop || mode == emBottom) {
        // This is the client height that FloatOuterSize adds back. The first layout taller than
        // the dragged client wins, else the last. Example: heights 30, 56, 82, frame 3, caption
        // 12, dragged height 80: client 61, so layout 2 and an outer height of 101.
        const int client = r.height() - 2 * frameWidth - captionHeight - 1;
        int chosen = n - 1;
        for (int i = 0; i < n; ++i)
            if (floatSizes[i].height() > client) {
                chosen = i;
                break;
            }
        const QSize l = floatSizes[chosen];
        const int outerH = l.height() + 2 * frameWidth + captionHeight + 1;
        // The edge opposite the dragged one stays where it was at the press.
        if (mode == emTop)
            r.setTop(start.bottom() - outerH + 1);
        else
            r.setBottom(start.top() + outerH - 1);
        r.setLeft(start.left());
        r.setWidth(l.width() + 2 * frameWidth);
        out.FloatIndex = chosen;
    } else {
        const int client = r.width() - 2 * frameWidth;
        int chosen = 0;
        // Searching from the end: the last layout wider than the dragged client width wins, else
        // layout 0.
        for (int i = n - 1; i >= 0; --i)
            if (floatSizes[i].width() > client) {
                chosen = i;
                break;
            }
        const QSize l = floatSizes[chosen];
        const int outerW = l.width() + 2 * frameWidth;
        if (mode == emLeft)
            r.setLeft(start.right() - outerW + 1);
        else
            r.setRight(start.left() + outerW - 1);
        r.setTop(start.top());
        r.setHeight(l.height() + captionHeight + 2 * frameWidth + 1);
        out.FloatIndex = chosen;
    }
    out.Outline = r;
    return out;
}

int CaptionHeightFor(TCaptionType type, int systemCaption, int systemBorder, int fontPointSize)
{
    switch (type) {
    case ctNone: return 0;
    case ctDefault:
    case ctSmall: return systemCaption / 2 + 2;
    case ctFont: return fontPointSize + 4;
    case ctStandard: return systemCaption - systemBorder - 1;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

QRect CloseBoxRect(int width, int frameWidth, int captionHeight, bool closeBox, TCaptionType type, bool newLook)
{
    if (!closeBox || type == ctNone || captionHeight <= 0)
        return {};
    if (!newLook)
        return QRect(frameWidth, frameWidth, captionHeight, captionHeight);
    // The close button alone, at the right end of the caption: a press on the rest of the
    // caption drags the toolbar.
    return QRect(width - frameWidth - 1 - captionHeight, frameWidth, captionHeight, captionHeight);
}

TSnap SnapToRow(const QList<TRowSpan> &rows, int across, int controlHeight)
{
    // Example, controlHeight 20 with rows at 0 and 26: across -10 opens a new row 1, across 2
    // joins row 1, across 6 joins row 2, and across 12 opens a new row 2 ahead of the one at 26.
    const double h = controlHeight;
    const double p = across;
    for (int i = 0; i < rows.size(); ++i) {
        const double s = rows[i].Start;
        if (p < s - 0.4 * h)
            return {i + 1, true};
        if (p > s - 0.15 * h && p < s + 0.15 * h)
            return {i + 1, false};
        // Placed at this row's far edge: where the next row stands, or a new last row.
        if (p < s + 0.4 * h)
            return {i + 2, i + 1 >= rows.size()};
    }
    return {int(rows.size()) + 1, true};
}

} // namespace ToolbarDrag
