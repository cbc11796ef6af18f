/*
 * Builds and paints the face of an item: a caption plus one cell cut from a picture strip,
 * arranged by Measure() and rendered for each state by makeDrawing(). Drawing() makes drawings on
 * first use and caches them in Drawings. Every setter in this file goes through changed() to
 * RefreshDrawings(), which recomputes the cell size and rebuilds only the cached states; setState
 * does not. Paint() either copies the cached drawing centred into the target or, for a button,
 * builds a bevelled face off-screen and copies the drawing into its inner area.
 */
#include "components/QJGlyph.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

TGlyphColors TGlyphColors::FromPalette()
{
    // Palette roles map in order: Button to ButtonFace, Light to Highlight, Dark to Shadow,
    // ButtonText to Text. The constructor reads them once, so later palette changes only take
    // effect through setColors().
    const QPalette pal = QApplication::palette();
    return {pal.color(QPalette::Button), pal.color(QPalette::Light), pal.color(QPalette::Dark),
            pal.color(QPalette::ButtonText)};
}

TQJGlyphEngine::TQJGlyphEngine()
    : FFont(QApplication::font()), FColors(TGlyphColors::FromPalette())
{
}

int TQJGlyphEngine::NumGlyphsFromPicture(const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0)
        return 0;
    // Cells are taken as square: width over height, with height 0 taken as 1 and at least one
    // cell. For example, 64x16 gives 4; 8x16 gives 0, raised to 1; 80x16 gives 5, which the next
    // line turns into 1.
    const int n = std::max(1, picture.width() / std::max(1, picture.height()));
    return n > 4 ? 1 : n;
}

// Each setter stores its value and then rebuilds every cached drawing through changed(), so
// setting several values in a row rebuilds the cache once per call.
void TQJGlyphEngine::setBevelWidth(int v) { FBevelWidth = v; changed(); }
void TQJGlyphEngine::setButton(bool v) { FButton = v; changed(); }
void TQJGlyphEngine::setButtonStyle(TButtonStyle v) { FButtonStyle = v; changed(); }
void TQJGlyphEngine::setCaption(const QString &v) { FCaption = v; changed(); }
void TQJGlyphEngine::setFont(const QFont &v) { FFont = v; changed(); }
void TQJGlyphEngine::setLayout(TButtonLayout v) { FLayout = v; changed(); }
void TQJGlyphEngine::setMargin(int v) { FMargin = v; changed(); }
void TQJGlyphEngine::setNumGlyphs(int v) { FNumGlyphs = v; changed(); }
void TQJGlyphEngine::setPicture(const QImage &v) { FPicture = v; changed(); }
void TQJGlyphEngine::setSpacing(int v) { FSpacing = v; changed(); }
void TQJGlyphEngine::setTransparent(bool v) { FTransparent = v; changed(); }
void TQJGlyphEngine::setTransparentColor(const QColor &v) { FTransparentColor = v; changed(); }
void TQJGlyphEngine::setColors(const TGlyphColors &c) { FColors = c; changed(); }
void TQJGlyphEngine::setTextMeasure(TTextMeasure m) { FMeasure = std::move(m); changed(); }

void TQJGlyphEngine::changed()
{
    RefreshDrawings();
}

void TQJGlyphEngine::RefreshDrawings()
{
    // The callback runs before the cell size is recomputed, so it still sees the old CellWidth()
    // and CellHeight().
    if (OnRefreshDrawings)
        OnRefreshDrawings();
    if (FPicture.isNull()) {
        FCellWidth = FCellHeight = 0;
    } else {
        // A stored cell count of 0 (or less) counts as one cell rather than dividing by it.
        FCellWidth = FPicture.width() / std::max(1, FNumGlyphs);
        FCellHeight = FPicture.height();
    }
    // The cell size must be set before this loop because makeDrawing() cuts the glyph by
    // FCellWidth. States never drawn stay empty and are made later by Drawing().
    for (int s = gsUp; s <= gsDown; ++s)
        if (Drawings[s])
            Drawings[s] = makeDrawing(TQJGlyphState(s));
}

TQJGlyphEngine::TGlyphLayout TQJGlyphEngine::Measure() const
{
    TGlyphLayout l;
    if (!FCaption.isEmpty())
        l.Text = FMeasure ? FMeasure(FCaption, FFont) : QFontMetrics(FFont).size(Qt::TextSingleLine, FCaption);
    if (!FPicture.isNull())
        l.Glyph = QSize(FPicture.width() / std::max(1, FNumGlyphs), FPicture.height());
    // The spacing stands between glyph and caption, so only when there are both.
    const int spacing = (l.Text.isEmpty() || l.Glyph.isEmpty()) ? 0 : FSpacing;
    int w = 0, h = 0;
    const bool beside = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    // Example with the glyph on the left: a 16x16 glyph, 40x14 text, spacing 2 and margin 2 give w
    // = 58 and h = 16, a 62x20 drawing, the glyph at (2, 2) and the text at (20, 3).
    if (beside) {
        w = l.Glyph.width() + l.Text.width() + spacing;
        h = std::max(l.Glyph.height(), l.Text.height());
    } else {
        w = std::max(l.Glyph.width(), l.Text.width());
        h = l.Glyph.height() + l.Text.height() + spacing;
    }
    l.Drawing = QSize(w + 2 * FMargin, h + 2 * FMargin);
    const int W = l.Drawing.width(), H = l.Drawing.height();
    const int gw = l.Glyph.width(), gh = l.Glyph.height(), tw = l.Text.width(), th = l.Text.height();
    switch (FLayout) {
    case blGlyphLeft:
        l.GlyphPos = {FMargin, Half(gh, H)};
        l.TextPos = {FMargin + gw + spacing, Half(th, H)};
        break;
    case blGlyphRight:
        l.GlyphPos = {FMargin + tw + spacing, Half(gh, H)};
        l.TextPos = {FMargin, Half(th, H)};
        break;
    case blGlyphTop:
        l.GlyphPos = {Half(gw, W), FMargin};
        l.TextPos = {Half(tw, W), FMargin + gh + spacing};
        break;
    case blGlyphBottom:
        l.GlyphPos = {Half(gw, W), FMargin + th + spacing};
        l.TextPos = {Half(tw, W), FMargin};
        break;
    default:
        // Any other stored layout value ends up here; the message is shown and both positions stay
        // at (0, 0).
        Prompts().messageBox(DefaultCaption(mtCustom), QStringLiteral("Bad TQJGlyphState type."), mtCustom, mbOK);
        break;
    }
    return l;
}

QImage TQJGlyphEngine::makeDrawing(TQJGlyphState s) const
{
    const TGlyphLayout l = Measure();
    // The drawing starts as the transparent colour, so CopyLeavingOut() can later drop every pixel
    // left unpainted.
    QImage img(l.Drawing, QImage::Format_ARGB32);
    img.fill(FTransparentColor);
    if (!FCaption.isEmpty()) {
        {
            QPainter p(&img);
            p.setFont(FFont);
            p.setPen(FColors.Text);
            p.drawText(QRect(l.TextPos, l.Text), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
        }
        // Only the caption is on the image at this point, so the emboss covers just the text; the
        // glyph is added afterwards. For a transparent button the embossed text sits on ButtonFace
        // rather than on the transparent colour.
        if (s == gsDisabled)
            DisabledLook(img, FTransparentColor, (FButton && FTransparent) ? FColors.ButtonFace : FTransparentColor,
                         FColors);
    }
    // FCellWidth is 0 when the picture is narrower than NumGlyphs (for example, width 3 with 4
    // cells), and then no glyph is cut.
    if (!FPicture.isNull() && FCellWidth > 0) {
        // A state uses its own cell only when the strip has one. With NumGlyphs 3, gsDown takes
        // cell 2; with NumGlyphs 1 or 0, every state takes cell 0.
        const int cell = FNumGlyphs >= s + 1 ? int(s) : 0;
        QImage glyph = FPicture.copy(cell * FCellWidth, 0, FCellWidth, FPicture.height())
                           .convertToFormat(QImage::Format_ARGB32);
        const QColor key = QColor::fromRgba(glyph.pixel(0, 0));
        // A disabled state without its own cell embosses the up cell instead. The key serves as
        // both shape background and fill, so the fill drops out again when the glyph is copied.
        if (cell != int(s) && s == gsDisabled)
            DisabledLook(glyph, key, key, FColors);
        QPainter p(&img);
        // After DisabledLook() the top-left pixel is still the key: it matched the shape
        // background, and no shifted highlight reaches (0, 0).
        CopyLeavingOut(p, l.GlyphPos, glyph, QColor::fromRgba(glyph.pixel(0, 0)));
    }
    return img;
}

void TQJGlyphEngine::DisabledLook(QImage &image, const QColor &shapeBackground, const QColor &background,
                                  const TGlyphColors &colors)
{
    // The shape test reads this unchanged copy, so pixels written to out never feed back into the
    // test.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb bg = shapeBackground.rgba();
    auto inShape = [&](int x, int y) {
        const QRgb px = src.pixel(x, y);
        // Pixels less than half opaque (alpha below 128) also count as background.
        return px != bg && qAlpha(px) >= 128;
    };
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(background);
    const QRgb light = colors.Highlight.rgba(), dark = colors.Shadow.rgba();
    // Highlight is laid first and Shadow second, so Shadow wins wherever the two overlap and only
    // a one-pixel light edge shows at the bottom and right. Shape pixels in the last column and
    // row get no highlight.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (inShape(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, light);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (inShape(x, y))
                out.setPixel(x, y, dark);
    image = out;
}

void TQJGlyphEngine::CopyLeavingOut(QPainter &painter, QPoint pos, const QImage &src, const QColor &t)
{
    QImage masked = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = t.rgba();
    for (int y = 0; y < masked.height(); ++y) {
        // Format_ARGB32 stores one QRgb per pixel, so a scan line can be read as a QRgb array.
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    painter.drawImage(pos, masked);
}

const QImage &TQJGlyphEngine::Drawing(TQJGlyphState s)
{
    // A missing drawing is made and kept; the returned reference points into Drawings, so later
    // redraws show through it.
    if (!Drawings[s])
        Drawings[s] = makeDrawing(s);
    return *Drawings[s];
}

QSize TQJGlyphEngine::StateSize()
{
    return Drawing(FState).size();
}

QSize TQJGlyphEngine::StateSizeWithBevel()
{
    return StateSize() + QSize(2 * FBevelWidth, 2 * FBevelWidth);
}

void TQJGlyphEngine::copyDrawing(QPainter &painter, TQJGlyphState s, const QRect &target)
{
    const QImage &d = Drawing(s);
    // Centres the drawing: a 20-pixel drawing in a 30-pixel target starts 5 pixels in. A larger
    // drawing gets a negative offset, and the clip trims it.
    QPoint at(target.left() + (target.width() - d.width()) / 2, target.top() + (target.height() - d.height()) / 2);
    // Without a bevel, the pressed look is a one-pixel shift right and down.
    if (s == gsDown && !FButton)
        at += QPoint(1, 1);
    // save and restore keep the added clip to this copy only.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    if (FTransparent)
        CopyLeavingOut(painter, at, d, FTransparentColor);
    else
        painter.drawImage(at, d);
    painter.restore();
}

void TQJGlyphEngine::Paint(QPainter &painter, TQJGlyphState s, const QRect &r)
{
    if (!FButton) {
        copyDrawing(painter, s, r);
        return;
    }
    // The button face is composed off-screen on a ButtonFace fill and drawn in one go.
    QImage work(r.size(), QImage::Format_ARGB32);
    work.fill(FColors.ButtonFace);
    {
        QPainter p(&work);
        // The pressed state swaps the edge colours so the bevel looks sunk.
        const QColor topLeft = s == gsDown ? FColors.Shadow : FColors.Highlight;
        const QColor bottomRight = s == gsDown ? FColors.Highlight : FColors.Shadow;
        const int w = work.width(), h = work.height();
        // Each pass draws one ring inset by i, and rings stop at half the smaller side so opposite
        // edges never cross. For example, r of 40x20 with bevel 2 draws rings 0 and 1 and copies
        // the drawing into the 36x16 rect at (2, 2).
        for (int i = 0; i < FBevelWidth && i < std::min(w, h) / 2; ++i) {
            p.fillRect(i, i, w - 2 * i, 1, topLeft);
            p.fillRect(i, i, 1, h - 2 * i, topLeft);
            p.fillRect(i, h - 1 - i, w - 2 * i, 1, bottomRight);
            p.fillRect(w - 1 - i, i, 1, h - 2 * i, bottomRight);
        }
        const QRect inner = QRect(QPoint(0, 0), r.size()).adjusted(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
        copyDrawing(p, s, inner);
    }
    painter.drawImage(r.topLeft(), work);
}
