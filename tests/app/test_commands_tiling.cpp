// Geometry of the Window menu's arrangements.
#include "mainwin/tiling.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Rectangles cover the area exactly: inside it, no overlaps, and their areas add up.
void expectCover(const QRect &area, const QList<QRect> &rects)
{
    // The sum is kept in long long so width times height cannot overflow int; with the containment
    // and no-overlap checks, an equal total proves there is no gap.
    long long total = 0;
    for (int i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(area.contains(rects[i])) << i;
        total += (long long)rects[i].width() * rects[i].height();
        for (int j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    }
    EXPECT_EQ(total, (long long)area.width() * area.height());
}

// One table row: window count and mode go in, and the exact rectangles expected back are listed in
// window order.
struct TileCase
{
    const char *name;
    int count;
    TTileMode mode;
    QList<QRect> rects;
};
void PrintTo(const TileCase &c, std::ostream *os) { *os << c.name; }

class TileTable : public testing::TestWithParam<TileCase> {};

// The area is offset from the origin, so the expected rectangles also show that tiles are placed
// relative to the area's top-left corner.
const QRect area(10, 20, 600, 400);

TEST_P(TileTable, CoversTheAreaInWindowOrder)
{
    const TileCase &c = GetParam();
    const QList<QRect> rects = TileRects(area, c.count, c.mode);
    EXPECT_EQ(rects, c.rects);
    expectCover(area, rects);
}

// Worked splits: 400 high by three is 133 remainder 1, so the last tile takes 134 and the tops
// fall at 20, 153 and 286. Four windows make a 2 by 2 grid filled column by column. Five
// horizontal make two 300-wide columns, the first with rows of 200 and 200, the second with 133,
// 133 and 134; five vertical mirror this with two 200-high rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileTable,
    testing::Values(
        TileCase{"OneFillsTheArea", 1, TTileMode::Horizontal, {area}},
        TileCase{"TwoHorizontalOneAboveTheOther", 2, TTileMode::Horizontal,
                 {QRect(10, 20, 600, 200), QRect(10, 220, 600, 200)}},
        TileCase{"TwoVerticalSideBySide", 2, TTileMode::Vertical,
                 {QRect(10, 20, 300, 400), QRect(310, 20, 300, 400)}},
        TileCase{"ThreeHorizontalUnevenSplit", 3, TTileMode::Horizontal,
                 {QRect(10, 20, 600, 133), QRect(10, 153, 600, 133), QRect(10, 286, 600, 134)}},
        TileCase{"FourIsAGrid", 4, TTileMode::Horizontal,
                 {QRect(10, 20, 300, 200), QRect(10, 220, 300, 200), QRect(310, 20, 300, 200),
                  QRect(310, 220, 300, 200)}},
        TileCase{"FiveHorizontalLastColumnTakesMore", 5, TTileMode::Horizontal,
                 {QRect(10, 20, 300, 200), QRect(10, 220, 300, 200), QRect(310, 20, 300, 133),
                  QRect(310, 153, 300, 133), QRect(310, 286, 300, 134)}},
        TileCase{"FiveVerticalLastRowTakesMore", 5, TTileMode::Vertical,
                 {QRect(10, 20, 300, 200), QRect(310, 20, 300, 200), QRect(10, 220, 200, 200),
                  QRect(210, 220, 200, 200), QRect(410, 220, 200, 200)}}));

TEST(Tiling, ManyWindowsStillCoverTheArea)
{
    // Every count from 1 to 30, in both modes, must give one rectangle per window and an exact
    // cover.
    for (int n = 1; n <= 30; ++n)
        for (TTileMode mode : {TTileMode::Horizontal, TTileMode::Vertical}) {
            const QList<QRect> rects = TileRects(area, n, mode);
            ASSERT_EQ(rects.size(), n);
            expectCover(area, rects);
        }
    // A count of zero or an empty area yields no rectangles at all.
    EXPECT_TRUE(TileRects(area, 0, TTileMode::Horizontal).isEmpty());
    EXPECT_TRUE(TileRects(QRect(), 3, TTileMode::Horizontal).isEmpty());
}

TEST(Cascade, StepsDownAndRightWithOneSize)
{
    // Three windows 20 apart: each is the area shrunk by two steps, 600 minus 40 by 400 minus 40,
    // at offsets 0, 20 and 40.
    const QList<QRect> rects = CascadeRects(QRect(0, 0, 600, 400), 3, 20);
    EXPECT_EQ(rects, (QList<QRect>{QRect(0, 0, 560, 360), QRect(20, 20, 560, 360), QRect(40, 40, 560, 360)}));
}

// Each window keeps at least half the area; a long cascade starts again at the top left.
TEST(Cascade, LongRunsStartOverAndStayInside)
{
    const QRect a(0, 0, 600, 400);
    const QList<QRect> rects = CascadeRects(a, 25, 20);
    ASSERT_EQ(rects.size(), 25);
    // Half of 400 is 200: ten steps of 20, so runs of 11.
    EXPECT_EQ(rects[10].topLeft(), QPoint(200, 200));
    EXPECT_EQ(rects[11].topLeft(), QPoint(0, 0));
    for (const QRect &r : rects) {
        EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y();
        EXPECT_GE(r.height(), a.height() / 2);
        EXPECT_GE(r.width(), a.width() / 2);
    }
}

TEST(ArrangeIcons, RowsAlongTheBottom)
{
    // Two 100-wide icons fit across 250, so each row holds two, filled left to right, starting at
    // the bottom row at 400 minus 30 and going upward; the fifth icon starts a third row at 310.
    const QList<QRect> rects = IconRects(QRect(0, 0, 250, 400), 5, QSize(100, 30));
    EXPECT_EQ(rects, (QList<QRect>{QRect(0, 370, 100, 30), QRect(100, 370, 100, 30), QRect(0, 340, 100, 30),
                                   QRect(100, 340, 100, 30), QRect(0, 310, 100, 30)}));
}

} // namespace
