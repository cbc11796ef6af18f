/*
 * Checks the toolbar geometry helpers and the dock-row bookkeeping against pixel numbers worked
 * out by hand. The ToolbarGeometry functions take control sizes and a TToolbarMetrics and return
 * docked sizes, the list of floating layouts, button positions, a reading order and rectangles on
 * the screen. Every expected value follows from the small-button metrics below. TDockRows is
 * driven through Enter, EnterRow and Leave, using the address of an int as each toolbar's
 * identity. Find, RowPositions and FarEdge then read back the rows and starts it assigned.
 */
#include "components/toolbargeometry.h"

#include <gtest/gtest.h>

namespace {

TToolbarMetrics smallButtons()
{
    TToolbarMetrics m;
    m.LRSpace = 4;
    m.TBSpace = 4;
    m.ControlHeight = 24;
    m.ControlPlaceMent = -1;
    return m;
}

const QList<QSize> threeButtons = {QSize(24, 22), QSize(24, 22), QSize(24, 22)};

TEST(ToolbarGeometry, DockedAndFloatingSizes)
{
    const TToolbarMetrics m = smallButtons();
    // The docked width is the margins, the buttons and a 3-pixel gap between neighbours: 4 + 24 +
    // 3 + 24 + 3 + 24 + 4 = 86. The height of 32 is the 24-pixel control height plus both 4-pixel
    // margins, and the vertical size is the same rectangle turned. FloatSizes lists one layout per
    // row count, and each extra row adds 27 to the height (31, 58, 85).
    struct Case {
        const char *name;
        QList<QSize> controls;
        QSize horz, vert;
        QList<QSize> floats;
    } cases[] = {
        {"three 24-pixel buttons", threeButtons, QSize(86, 32), QSize(32, 86),
         {QSize(86, 31), QSize(59, 58), QSize(32, 85)}},
        {"no controls", {}, QSize(29, 32), QSize(32, 29), {QSize(24, 24)}},
        {"one button", {QSize(24, 22)}, QSize(32, 32), QSize(32, 32), {QSize(32, 31)}},
        // Four controls: 4 per row, 3 + 1, 2 + 2 (as high as 3 + 1, narrower), one column.
        {"four buttons", {QSize(24, 22), QSize(24, 22), QSize(24, 22), QSize(24, 22)}, QSize(113, 32), QSize(32, 113),
         {QSize(113, 31), QSize(86, 58), QSize(59, 58), QSize(32, 112)}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ToolbarGeometry::HorzSize(c.controls, m), c.horz) << c.name;
        EXPECT_EQ(ToolbarGeometry::VertSize(c.controls, m), c.vert) << c.name;
        EXPECT_EQ(ToolbarGeometry::FloatSizes(c.controls, m), c.floats) << c.name;
    }
}

TEST(ToolbarGeometry, OldLookGrowsBothDockedRectangles)
{
    TToolbarMetrics m = smallButtons();
    // GrowDocked adds 2 pixels to both sides of each docked rectangle, so 86 x 32 becomes 88 x 34.
    m.GrowDocked = true;
    EXPECT_EQ(ToolbarGeometry::HorzSize(threeButtons, m), QSize(88, 34));
    EXPECT_EQ(ToolbarGeometry::VertSize(threeButtons, m), QSize(34, 88));
}

TEST(ToolbarGeometry, SideDockedWithControlWidthTakesTheFloatingLayout)
{
    TToolbarMetrics m = smallButtons();
    m.UseControlWidth = true;
    const QSize layout(59, 58);
    EXPECT_EQ(ToolbarGeometry::VertSize(threeButtons, m, &layout), layout);
    EXPECT_EQ(ToolbarGeometry::VertSize(threeButtons, m, nullptr), QSize(32, 29));
}

TEST(ToolbarGeometry, FlowLayoutPlacesButtonsAndWrapsRows)
{
    TToolbarMetrics m = smallButtons();
    m.FrameWidth = 4;
    m.CaptionHeight = 11;
    // Docked buttons sit at x 4, 31 and 58, in steps of 24 + 3. They sit at y 5, which is the
    // 4-pixel margin plus 1, because a 22-pixel button is centred in the 24-pixel control height.
    // At width 85 the third button, ending at 82, still fits; at 84 it wraps to y 32, one 27-pixel
    // row down. Floating widths are the layout's width plus both 4-pixel frames, which also move
    // every button 4 to the right.
    struct Case {
        const char *name;
        int width;
        bool floating;
        QList<QPoint> at;
    } cases[] = {
        {"docked, one row", 86, false, {{4, 5}, {31, 5}, {58, 5}}},
        {"docked, last width that holds three", 85, false, {{4, 5}, {31, 5}, {58, 5}}},
        {"docked, too narrow for the third", 84, false, {{4, 5}, {31, 5}, {4, 32}}},
        {"floating, middle layout", 59 + 8, true, {{8, 22}, {35, 22}, {8, 49}}},
        {"floating, one column", 32 + 8, true, {{8, 22}, {8, 49}, {8, 76}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolbarGeometry::Arrange(threeButtons, c.width, m, c.floating), c.at) << c.name;
}

TEST(ToolbarGeometry, LowerControlsAreCentredInTheirRow)
{
    const TToolbarMetrics m = smallButtons();
    // The 12-pixel button is centred in the 24-pixel row: 4 + (24 - 12) / 2 = 10. The 23-pixel one
    // gets 4 + 0 because the odd pixel rounds down. The second button starts at 4 + 12 + 3 = 19.
    const QList<QPoint> at = ToolbarGeometry::Arrange({QSize(12, 12), QSize(24, 23)}, 200, m, false);
    EXPECT_EQ(at, (QList<QPoint>{{4, 10}, {19, 4}}));
}

TEST(ToolbarGeometry, ReadingOrder)
{
    struct Case {
        const char *name;
        QList<QRect> controls;
        QList<int> order;
    } cases[] = {
        {"already in order", {QRect(4, 5, 24, 22), QRect(31, 5, 24, 22), QRect(58, 5, 24, 22)}, {0, 1, 2}},
        {"right to left in one row", {QRect(58, 5, 24, 22), QRect(31, 5, 24, 22), QRect(4, 5, 24, 22)}, {2, 1, 0}},
        {"second row listed first", {QRect(4, 32, 24, 22), QRect(4, 5, 24, 22), QRect(31, 5, 24, 22)}, {1, 2, 0}},
        {"all at the origin keep their order", {QRect(0, 0, 24, 22), QRect(0, 0, 24, 22), QRect(0, 0, 24, 22)}, {0, 1, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolbarGeometry::ReadingOrder(c.controls, -1), c.order) << c.name;
}

TEST(ToolbarGeometry, FloatIndexChoice)
{
    // An index of -1 picks the middle layout, count / 2, so 3 gives 1 and 4 gives 2. Other indexes
    // are clamped into 0..count - 1, so 5 of 3 gives 2 and -7 gives 0. With no layouts at all, the
    // index comes back unchanged.
    struct Case { int index, count, chosen; } cases[] = {
        {-1, 3, 1}, {-1, 1, 0}, {-1, 4, 2}, {5, 3, 2}, {0, 3, 0}, {-7, 3, 0}, {2, 0, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolbarGeometry::ChooseFloatIndex(c.index, c.count), c.chosen) << c.index << " of " << c.count;
}

TEST(ToolbarGeometry, FloatingRectanglesStayOnScreen)
{
    const QRect screen(0, 0, 800, 600);
    // Centring gives (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275; a rectangle wider than the
    // screen starts at the screen's left edge.
    EXPECT_EQ(ToolbarGeometry::CentredFloatRect(QSize(100, 50), screen), QRect(350, 275, 100, 50));
    EXPECT_EQ(ToolbarGeometry::CentredFloatRect(QSize(1000, 50), screen).topLeft(), QPoint(0, 275));
    // A rectangle wholly off the screen is moved just inside it, to 800 - 100 = 700 and y 0, while
    // one partly on the screen keeps its place.
    EXPECT_EQ(ToolbarGeometry::OntoScreen(QRect(5000, -900, 100, 50), {screen}), QRect(700, 0, 100, 50));
    EXPECT_EQ(ToolbarGeometry::OntoScreen(QRect(790, 10, 100, 50), {screen}), QRect(790, 10, 100, 50));
    EXPECT_EQ(ToolbarGeometry::FloatOuterSize(QSize(59, 58), smallButtons()).height(), 58 + 8 + 0 + 1);
}

// Rows of a top area in the new look: base 2, border 2, toolbars 32 thick.
struct Bars
{
    // The members' values are never read; only their addresses matter, as four distinct toolbar
    // identities.
    int a = 0, b = 0, c = 0, d = 0;
};

TEST(DockRows, RowsStackAndRenumber)
{
    Bars bars;
    TDockRows rows(2, 2);
    rows.Enter(&bars.a, 0, 0, 86, 32, 500);
    rows.Enter(&bars.b, 0, 100, 86, 32, 500); // same position: same row
    rows.Enter(&bars.c, 500, 0, 86, 32, 500); // beyond every row: a new last row
    EXPECT_EQ(rows.RowCount(), 2);
    // Rows overlap by the 2-pixel border, so the second row starts at 32 - 2 = 30 and the far edge
    // is 30 + 32 = 62.
    EXPECT_EQ(rows.RowPositions(), (QList<int>{0, 30}));
    EXPECT_EQ(rows.Find(&bars.c)->Across, 30);
    EXPECT_EQ(rows.FarEdge(), 62);
    // A new first row moves the others outward by one row.
    rows.EnterRow(&bars.d, 1, true, 0, 86, 32, 500);
    EXPECT_EQ(rows.Find(&bars.a)->Row, 2);
    EXPECT_EQ(rows.Find(&bars.c)->Across, 60);
    // Leaving the emptied first row moves the rows behind it back.
    rows.Leave(&bars.d, 500);
    EXPECT_EQ(rows.Find(&bars.a)->Row, 1);
    EXPECT_EQ(rows.Find(&bars.c)->Across, 30);
}

TEST(DockRows, PushAlongAndPullBack)
{
    // Each case places toolbars of length 86 on row 1 of a fresh TDockRows. Neighbours share the
    // 2-pixel border, so a pushed toolbar starts at 86 - 2 = 84. An overflowing last toolbar is
    // pulled back to area - 86 (200 - 86 = 114). If that reaches into the one before, that one
    // moves too (170 - 86 = 84, then 84 - 84 = 0). No start goes below -2, so in an area of 150
    // the row overflows at -2 and 82.
    struct Case {
        const char *name;
        int area;
        QList<int> starts; // wanted starts, lengths 86
        QList<int> placed;
    } cases[] = {
        {"apart", 500, {0, 200}, {0, 200}},
        {"overlapping: pushed along, sharing the border", 500, {0, 40}, {0, 84}},
        {"before the area's start: reaches over by the border only", 500, {-50}, {-2}},
        {"last one overflows: pulled back, gap closed", 200, {0, 150}, {0, 114}},
        {"pulled back only as far as needed", 200, {10, 120}, {10, 114}},
        {"pulling back moves the one before it", 170, {10, 100}, {0, 84}},
        {"row too long: starts at the area's start", 150, {0, 100}, {-2, 82}},
    };
    for (const Case &c : cases) {
        int ids[4];
        TDockRows rows(2, 2);
        for (int i = 0; i < c.starts.size(); ++i)
            rows.EnterRow(&ids[i], 1, false, c.starts[i], 86, 32, c.area);
        QList<int> placed;
        for (int i = 0; i < c.starts.size(); ++i)
            placed << rows.Find(&ids[i])->Start;
        EXPECT_EQ(placed, c.placed) << c.name;
    }
}

} // namespace
