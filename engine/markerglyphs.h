// The editor's own pictures: the "MARKERS" strip of ten numbered marker glyphs (glyph n for
// marker n, side by side) and the cursor shown over the left margin. Both are drawn in code from
// fixed pixel patterns, so they look the same on every machine whatever fonts it has.
#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>

namespace MarkerGlyphs {

constexpr int GlyphWidth = 12;
constexpr int GlyphHeight = 12;
constexpr int GlyphCount = 10;

// Colours of a glyph: the tag's fill, its outline and the digit.
QColor FillColor();
QColor OutlineColor();
QColor DigitColor();

// The whole strip, GlyphCount * GlyphWidth by GlyphHeight pixels, transparent around the tags.
// Built once and shared.
const QImage &MarkersImage();

}  // namespace MarkerGlyphs

// The cursor over the left margin: an arrow pointing up and to the right, hot spot at its tip.
QCursor MarginCursor();
