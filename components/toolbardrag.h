// The rules of dragging a toolbar: grab points, hot zones, the target under the mouse, the
// floating window's edge resize, its caption height and close box, and snapping a dropped
// toolbar to a row of its dock area. Pure functions over rectangles in one coordinate system
// (screen unless said): TDToolBar (DToolBar.h) feeds them mouse positions and applies the
// results. Any thread; no shared state.
#pragma once

#include "components/toolbartypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace ToolbarDrag {

// The press offset inside a toolbar of size present, scaled into a rectangle of size target
// (rounded): the point of the outline that stays under the mouse.
QPoint GrabPoint(QPoint pressOffset, QSize present, QSize target);

// Hot zones, indexed by the dock area: 0 top, 1 bottom, 2 left, 3 right.
using THotZones = std::array<QRect, 4>;
// Each dock area's screen rectangle widened by border; the top and bottom zones extended up by
// horz.height - grabHorz.y and down by grabHorz.y, the side zones left by vert.width - grabVert.x
// and right by grabVert.x. Areas: top, bottom, left, right.
THotZones HotZones(const std::array<QRect, 4> &areas, int border, QSize horz, QPoint grabHorz, QSize vert,
                   QPoint grabVert);

struct TOutline
{
    QRect Rect;
    bool FloatStyle = false;
    TDockStatus Target = dsTop;
};
// The outline for the mouse at point during a move: the first allowed of top, bottom, left,
// right whose zone holds it (horz or vert size, grab point under the mouse, docked style); else
// floating when allowed (floatSize, grabFloat); else nullopt (outline and target stay).
std::optional<TOutline> MoveTarget(QPoint mouse, const THotZones &zones, TDockOptions options, QSize horz,
                                   QPoint grabHorz, QSize vert, QPoint grabVert, QSize floatSize, QPoint grabFloat);

// Edge-resize modes of a floating toolbar.
enum TEdgeMode { emMove = 0, emTop = 1, emLeft = 2, emBottom = 3, emRight = 4 };
// The mode for a point inside a floating window of size size (window coordinates).
TEdgeMode EdgeModeAt(QPoint p, QSize size, int frameWidth);

struct TEdgeResize
{
    QRect Outline;
    int FloatIndex = 0;
};
// The outline while an edge is dragged: start is the outline at the press, delta the mouse's
// move since the press; the chosen layout of floatSizes (client width, height) sets the size.
TEdgeResize EdgeResize(TEdgeMode mode, const QRect &start, QPoint delta, const QList<QSize> &floatSizes,
                       int frameWidth, int captionHeight);

// The caption strip's height: none 0; default and small half the system caption height + 2;
// font the caption font's point size + 4; standard system caption - system border - 1.
int CaptionHeightFor(TCaptionType type, int systemCaption, int systemBorder, int fontPointSize);

// The close box of a floating window of width width (window coordinates): the button at the
// right end of the caption in the new look, the left square in the old look; empty when there
// is no close box (CloseBox off or no caption). A press here never starts a drag.
QRect CloseBoxRect(int width, int frameWidth, int captionHeight, bool closeBox, TCaptionType type, bool newLook);

// Where a toolbar dropped in a dock area goes: across is the outline's start across the area,
// controlHeight the dropped toolbar's; rows: each row's position across and far edge, in order.
struct TSnap
{
    int Row = 1;         // 1-based row number in the result
    bool NewRow = false; // open a new row at Row (that row and later ones move outward)
};
struct TRowSpan
{
    int Start = 0;
    int FarEdge = 0;
};
TSnap SnapToRow(const QList<TRowSpan> &rows, int across, int controlHeight);

} // namespace ToolbarDrag
