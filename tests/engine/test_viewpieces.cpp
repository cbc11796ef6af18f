// The editor view's window-free pieces: marker glyphs, bar arithmetic, caret shapes and the row
// painter's runs and pixels.
#include "engine/caretshape.h"
#include "engine/linepainter.h"
#include "engine/markerglyphs.h"
#include "engine/scrollscale.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <set>

namespace {

TEST(MarkerGlyphs, TenDistinctGlyphsInOneStrip)
{
    const QImage &strip = MarkerGlyphs::MarkersImage();
    ASSERT_EQ(strip.width(), MarkerGlyphs::GlyphCount * MarkerGlyphs::GlyphWidth);
    ASSERT_EQ(strip.height(), MarkerGlyphs::GlyphHeight);
    std::set<QByteArray> seen;
    for (int n = 0; n < MarkerGlyphs::GlyphCount; ++n) {
        const QImage g = strip.copy(n * MarkerGlyphs::GlyphWidth, 0, MarkerGlyphs::GlyphWidth,
                                    MarkerGlyphs::GlyphHeight);
        // Cut corners stay transparent so the margin shows through; the digit is drawn.
        EXPECT_EQ(qAlpha(g.pixel(0, 0)), 0) << n;
        int digitPixels = 0;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                digitPixels += g.pixelColor(x, y) == MarkerGlyphs::DigitColor();
        EXPECT_GT(digitPixels, 8) << n;
        seen.insert(QByteArray(reinterpret_cast<const char *>(g.constBits()), int(g.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 10u);  // every marker can be told apart
    // Glyphs must fit the default left margin of 15 pixels, drawn at x = 1.
    EXPECT_LE(MarkerGlyphs::GlyphWidth, 14);
}

TEST(MarginCursor, PointsWithItsHotSpotAtTheTip)
{
    const QCursor c = MarginCursor();
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(14, 0));
}

TEST(ScrollScale, BarActionsMoveByLinesAndPages)
{
    struct Case {
        QAbstractSlider::SliderAction action;
        int vert;  // with 40 visible rows
        int horz;  // with 100 visible columns
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1, 1},
        {QAbstractSlider::SliderSingleStepSub, -1, -1},
        {QAbstractSlider::SliderPageStepAdd, 40, 99},
        {QAbstractSlider::SliderPageStepSub, -40, -99},
        {QAbstractSlider::SliderMove, 0, 0},
        {QAbstractSlider::SliderToMaximum, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScrollScale::VertDelta(c.action, 40), c.vert) << c.action;
        EXPECT_EQ(ScrollScale::HorzDelta(c.action, 100), c.horz) << c.action;
    }
    // A one-column view still pages by one.
    EXPECT_EQ(ScrollScale::HorzDelta(QAbstractSlider::SliderPageStepAdd, 1), 1);
    // A view right of the range shows the thumb at the end; an inverted range does not crash.
    EXPECT_EQ(ScrollScale::Thumb(2000, 0, 512), 512);
    EXPECT_EQ(ScrollScale::Thumb(-3, 1, 9), 1);
    EXPECT_EQ(ScrollScale::Thumb(5, 1, 0), 1);
}

TEST(CaretShape, RectanglesInTheCell)
{
    struct Case {
        TEditCaret caret;
        QRect expected;  // cell at (10, 20), 8 x 16
    };
    const Case cases[] = {
        {{TEditCaret::csVertLine, 2}, {10, 20, 2, 16}},
        {{TEditCaret::csVertLine, 0}, {10, 20, 2, 16}},
        {{TEditCaret::csVertLine, 30}, {10, 20, 8, 16}},
        {{TEditCaret::csHorzLine, 3}, {10, 33, 8, 3}},
        {{TEditCaret::csBlock, 0}, {10, 20, 8, 16}},
        {{TEditCaret::csHalfBlock, 0}, {10, 28, 8, 8}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaretRect(c.caret, 10, 20, 8, 16), c.expected) << int(c.caret.Shape) << "/" << c.caret.Width;
}

TEST(RowSelection, ThePartOfASelectionOnEachLine)
{
    struct Case {
        int line, from, to;
    };
    // Selection from line 2 display column 5 to line 4 display column 3.
    const Case cases[] = {
        {1, 0, 0}, {2, 5, INT_MAX}, {3, 1, INT_MAX}, {4, 1, 3}, {5, 0, 0},
    };
    for (const Case &c : cases) {
        const TRowSelection s = RowSelection(c.line, 2, 5, 4, 3);
        EXPECT_EQ(s.From, c.from) << c.line;
        EXPECT_EQ(s.To, c.to) << c.line;
    }
    EXPECT_TRUE(RowSelection(3, 0, 0, 0, 0).Empty());  // none shown
    EXPECT_FALSE(RowSelection(2, 2, 3, 2, 7).Empty());
}

TEST(LinePainter, RunsInVisibleCells)
{
    struct Case {
        const char *what;
        int leftColumn, count;
        TRowSelection sel;
        int selFrom, selTo;
    };
    const Case cases[] = {
        {"none", 0, 20, {}, 0, 0},
        {"inside", 0, 20, {3, 6}, 2, 5},
        {"scrolled", 10, 20, {13, 16}, 2, 5},
        {"left of view", 10, 20, {2, 5}, 0, 0},
        {"starts left of view", 10, 20, {5, 14}, 0, 3},
        {"past the line end", 0, 20, {4, INT_MAX}, 3, 20},
        {"right of view", 0, 20, {30, 40}, 0, 0},
        {"to the right edge", 0, 20, {1, 25}, 0, 20},
    };
    for (const Case &c : cases) {
        const auto r = TLinePainter::Runs(10, c.leftColumn, c.count, c.sel);
        EXPECT_EQ(r.SelFrom, c.selFrom) << c.what;
        EXPECT_EQ(r.SelTo, c.selTo) << c.what;
    }
}

// Paints a row and reports the colour found at the middle of the bottom pixel row of each cell,
// which glyphs never reach with the row's one-pixel top gap and a short ascent.
class LinePainterPixels : public ::testing::Test {
protected:
    static constexpr int Cw = 8, Lh = 16, Cells = 12;
    TLineColors colors;
    QImage image{Cells * Cw + 10, Lh, QImage::Format_RGB32};
    TCellMetrics cells{Cw, Lh, 10};

    void SetUp() override
    {
        colors.Text = Qt::black;
        colors.Background = Qt::white;
        colors.SelText = Qt::yellow;
        colors.SelBackground = QColor(0, 0, 160);
        image.fill(Qt::green);
    }
    void paint(const QByteArray &text, int left, TRowSelection sel)
    {
        QPainter p(&image);
        TLinePainter painter(QFontDatabase::systemFont(QFontDatabase::FixedFont), cells);
        painter.PaintRow(p, QRect(0, 0, Cells * Cw, Lh), text.constData(), int(text.size()), left, Cells, sel,
                         colors);
    }
    QColor cellBottom(int cell) const { return image.pixelColor(cell * Cw + Cw / 2, Lh - 1); }
};

TEST_F(LinePainterPixels, SelectionRunAndTheRestOfTheRowAreFilled)
{
    paint("abcdef", 0, {3, 5});
    EXPECT_EQ(cellBottom(0), colors.Background);
    EXPECT_EQ(cellBottom(1), colors.Background);
    EXPECT_EQ(cellBottom(2), colors.SelBackground);
    EXPECT_EQ(cellBottom(3), colors.SelBackground);
    EXPECT_EQ(cellBottom(4), colors.Background);
    // The last run reaches the right edge of the text area and no further.
    EXPECT_EQ(cellBottom(Cells - 1), colors.Background);
    EXPECT_EQ(image.pixelColor(Cells * Cw + 2, 4), QColor(Qt::green));
}

TEST_F(LinePainterPixels, SelectionGoingOnPastTheLineFillsToTheEdge)
{
    paint("abc", 0, {2, INT_MAX});
    EXPECT_EQ(cellBottom(0), colors.Background);
    EXPECT_EQ(cellBottom(1), colors.SelBackground);
    EXPECT_EQ(cellBottom(Cells - 1), colors.SelBackground);
}

TEST_F(LinePainterPixels, ControlCharactersTakeOneVisibleCellEach)
{
    // Bytes 1 and 27 between letters: each gets a box in its own cell; the blank cell stays empty.
    paint(QByteArray("a\x01 \x1b", 4) + "b", 0, {});
    auto inkIn = [&](int cell) {
        int ink = 0;
        for (int y = 0; y < Lh; ++y)
            for (int x = cell * Cw; x < (cell + 1) * Cw; ++x)
                ink += image.pixelColor(x, y) == colors.Text;
        return ink;
    };
    EXPECT_GT(inkIn(1), 6);
    EXPECT_EQ(inkIn(2), 0);
    EXPECT_GT(inkIn(3), 6);
    EXPECT_EQ(inkIn(1), inkIn(3));  // the same placeholder for every control character
}

TEST_F(LinePainterPixels, ScrolledRowStartsAtLeftColumn)
{
    // Columns 1..4 scrolled off: the selection of display columns 5..6 lands in cells 0..1.
    paint("0123456789", 4, {5, 7});
    EXPECT_EQ(cellBottom(0), colors.SelBackground);
    EXPECT_EQ(cellBottom(1), colors.SelBackground);
    EXPECT_EQ(cellBottom(2), colors.Background);
}

TEST(MeasureFont, CellFromFontMetrics)
{
    const QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(f);
    const TCellMetrics m = MeasureFont(f);
    EXPECT_EQ(m.LineHeight, fm.height() + fm.leading() + 1);
    EXPECT_EQ(m.CharWidth, fm.horizontalAdvance(QLatin1Char('0')));
    EXPECT_GT(m.CharWidth, 0);
    // A fixed-pitch font is drawn a run at a time, also in cells wider or narrower than its own.
    if (QFontInfo(f).fixedPitch()) {
        for (int delta : {0, 1, 3, -1})
            EXPECT_TRUE(TLinePainter(f, {m.CharWidth + delta, m.LineHeight, m.Ascent}).DrawsWholeRuns()) << delta;
    }
}

}  // namespace
