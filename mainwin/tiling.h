#pragma once
// Where the Window menu's arrangements put the document windows, as rectangles in the frame's
// client area. Pure geometry, so the layouts are tested without windows; the main window applies
// them to its sub-windows (minimized ones are icons and take no part in tiling or cascading).

#include <QList>
#include <QRect>
#include <QSize>

enum class TTileMode {
    Horizontal, // wide windows one above the other; several columns of them when many
    Vertical,   // tall windows side by side; several rows of them when many
};

// count rectangles that cover area without overlap, in window order. Horizontal tiling uses
// floor(sqrt(count)) columns, the later columns taking one window more when they do not divide
// evenly; vertical tiling is the same with rows and columns exchanged.
QList<QRect> TileRects(const QRect &area, int count, TTileMode mode);

// count rectangles stepped down and right by step, the last one in front. All share one size: the
// area less the steps of one run. A run holds at most as many windows as fit in half the area, so
// that each stays at least half the area's size; the next run starts again at the top left.
QList<QRect> CascadeRects(const QRect &area, int count, int step);

// count icon places left to right along the bottom of area, further rows above.
QList<QRect> IconRects(const QRect &area, int count, const QSize &icon);
