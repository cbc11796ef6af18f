/*
 * Checks the geometry helpers of ToolbarDrag, each a free function of plain sizes, points and
 * rectangles: snapping to a dock row, scaling the grab point, hot zones and move targets, picking
 * a floating layout while resizing, hit-testing edges, caption heights and the close box. Each
 * test feeds fixed numbers and compares the result directly, so no widget is needed.
 */
#include "components/toolbardrag.h"

#include <gtest/gtest.h>

namespace {

using namespace ToolbarDrag;

TEST(ToolbarDrag, SnapToRow)
{
    // Controls 24 high; rows of a top area at 0 and 30, each 32 thick.
    const QList<TRowSpan> oneRow = {{0, 32}};
    // The two rows overlap by 2 pixels, since the second starts at 30 before the first ends at 32.
    const QList<TRowSpan> twoRows = {{0, 32}, {30, 62}};
    struct Case {
        const char *name;
        QList<TRowSpan> rows;
        int across;
        int row;
        bool newRow;
    } cases[] = {
        {"0.1 of a row below its start joins it", oneRow, 2, 1, false},
        {"0.1 of a row above its start joins it", oneRow, -2, 1, false},
        {"0.3 below docks after it", oneRow, 7, 2, true},
        {"0.5 above the first row opens a new first row", oneRow, -12, 1, true},
        {"0.3 below the first of two rows stands where the second row is", twoRows, 7, 2, false},
        {"between two rows opens a row between them", twoRows, 20, 2, true},
        {"on the second row joins it", twoRows, 31, 2, false},
        {"far beyond every row opens a last row", twoRows, 100, 3, true},
        {"no rows yet", {}, 40, 1, true},
    };
    // Rows are counted from 1, so an empty list gives a new row 1. A row past the last one gives a
    // new row 3 here.
    for (const Case &c : cases) {
        const TSnap snap = SnapToRow(c.rows, c.across, 24);
        EXPECT_EQ(snap.Row, c.row) << c.name;
        EXPECT_EQ(snap.NewRow, c.newRow) << c.name;
    }
}

TEST(ToolbarDrag, GrabPointScalesThePressOffset)
{
    // The offset is scaled by the new size over the old: 10 × 59 / 86 ≈ 6.9 gives 7, and 12 × 58 /
    // 32 = 21.75 gives 22. An old size of zero gives the origin.
    EXPECT_EQ(GrabPoint(QPoint(10, 12), QSize(86, 32), QSize(59, 58)), QPoint(7, 22));
    EXPECT_EQ(GrabPoint(QPoint(10, 12), QSize(86, 32), QSize(86, 32)), QPoint(10, 12));
    EXPECT_EQ(GrabPoint(QPoint(10, 12), QSize(0, 0), QSize(86, 32)), QPoint(0, 0));
}

TEST(ToolbarDrag, HotZonesAndTargets)
{
    // A form 800 by 600 on the screen at (100, 100) whose four areas are still empty.
    const std::array<QRect, 4> areas = {QRect(QPoint(100, 100), QSize(800, 0)), QRect(QPoint(100, 700), QSize(800, 0)),
                                        QRect(QPoint(100, 100), QSize(0, 600)), QRect(QPoint(900, 100), QSize(0, 600))};
    // Each expected outline is the mouse minus the grab point for that shape. For example, (400,
    // 105) − (10, 12) = (390, 93) at the top, and (400, 400) − (8, 9) = (392, 391) when floating.
    const QSize horz(86, 32), vert(32, 86), floating(67, 78);
    const QPoint grabH(10, 12), grabV(12, 10), grabF(8, 9);
    const THotZones zones = HotZones(areas, 2, horz, grabH, vert, grabV);
    // The top zone reaches up by the rest of the toolbar below the grab point and down by it.
    EXPECT_EQ(zones[0].top(), 100 - 2 - (32 - 12));
    EXPECT_EQ(zones[0].bottom(), 100 + 1 + 12);
    struct Case {
        const char *name;
        QPoint mouse;
        TDockOptions options;
        bool moves;
        TDockStatus target;
        QRect rect;
    } cases[] = {
        {"over the top edge", {400, 105}, AllDockOptions, true, dsTop, QRect(QPoint(390, 93), horz)},
        {"over the bottom edge", {400, 705}, AllDockOptions, true, dsBottom, QRect(QPoint(390, 693), horz)},
        {"over the left edge", {105, 400}, AllDockOptions, true, dsLeft, QRect(QPoint(93, 390), vert)},
        {"top-left corner: top wins", {105, 105}, AllDockOptions, true, dsTop, QRect(QPoint(95, 93), horz)},
        {"top not allowed: left", {105, 105}, TDockOptions(AllDockOptions & ~DockOptionBit(doAllowTop)), true, dsLeft,
         QRect(QPoint(93, 95), vert)},
        {"in the open", {400, 400}, AllDockOptions, true, dsFloat, QRect(QPoint(392, 391), floating)},
        {"in the open without floating", {400, 400}, TDockOptions(AllDockOptions & ~DockOptionBit(doAllowFloat)), false,
         dsTop, {}},
    };
    for (const Case &c : cases) {
        const auto outline = MoveTarget(c.mouse, zones, c.options, horz, grabH, vert, grabV, floating, grabF);
        ASSERT_EQ(outline.has_value(), c.moves) << c.name;
        if (!outline)
            continue;
        EXPECT_EQ(outline->Target, c.target) << c.name;
        EXPECT_EQ(outline->Rect, c.rect) << c.name;
        EXPECT_EQ(outline->FloatStyle, c.target == dsFloat) << c.name;
    }
}

TEST(ToolbarDrag, EdgeResizePicksTheLayout)
{
    // Three 24-pixel buttons: layouts of 3, 2 + 1 and 1 per row; frame 4, caption 11.
    const QList<QSize> layouts = {QSize(86, 31), QSize(59, 58), QSize(32, 85)};
    const QRect start(100, 100, 67, 78); // the middle layout
    struct Case {
        const char *name;
        TEdgeMode mode;
        QPoint delta;
        int index;
        QRect outline;
    } cases[] = {
        {"bottom down a little: the next taller layout", emBottom, {0, 10}, 2, QRect(100, 100, 40, 105)},
        {"bottom up a little: stays", emBottom, {0, -10}, 1, start},
        {"bottom up below one row: one long row", emBottom, {0, -30}, 0, QRect(100, 100, 94, 51)},
        {"top down: the bottom edge stays", emTop, {0, 30}, 0, QRect(100, 127, 94, 51)},
        {"top far up: the tallest", emTop, {0, -300}, 2, QRect(100, 73, 40, 105)},
        {"right out: one long row", emRight, {30, 0}, 0, QRect(100, 100, 94, 51)},
        {"right in a little: stays", emRight, {-20, 0}, 1, start},
        {"right in: one column", emRight, {-30, 0}, 2, QRect(100, 100, 40, 105)},
        {"left out: the right edge stays", emLeft, {-30, 0}, 0, QRect(73, 100, 94, 51)},
    };
    for (const Case &c : cases) {
        const TEdgeResize r = EdgeResize(c.mode, start, c.delta, layouts, 4, 11);
        EXPECT_EQ(r.FloatIndex, c.index) << c.name;
        EXPECT_EQ(r.Outline, c.outline) << c.name;
    }
}

TEST(ToolbarDrag, EdgeModes)
{
    const QSize size(67, 78);
    struct Case { QPoint p; TEdgeMode mode; } cases[] = {
        {{30, 1}, emTop}, {{30, 76}, emBottom}, {{1, 30}, emLeft}, {{65, 30}, emRight}, {{30, 30}, emMove}, {{1, 1}, emTop},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EdgeModeAt(c.p, size, 4), c.mode) << c.p.x() << "," << c.p.y();
}

TEST(ToolbarDrag, CaptionHeightsByCaptionType)
{
    struct Case { TCaptionType type; int height; } cases[] = {
        {ctNone, 0}, {ctDefault, 11}, {ctSmall, 11}, {ctFont, 12}, {ctStandard, 16},
    };
    // The three numeric arguments are the same in every case; only the caption type changes the
    // height.
    for (const Case &c : cases)
        EXPECT_EQ(CaptionHeightFor(c.type, 18, 1, 8), c.height) << int(c.type);
}

TEST(ToolbarDrag, CloseBoxIsTheBoxOnly)
{
    // Changing only the last argument moves the 11 by 11 box from x 84 to x 4. With the fourth
    // argument false, or a zero size with ctNone, no box is returned.
    EXPECT_EQ(CloseBoxRect(100, 4, 11, true, ctDefault, true), QRect(84, 4, 11, 11));
    EXPECT_EQ(CloseBoxRect(100, 4, 11, true, ctDefault, false), QRect(4, 4, 11, 11));
    EXPECT_TRUE(CloseBoxRect(100, 4, 11, false, ctDefault, true).isEmpty());
    EXPECT_TRUE(CloseBoxRect(100, 4, 0, true, ctNone, true).isEmpty());
    // A press in the middle of the caption drags; it does not close.
    EXPECT_FALSE(CloseBoxRect(100, 4, 11, true, ctDefault, true).contains(QPoint(50, 8)));
}

} // namespace
