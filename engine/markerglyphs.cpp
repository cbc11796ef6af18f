/*
 * Draws the marker strip and the margin cursor pixel by pixel from character patterns. buildStrip
 * paints the GlyphCount tags side by side, tag n starting at x = n * GlyphWidth, then doubles each
 * cell of digit n's grid into the tag's centre. MarkersImage builds that strip on its first call
 * and returns the same image afterwards, so the three colour functions are read only then.
 * MarginCursor turns its pattern into a bitmap and a mask, fills the mask between the edges of
 * each shaft row, and makes a cursor with its hot spot at the arrow's tip.
 */
#include "engine/markerglyphs.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace MarkerGlyphs {
namespace {

// Digits 0-9 on a 3 x 5 grid, one row per string, '#' lit.
constexpr std::array<std::array<const char *, 5>, 10> digitRows = {{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// The tag: a square with its corners cut; '#' outline, '+' fill, '.' transparent.
constexpr std::array<const char *, GlyphHeight> tagRows = {
    ".##########.",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    "#++++++++++#",
    ".##########.",
};

QImage buildStrip()
{
    QImage img(GlyphCount * GlyphWidth, GlyphHeight, QImage::Format_ARGB32_Premultiplied);
    // Pixels the tag pattern marks '.' are never set, so they stay transparent.
    img.fill(Qt::transparent);
    const QRgb fill = FillColor().rgba();
    const QRgb outline = OutlineColor().rgba();
    const QRgb digit = DigitColor().rgba();
    for (int n = 0; n < GlyphCount; ++n) {
        const int x0 = n * GlyphWidth;
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < GlyphWidth; ++x) {
                // Each tag row string is GlyphWidth characters long, so x indexes it directly.
                const char c = tagRows[size_t(y)][x];
                if (c == '#')
                    img.setPixel(x0 + x, y, outline);
                else if (c == '+')
                    img.setPixel(x0 + x, y, fill);
            }
        // The digit, each grid cell 2 pixels wide and 2 high, centred in the tag.
        constexpr int dx = (GlyphWidth - 6) / 2;
        // With 12-pixel tags, dx = (12 - 6) / 2 = 3 and dy = (12 - 10) / 2 = 1, so the digit
        // covers x 3..8 and y 1..10, inside the outline at 0 and 11.
        constexpr int dy = (GlyphHeight - 10) / 2;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (digitRows[size_t(n)][size_t(r)][c] == '#')
                    for (int py = 0; py < 2; ++py)
                        for (int px = 0; px < 2; ++px)
                            img.setPixel(x0 + dx + c * 2 + px, dy + r * 2 + py, digit);
    }
    return img;
}

}  // namespace

QColor FillColor() { return QColor(0, 112, 96); }
QColor OutlineColor() { return QColor(0, 64, 56); }
QColor DigitColor() { return QColor(255, 255, 255); }

const QImage &MarkersImage()
{
    // A function-local static is built on the first call, only once even when threads race to it,
    // and every caller gets the same image.
    static const QImage strip = buildStrip();
    return strip;
}

}  // namespace MarkerGlyphs

QCursor MarginCursor()
{
    // 16 x 16: an arrow whose tip is at the top right, white with a black edge.
    static constexpr std::array<const char *, 16> rows = {
        "........XXXXXXX.",
        ".........X....X.",
        "..........X...X.",
        "...........X..X.",
        "..........X...X.",
        ".........X..X.X.",
        "........X..X.XX.",
        ".......X..X...X.",
        "......X..X......",
        ".....X..X.......",
        "....X..X........",
        "...X..X.........",
        "..X..X..........",
        "..XXX...........",
        "................",
        "................",
    };
    QImage bits(16, 16, QImage::Format_MonoLSB);
    QImage mask(16, 16, QImage::Format_MonoLSB);
    bits.setColorCount(2);
    mask.setColorCount(2);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    // Both images start all zero; a pixel set in neither stays transparent in the cursor.
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rows[size_t(y)][x] == 'X') {
                // Edge pixels are set in both images.
                bits.setPixel(x, y, 1);
                mask.setPixel(x, y, 1);
            }
    // Fill the arrow's inside white: every pixel between two edge pixels of a row on the shaft.
    for (int y = 1; y < 14; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < 16; ++x)
            if (rows[size_t(y)][x] == 'X') {
                if (first < 0)
                    first = x;
                last = x;
            }
        // Row 1 has edges at x 9 and 14, so x 10..13 are set in the mask only; first >= 0 skips a
        // row with no edge.
        for (int x = first + 1; first >= 0 && x < last; ++x)
            mask.setPixel(x, y, 1);
    }
    // The hot spot (14, 0) is the right end of the top row's edge.
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 14, 0);
}
