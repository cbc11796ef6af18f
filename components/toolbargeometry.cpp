/*
 * ToolbarGeometry computes where a toolbar's controls go and how big the toolbar is when docked,
 * floating or placed on screen, from control sizes and the shared metrics. TDockRows keeps one
 * entry per bar in a dock area, holding its row, start, length and thickness. Each of EnterRow,
 * Leave and Update ends in Arrange. Arrange sorts the entries, renumbers rows 1, 2, ..., sets each
 * entry's Across from RowPositions, and pushes or pulls starts so a row fits the area. Enter turns
 * a position across the area into a row and hands it to EnterRow.
 */
#include "components/toolbargeometry.h"

#include <algorithm>
#include <map>

namespace ToolbarGeometry {

QList<int> ReadingOrder(const QList<QRect> &controls, int controlPlaceMent)
{
    // Each control is inserted into a list kept in reading order. Example, placement 2: A at
    // (0,0), B at (30,0), C at (0,25), all 20 by 20. B lands after A in A's row. C's top lies
    // below A's and B's bottom plus 2, so the order is A, B, C.
    QList<int> order;
    for (int i = 0; i < controls.size(); ++i) {
        const QRect &c = controls[i];
        int at = int(order.size());
        for (int k = 0; k < order.size(); ++k) {
            const QRect &o = controls[order[k]];
            // The first listed control whose bottom lies below this one's top starts its row.
            if (o.y() + o.height() + controlPlaceMent > c.y()) {
                at = k;
                // ...then after every control of that row that starts left of it.
                while (at < order.size()) {
                    const QRect &r = controls[order[at]];
                    const bool sameRow = r.y() + r.height() + controlPlaceMent > c.y() && r.y() < c.y() + c.height();
                    if (sameRow && r.x() <= c.x())
                        ++at;
                    else
                        break;
                }
                break;
            }
        }
        order.insert(at, i);
    }
    return order;
}

int MaxControlWidth(const QList<QSize> &controls, int controlPlaceMent)
{
    int widest = 0;
    for (const QSize &s : controls)
        widest = std::max(widest, s.width());
    return controls.isEmpty() ? 0 : widest + controlPlaceMent;
}

QList<QPoint> Arrange(const QList<QSize> &controls, int width, const TToolbarMetrics &m, bool floating)
{
    QList<QPoint> at;
    const int frame = floating ? m.FrameWidth : 0;
    const int usable = width - 2 * frame;
    const int left = m.LRSpace + frame;
    int y = m.TBSpace + (floating ? m.CaptionHeight + m.FrameWidth + 2 : 0);
    int right = 0; // previous right edge
    for (int i = 0; i < controls.size(); ++i) {
        const QSize &s = controls[i];
        int x;
        if (i == 0) {
            x = left;
        } else if (right + m.ControlPlaceMent + m.LRSpace + s.width() + m.ControlPlaceMent + m.LRSpace - frame > usable) {
            x = left;
            // Every row advances by ControlHeight, whatever the controls' own heights.
            y += m.ControlHeight + m.ControlPlaceMent + m.TBSpace;
        } else {
            x = right + m.ControlPlaceMent + m.LRSpace;
        }
        // A control shorter than the row is centred vertically; for example, 16 in 22 drops by 3.
        const int dy = s.height() < m.ControlHeight ? (m.ControlHeight - s.height()) / 2 : 0;
        at << QPoint(x, y + dy);
        right = x + s.width();
    }
    return at;
}

QList<QSize> FloatSizes(const QList<QSize> &controls, const TToolbarMetrics &m)
{
    QList<QSize> sizes;
    const int n = int(controls.size());
    if (n == 0) {
        sizes << QSize(m.ControlHeight, m.ControlHeight);
        return sizes;
    }
    for (int k = 0; k < n; ++k) {
        // One layout per count of controls per row, from all on one row down to one per row, so
        // rows never become fewer as k grows. Example: three 20-wide controls, LRSpace 2,
        // placement 1, TBSpace 2, height 22 give 72x27, 49x52 and 26x77.
        const int perRow = n - k;
        int height = 0, widest = 0;
        for (int first = 0; first < n; first += perRow) {
            int row = 0;
            for (int i = first; i < std::min(n, first + perRow); ++i)
                row += m.LRSpace + controls[i].width() + m.ControlPlaceMent;
            widest = std::max(widest, row);
            height += m.TBSpace + m.ControlHeight + m.ControlPlaceMent;
        }
        const QSize layout(m.LRSpace + widest + 1, height + m.TBSpace);
        // Only equal neighbours are dropped.
        if (sizes.isEmpty() || sizes.last() != layout)
            sizes << layout;
    }
    return sizes;
}

QSize HorzSize(const QList<QSize> &controls, const TToolbarMetrics &m)
{
    int width = m.LRSpace + m.ControlHeight + 1;
    if (!controls.isEmpty()) {
        width = m.LRSpace;
        for (const QSize &s : controls)
            width += s.width() + m.ControlPlaceMent + m.LRSpace;
        width += 1;
    }
    QSize size(width, m.ControlHeight + 2 * m.TBSpace);
    if (m.GrowDocked)
        size += QSize(2, 2);
    return size;
}

QSize VertSize(const QList<QSize> &controls, const TToolbarMetrics &m, const QSize *lastFloat)
{
    QSize size;
    // With UseControlWidth, the size is the given last floating layout, or a default. Otherwise
    // each control counts as ControlHeight tall, and the width ignores control widths.
    if (m.UseControlWidth) {
        size = lastFloat ? *lastFloat : QSize(m.ControlHeight + 2 * m.TBSpace, m.ControlHeight + m.LRSpace + 1);
    } else {
        int height = m.TBSpace + m.ControlHeight + 1;
        if (!controls.isEmpty()) {
            height = m.TBSpace;
            for (int i = 0; i < controls.size(); ++i)
                height += m.ControlHeight + m.ControlPlaceMent + m.TBSpace;
            height += 1;
        }
        size = QSize(m.ControlHeight + 2 * m.LRSpace, height);
    }
    if (m.GrowDocked)
        size += QSize(2, 2);
    return size;
}

QSize FloatOuterSize(QSize layout, const TToolbarMetrics &m)
{
    // EdgeResize subtracts the same frames, caption and 1 to get back the client height.
    return QSize(layout.width() + 2 * m.FrameWidth, layout.height() + 2 * m.FrameWidth + m.CaptionHeight + 1);
}

int ChooseFloatIndex(int floatIndex, int layoutCount)
{
    if (layoutCount <= 0)
        return floatIndex;
    // -1 picks the middle layout, for example 2 of 5. A count of 0 or less returns the index
    // unchanged.
    if (floatIndex == -1)
        return layoutCount / 2;
    return std::clamp(floatIndex, 0, layoutCount - 1);
}

QRect CentredFloatRect(QSize outer, const QRect &screen)
{
    QRect r(QPoint(0, 0), outer);
    r.moveCenter(screen.center());
    // Pushed to coordinate 0, not to the screen's own left or top.
    if (r.left() < 0)
        r.moveLeft(0);
    if (r.top() < 0)
        r.moveTop(0);
    return r;
}

QRect OntoScreen(QRect r, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return r;
    // A rectangle touching any screen stays where it is; otherwise it is moved into the first
    // screen.
    for (const QRect &s : screens)
        if (s.intersects(r))
            return r;
    const QRect &s = screens.first();
    // std::max keeps the clamp valid when r is wider than the screen, pinning r to the screen's
    // left. Example: screen 0..1919, r 300 wide at 2500 moves to 1620.
    r.moveLeft(std::clamp(r.left(), s.left(), std::max(s.left(), s.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), s.top(), std::max(s.top(), s.bottom() + 1 - r.height())));
    return r;
}

} // namespace ToolbarGeometry

// ---------------------------------------------------------------------------------------------

const TDockRows::Entry *TDockRows::Find(const void *bar) const
{
    for (const Entry &e : FEntries)
        if (e.Bar == bar)
            return &e;
    return nullptr;
}

int TDockRows::RowCount() const
{
    // After Arrange, row numbers are dense, so the highest equals the number of rows; 0 when
    // empty.
    int rows = 0;
    for (const Entry &e : FEntries)
        rows = std::max(rows, e.Row);
    return rows;
}

QList<int> TDockRows::RowPositions() const
{
    QList<int> positions;
    const int rows = RowCount();
    int pos = FirstRowPosition();
    for (int r = 1; r <= rows; ++r) {
        positions << pos;
        // A row reaches as far as its thickest bar. Example: first position 0, border 2, row 1
        // bars 26 and 30 thick: row 2 starts at 28.
        int far = pos;
        for (const Entry &e : FEntries)
            if (e.Row == r)
                far = std::max(far, pos + e.Thickness);
        // The next row overlaps this one's far edge by the border, like neighbours in a row.
        pos = far - FBorder;
    }
    return positions;
}

void TDockRows::Enter(const void *bar, int across, int start, int length, int thickness, int areaLength)
{
    const QList<int> positions = RowPositions();
    int row = int(positions.size()) + 1;
    bool newRow = true;
    // Example, positions 0 and 28: across 28 joins row 2, across 10 opens a new row 2, and across
    // 40 opens row 3.
    for (int i = 0; i < positions.size(); ++i) {
        if (positions[i] == across) {
            row = i + 1;
            newRow = false;
            break;
        }
        if (positions[i] > across) {
            row = i + 1;
            break;
        }
    }
    EnterRow(bar, row, newRow, start, length, thickness, areaLength);
}

void TDockRows::EnterRow(const void *bar, int row, bool newRow, int start, int length, int thickness, int areaLength)
{
    // Removing the bar's old entry first lets a bar already in the area move.
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [bar](const Entry &e) { return e.Bar == bar; }),
                   FEntries.end());
    // Renumber first so that row numbers are dense before a row is opened.
    Arrange(areaLength);
    // A row past the end becomes a new last row whether or not newRow is set.
    row = std::clamp(row, 1, RowCount() + 1);
    // Opening a row moves it and every later row one outward.
    if (newRow)
        for (Entry &e : FEntries)
            if (e.Row >= row)
                ++e.Row;
    Entry entry;
    entry.Bar = bar;
    entry.Row = row;
    entry.Start = start;
    entry.Length = length;
    entry.Thickness = thickness;
    entry.Place = 1 << 20; // after those that start where it does
    FEntries.push_back(entry);
    Arrange(areaLength);
}

void TDockRows::Leave(const void *bar, int areaLength)
{
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [bar](const Entry &e) { return e.Bar == bar; }),
                   FEntries.end());
    Arrange(areaLength);
}

void TDockRows::Update(const void *bar, int start, int length, int thickness, int areaLength)
{
    // The bar keeps its row; Arrange then moves its start into place.
    for (Entry &e : FEntries)
        if (e.Bar == bar) {
            e.Start = start;
            e.Length = length;
            e.Thickness = thickness;
        }
    Arrange(areaLength);
}

void TDockRows::Arrange(int areaLength)
{
    // Rows renumbered 1, 2, ... in order; within a row by start, then by earlier place.
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const Entry &a, const Entry &b) {
        if (a.Row != b.Row)
            return a.Row < b.Row;
        if (a.Start != b.Start)
            return a.Start < b.Start;
        return a.Place < b.Place;
    });
    // The ordered map renumbers old rows by rank; for example, 1, 3, 4 become 1, 2, 3.
    std::map<int, int> renumber;
    for (const Entry &e : FEntries)
        renumber.emplace(e.Row, 0);
    int next = 1;
    for (auto &[old, now] : renumber)
        now = next++;
    for (Entry &e : FEntries)
        e.Row = renumber[e.Row];

    const QList<int> positions = RowPositions();
    size_t first = 0;
    while (first < FEntries.size()) {
        size_t end = first;
        while (end < FEntries.size() && FEntries[end].Row == FEntries[first].Row)
            ++end;
        // Along: pushed along from the area's start (a toolbar may reach over the edge by its
        // border) and past the previous toolbar (overlapping it by the border).
        int minStart = -FBorder;
        for (size_t i = first; i < end; ++i) {
            Entry &e = FEntries[i];
            // Place becomes the index within the row, replacing EnterRow's large mark.
            e.Place = int(i - first);
            e.Across = positions[e.Row - 1];
            // Example, border 2, lengths 20, starts 0 and 10: the second is pushed to 18.
            e.Start = std::max(e.Start, minStart);
            minStart = e.Start + e.Length - FBorder;
        }
        // Pulled back: a toolbar ending beyond the area ends at its end (its length counted at
        // most as the area's); gaps before it close, the nearest first, only as far as needed.
        if (areaLength > 0 && end > first) {
            Entry &last = FEntries[end - 1];
            const int len = std::min(last.Length, areaLength);
            // Continuing with area 37: the last moves to 17 and the first to its limit, 17 + 2 -
            // 20 = -1. With area 35, the first would need -3, beyond -2, so the row is laid out
            // from -2 and overruns the area.
            if (last.Start + len > areaLength) {
                last.Start = areaLength - len;
                for (size_t i = end - 1; i > first; --i) {
                    Entry &prev = FEntries[i - 1];
                    const int limit = FEntries[i].Start + FBorder - prev.Length;
                    if (prev.Start <= limit)
                        break;
                    prev.Start = limit;
                }
                // A row that cannot be made to fit starts at the area's start.
                if (FEntries[first].Start < -FBorder) {
                    int s = -FBorder;
                    for (size_t i = first; i < end; ++i) {
                        FEntries[i].Start = s;
                        s += FEntries[i].Length - FBorder;
                    }
                }
            }
        }
        first = end;
    }
}

int TDockRows::FarEdge() const
{
    // The far edge of the deepest row; 0 with no entries.
    int far = 0;
    for (const Entry &e : FEntries)
        far = std::max(far, e.Across + e.Thickness);
    return far;
}
