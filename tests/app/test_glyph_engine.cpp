/*
 * Tests TQJGlyphEngine, which cuts a picture strip into glyph cells, lays each cell out with a
 * caption, and keeps one drawing per button state that Paint places into a rectangle. The engine()
 * helper fixes the four colours and replaces text measuring with a constant size, so every
 * expected size below is plain arithmetic. The strip() helper gives each cell a different colour,
 * so a pixel check shows which cell a state used. The cases cover cell counts, layout offsets,
 * embossing of the disabled state, the down-state shift, transparency and bevels, and which
 * drawings a change rebuilds.
 */
#include "components/QJGlyph.h"
#include "platform/prompts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor Face(192, 192, 192);
const QColor Light(255, 255, 0);
const QColor Dark(128, 128, 128);
const QColor Ink(0, 0, 0);

TGlyphColors testColors() { return {Face, Light, Dark, Ink}; }

// A strip of `cells` cells of size w by h: each cell white at its edge (the colour left out)
// with a solid block of its own colour inside.
QImage strip(int cells, int w, int h)
{
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};
    QImage img(cells * w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < cells; ++i)
        p.fillRect(i * w + 2, 2, w - 4, h - 4, colours[i % 4]);
    return img;
}

TQJGlyphEngine engine(QSize text = {}, const QString &caption = {})
{
    TQJGlyphEngine e;
    e.setColors(testColors());
    e.setTextMeasure([text](const QString &, const QFont &) { return text; });
    e.setCaption(caption);
    return e;
}

// The expected counts follow width / height truncated when that lies from 1 to 4, and 1 otherwise:
// 56/12 gives 4, 27/7 gives 3, 60/12 gives 5 and so 1; a null image gives 0.
TEST(GlyphEngine, CellCountFromPicture)
{
    struct Case { int w, h, cells; } cases[] = {
        {56, 12, 4}, {27, 7, 3}, {100, 10, 1}, {0, 0, 0}, {12, 12, 1}, {5, 10, 1}, {48, 12, 4}, {60, 12, 1},
    };
    for (const Case &c : cases) {
        QImage img;
        if (c.w > 0)
            img = QImage(c.w, c.h, QImage::Format_ARGB32);
        EXPECT_EQ(TQJGlyphEngine::NumGlyphsFromPicture(img), c.cells) << c.w << "x" << c.h;
    }
}

TEST(GlyphEngine, StoredZeroCellCountCountsAsOneCell)
{
    // Zero and negative stored counts both leave the whole 56-pixel picture as a single cell; a
    // count of 4 splits it into cells 14 wide.
    struct Case { int numGlyphs, cellWidth; } cases[] = {{0, 56}, {-3, 56}, {1, 56}, {4, 14}};
    for (const Case &c : cases) {
        TQJGlyphEngine e = engine();
        e.setNumGlyphs(c.numGlyphs);
        e.setPicture(QImage(56, 12, QImage::Format_ARGB32));
        EXPECT_EQ(e.CellWidth(), c.cellWidth) << c.numGlyphs;
        EXPECT_EQ(e.CellHeight(), 12);
        // The height check shows the margin is added on top and bottom of the cell.
        EXPECT_EQ(e.Drawing(gsDisabled).height(), 12 + 2 * e.Margin()) << c.numGlyphs;
    }
}

// With the default margin of 2, spacing of 2 and a 16 by 16 glyph, glyph left gives a width of 2 +
// 16 + 2 + 30 + 2 = 52 and text x = 20. Text y = 2 + (16 - 10) / 2 = 5 centres the shorter text on
// the glyph.
TEST(GlyphEngine, LayoutPlacesGlyphAndText)
{
    struct Case {
        const char *name;
        TButtonLayout layout;
        QSize text;
        QSize drawing;
        QPoint glyph, textPos;
    } cases[] = {
        {"glyph left", blGlyphLeft, {30, 10}, {52, 20}, {2, 2}, {20, 5}},
        {"glyph right", blGlyphRight, {30, 10}, {52, 20}, {34, 2}, {2, 5}},
        {"glyph top", blGlyphTop, {30, 10}, {34, 32}, {9, 2}, {2, 20}},
        {"glyph bottom", blGlyphBottom, {30, 10}, {34, 32}, {9, 14}, {2, 2}},
        // Odd room: the half drops its remainder.
        {"glyph top, odd width", blGlyphTop, {31, 10}, {35, 32}, {9, 2}, {2, 20}},
        {"glyph left, tall text", blGlyphLeft, {30, 21}, {52, 25}, {2, 4}, {20, 2}},
    };
    for (const Case &c : cases) {
        // The caption must be non-empty, or the text size would not be taken into the layout.
        TQJGlyphEngine e = engine(c.text, QStringLiteral("Caption"));
        e.setNumGlyphs(1);
        e.setPicture(strip(1, 16, 16));
        e.setLayout(c.layout);
        const auto l = e.Measure();
        EXPECT_EQ(l.Drawing, c.drawing) << c.name;
        EXPECT_EQ(l.GlyphPos, c.glyph) << c.name;
        EXPECT_EQ(l.TextPos, c.textPos) << c.name;
        EXPECT_EQ(e.Drawing(gsUp).size(), c.drawing) << c.name;
    }
}

TEST(GlyphEngine, UnknownLayoutIsReportedAndDrawsAtZero)
{
    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    TQJGlyphEngine e = engine({30, 10}, QStringLiteral("A"));
    e.setPicture(strip(1, 16, 16));
    e.setNumGlyphs(1);
    // 7 is outside the TButtonLayout values listed above, so Measure takes its fallback path.
    e.setLayout(TButtonLayout(7));
    // The answer is queued before Measure because the scripted prompts reply only with buttons
    // pushed in advance.
    prompts.pushButton(mbOK);
    const auto l = e.Measure();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().at(0).Text, QStringLiteral("Bad TQJGlyphState type."));
    EXPECT_EQ(l.GlyphPos, QPoint(0, 0));
    EXPECT_EQ(l.TextPos, QPoint(0, 0));
}

TEST(GlyphEngine, EmptyCaptionAndPictureGiveTheMarginsAlone)
{
    TQJGlyphEngine e = engine({30, 10});
    // With no picture and no caption only the margin of 2 on each side remains; the bevel adds a
    // further 2 on each side, giving 8.
    EXPECT_EQ(e.StateSize(), QSize(4, 4));
    EXPECT_EQ(e.StateSizeWithBevel(), QSize(8, 8));
    e.setMargin(5);
    EXPECT_EQ(e.StateSize(), QSize(10, 10));
}

// The glyph sits at (Margin, Margin) = (2, 2) of the drawing; the cell's block at (2, 2) in it.
TEST(GlyphEngine, DisabledStateTakesItsOwnCellOrEmbossesCellZero)
{
    // Each cell is 12 pixels with its block at 2..9, so within the 16-pixel drawing the block lies
    // at 4..11. Pixel (8, 8) is inside it and (12, 12) is just past it. With three cells, disabled
    // takes cell 1 and down takes cell 2. With two cells, down falls back to cell 0. With one
    // cell, disabled is an embossed copy of cell 0, whose highlight shows one pixel down and
    // right.
    struct Case {
        const char *name;
        int cells;
        TQJGlyphState state;
        QColor centre;     // colour in the middle of the block
        QColor beyond;     // colour one pixel beyond the block's bottom-right corner
    } cases[] = {
        {"three cells, disabled", 3, gsDisabled, Qt::green, Qt::white},
        {"three cells, down", 3, gsDown, Qt::blue, Qt::white},
        {"one cell, disabled: embossed", 1, gsDisabled, Dark, Light},
        {"one cell, down: cell 0 as it is", 1, gsDown, Qt::red, Qt::white},
        {"two cells, down: cell 0", 2, gsDown, Qt::red, Qt::white},
        {"two cells, disabled", 2, gsDisabled, Qt::green, Qt::white},
    };
    for (const Case &c : cases) {
        TQJGlyphEngine e = engine();
        e.setPicture(strip(c.cells, 12, 12));
        e.setNumGlyphs(c.cells);
        const QImage &d = e.Drawing(c.state);
        ASSERT_EQ(d.size(), QSize(16, 16)) << c.name;
        // block spans 4..11 in the drawing
        EXPECT_EQ(QColor(d.pixel(8, 8)), c.centre) << c.name;
        EXPECT_EQ(QColor(d.pixel(12, 12)), c.beyond) << c.name;
    }
}

TEST(GlyphEngine, DisabledCaptionIsEmbossedOnTheButtonFace)
{
    TQJGlyphEngine e = engine({10, 8}, QStringLiteral("X"));
    // An empty measure function makes the engine measure with the given font, so real glyph pixels
    // are drawn.
    e.setTextMeasure({});  // the real font, so that ink reaches the drawing
    e.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    const QImage up = e.Drawing(gsUp);
    const QImage dis = e.Drawing(gsDisabled);
    bool ink = false, shadow = false, light = false, transparentLeft = false;
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x) {
            ink |= QColor(up.pixel(x, y)) == Ink;
            shadow |= QColor(dis.pixel(x, y)) == Dark;
            light |= QColor(dis.pixel(x, y)) == Light;
            transparentLeft |= QColor(dis.pixel(x, y)) == QColor(Qt::white);
        }
    EXPECT_TRUE(ink);
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(light);
    // Button and Transparent both set: the background became the face colour.
    EXPECT_FALSE(transparentLeft);
    // The corner sits in the margin, which shows only the background.
    EXPECT_EQ(QColor(dis.pixel(0, 0)), Face);
}

// Paints a state into a grey canvas and returns the first pixel of the block (red).
QPoint blockOrigin(TQJGlyphEngine &e, TQJGlyphState s)
{
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(QColor(10, 20, 30));
    QPainter p(&canvas);
    e.Paint(p, s, QRect(0, 0, 40, 40));
    p.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (QColor(canvas.pixel(x, y)) == QColor(Qt::red))
                return {x, y};
    return {-1, -1};
}

TEST(GlyphEngine, DownDrawingMovesOnePixelWithoutButtonFace)
{
    TQJGlyphEngine e = engine();
    e.setPicture(strip(1, 12, 12));
    e.setNumGlyphs(1);
    e.setButton(false);
    const QPoint up = blockOrigin(e, gsUp);
    // 40 - 16 = 24, halved: the drawing at 12; block at 12 + 2 + 2.
    EXPECT_EQ(up, QPoint(16, 16));
    // Without a button face, down is drawn one pixel right and down of up.
    EXPECT_EQ(blockOrigin(e, gsDown), up + QPoint(1, 1));

    e.setButton(true);
    EXPECT_EQ(blockOrigin(e, gsDown), up);
}

TEST(GlyphEngine, PaintLeavesOutTheTransparentColourAndDrawsTheBevel)
{
    TQJGlyphEngine e = engine();
    e.setPicture(strip(1, 12, 12));
    e.setNumGlyphs(1);
    e.setButton(false);
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(QColor(10, 20, 30));
    {
        QPainter p(&canvas);
        e.Paint(p, gsUp, canvas.rect());
    }
    // The drawing's white (its transparent colour) is left out, the canvas shows through.
    EXPECT_EQ(QColor(canvas.pixel(13, 13)), QColor(10, 20, 30));
    e.setTransparent(false);
    {
        QPainter p(&canvas);
        e.Paint(p, gsUp, canvas.rect());
    }
    EXPECT_EQ(QColor(canvas.pixel(13, 13)), QColor(Qt::white));

    e.setButton(true);
    // The up bevel is painted over the whole canvas and the down bevel over the 20 by 20 corner.
    // Down swaps the shadow and highlight sides, which the four pixel checks tell apart.
    e.setBevelWidth(2);
    {
        QPainter p(&canvas);
        e.Paint(p, gsUp, canvas.rect());
        e.Paint(p, gsDown, QRect(0, 0, 20, 20));
    }
    EXPECT_EQ(QColor(canvas.pixel(39, 1)), Dark);     // up: shadow at the right
    EXPECT_EQ(QColor(canvas.pixel(1, 30)), Light);    // up: highlight at the left
    EXPECT_EQ(QColor(canvas.pixel(1, 1)), Dark);      // down: shadow at the top left
    EXPECT_EQ(QColor(canvas.pixel(19, 10)), Light);   // down: highlight at the right
}

TEST(GlyphEngine, ChangesRedrawOnlyTheDrawingsThatExist)
{
    int refreshes = 0;
    TQJGlyphEngine e = engine({30, 10}, QStringLiteral("A"));
    // The callback counts how many times the drawings are rebuilt.
    e.OnRefreshDrawings = [&] { ++refreshes; };
    EXPECT_EQ(e.Drawing(gsUp).size(), QSize(34, 14));
    // Drawings are made only when asked for, so at this point only gsUp exists.
    EXPECT_FALSE(e.HasDrawing(gsDown));
    e.setTextMeasure([](const QString &, const QFont &) { return QSize(50, 10); });
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(e.HasDrawing(gsDown));
    // After the rebuild, gsUp has the new text width plus margins: 50 + 4 = 54.
    EXPECT_EQ(e.Drawing(gsUp).size(), QSize(54, 14));
}

} // namespace
