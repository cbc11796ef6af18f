/*
 * Implements the flat button. It paints a face, a raised frame while the pointer is over it (FHot)
 * and a sunken frame while it is pressed. The glyph is drawn in full colour only while hot and as
 * a grey copy otherwise. The grey copy is rebuilt whenever the glyph or the colours change, so
 * painting never computes it. The enter, leave, press, release and enable-change handlers keep
 * FHot and FPressed consistent, and the raw mouse callbacks fire alongside OnClick.
 */
#include "components/IEButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

// Sum ranges: 554 to 765 is white, 232 to 553 highlight, 58 to 231 shadow and 0 to 57 black; for
// example a sum of 300 gives Highlight and a sum of 40 gives Black.
TGreyShade GreyShadeOf(int rgbSum)
{
    if (rgbSum >= 554)
        return TGreyShade::White;
    if (rgbSum >= 232)
        return TGreyShade::Highlight;
    if (rgbSum >= 58)
        return TGreyShade::Shadow;
    return TGreyShade::Black;
}

// Light maps to Highlight, Dark to Shadow, Button to ButtonFace, Window to Window and disabled
// Text to GrayText, in the struct's field order.
TFlatColors TFlatColors::FromPalette()
{
    const QPalette pal = QApplication::palette();
    return {pal.color(QPalette::Light), pal.color(QPalette::Dark), pal.color(QPalette::Button),
            pal.color(QPalette::Window), pal.color(QPalette::Disabled, QPalette::Text)};
}

QImage GreyGlyph(const QImage &glyph, const TFlatColors &colors)
{
    if (glyph.isNull())
        return {};
    // ARGB32 makes every scan line an array of QRgb, which the loop below writes directly.
    QImage grey = glyph.convertToFormat(QImage::Format_ARGB32);
    // The key is compared as a full ARGB value, so a pixel of the same colour but a different
    // alpha is still shaded.
    const QRgb key = grey.pixel(0, 0);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb px = line[x];
            if (px == key)
                continue;
            QColor shade;
            switch (GreyShadeOf(qRed(px) + qGreen(px) + qBlue(px))) {
            case TGreyShade::White: shade = Qt::white; break;
            case TGreyShade::Highlight: shade = colors.Highlight; break;
            case TGreyShade::Shadow: shade = colors.Shadow; break;
            case TGreyShade::Black: shade = Qt::black; break;
            }
            // An icon's soft edge keeps its coverage.
            line[x] = qRgba(shade.red(), shade.green(), shade.blue(), qAlpha(px));
        }
    }
    return grey;
}

TIEButton::TIEButton(QWidget *parent)
    : QWidget(parent), FColors(TFlatColors::FromPalette())
{
    // FColor fills everything inside the one-pixel ButtonFace ring that paintEvent draws.
    FColor = FColors.Window;
    resize(75, 50);
    // Enter and leave events still arrive without tracking or hover, and they are all that FHot
    // needs.
    setMouseTracking(false);
    setAttribute(Qt::WA_Hover, false);
}

void TIEButton::setBorderWidth(int value)
{
    // With setBorderWidth(3) the margin becomes 5; FBorderWidth must be stored before setMargin
    // runs, because setMargin checks against it.
    if (value == FBorderWidth || value < 1 || value > 9)
        return;
    FBorderWidth = std::uint8_t(value);
    setMargin(value + 2);
    update();
}

void TIEButton::setMargin(int value)
{
    // Values above 255 are refused because the margin is a uint8_t; with border width 3,
    // setMargin(4) is ignored and 5 is the least accepted.
    if (value == FMargin || value <= FBorderWidth + 1 || value > 255)
        return;
    FMargin = std::uint8_t(value);
    update();
}

void TIEButton::setCaptionPosition(TCaptionPosition value)
{
    if (value != FCaptionPosition) {
        FCaptionPosition = value;
        update();
    }
}

void TIEButton::setCaption(const QString &value)
{
    FCaption = value;
    update();
}

void TIEButton::setGlyph(const QImage &value)
{
    // A null image stays null, so GreyGlyph also returns null and paintEvent skips the glyph.
    FGlyph = value.isNull() ? QImage() : value.convertToFormat(QImage::Format_ARGB32);
    FGreyCopy = GreyGlyph(FGlyph, FColors);
    // repaint draws at once, unlike the update calls used by the other setters.
    repaint();
}

void TIEButton::setColor(const QColor &value)
{
    FColor = value;
    update();
}

void TIEButton::setColors(const TFlatColors &colors)
{
    FColors = colors;
    // The grey copy uses the Highlight and Shadow colours, so it has to be remade with the new
    // set.
    FGreyCopy = GreyGlyph(FGlyph, FColors);
    update();
}

// The glyph sits on the side opposite the caption; for example, with cpCaptionLeft, w = 75, gw =
// 16 and margin 5, x = 54. With cpCaptionCenter both are centred on each other.
QPoint TIEButton::GlyphPosition() const
{
    const int w = width(), h = height(), gw = FGlyph.width(), gh = FGlyph.height();
    switch (FCaptionPosition) {
    case cpCaptionLeft: return {w - gw - FMargin, (h - gh) / 2};
    case cpCaptionRight: return {FMargin, (h - gh) / 2};
    case cpCaptionTop: return {(w - gw) / 2, h - gh - FMargin};
    case cpCaptionBottom: return {(w - gw) / 2, FMargin};
    case cpCaptionCenter: break;
    }
    return {(w - gw) / 2, (h - gh) / 2};
}

namespace {

// Draws `width` nested one-pixel rectangles, each inset by one more; the bottom and right lines
// are drawn last, so two corners take the bottomRight colour.
void frame(QPainter &p, const QRect &r, int width, const QColor &topLeft, const QColor &bottomRight)
{
    for (int i = 0; i < width; ++i) {
        const QRect f = r.adjusted(i, i, -i, -i);
        p.fillRect(f.left(), f.top(), f.width(), 1, topLeft);
        p.fillRect(f.left(), f.top(), 1, f.height(), topLeft);
        p.fillRect(f.left(), f.bottom(), f.width(), 1, bottomRight);
        p.fillRect(f.right(), f.top(), 1, f.height(), bottomRight);
    }
}

// The glyph with its transparent colour (top-left pixel) left out, drawn as one colour.
QImage silhouette(const QImage &glyph, const QColor &ink)
{
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, 0);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] == key || qAlpha(line[x]) < 128) ? 0 : ink.rgba();
    }
    return out;
}

} // namespace

void TIEButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, FColors.ButtonFace);
    p.fillRect(r.adjusted(1, 1, -1, -1), FColor);
    const bool enabled = isEnabled();
    // A pressed button shows the sunken frame even when disabled or not hot; a button that is
    // neither pressed nor hot stays flat.
    if (FPressed)
        frame(p, r, FBorderWidth, FColors.Shadow, FColors.Highlight);
    else if (FHot && enabled)
        frame(p, r, FBorderWidth, FColors.Highlight, FColors.Shadow);

    // While pressed, the glyph and caption move right and down by the border width, matching the
    // sunken frame.
    const QPoint shift = FPressed ? QPoint(FBorderWidth, FBorderWidth) : QPoint();
    if (!FGlyph.isNull()) {
        const QPoint at = GlyphPosition() + shift;
        if (!enabled) {
            // Disabled look: a highlight silhouette one pixel down-right under a shadow
            // silhouette.
            p.drawImage(at + QPoint(1, 1), silhouette(FGlyph, FColors.Highlight));
            p.drawImage(at, silhouette(FGlyph, FColors.Shadow));
        } else {
            // GreyGlyph leaves key pixels untouched, so the original glyph's top-left colour
            // serves as the left-out colour for both images.
            TQJGlyphEngine::CopyLeavingOut(p, at, FHot ? FGlyph : FGreyCopy, QColor::fromRgba(FGlyph.pixel(0, 0)));
        }
    }
    if (!FCaption.isEmpty()) {
        p.setFont(font());
        const QFontMetrics fm(font());
        const int tw = fm.horizontalAdvance(FCaption), th = fm.height();
        const int w = width(), h = height();
        QPoint at;
        switch (FCaptionPosition) {
        case cpCaptionCenter: at = {(w - tw) / 2, (h - th) / 2}; break;
        case cpCaptionLeft: at = {FMargin, (h - th) / 2}; break;
        case cpCaptionRight: at = {w - tw - FMargin, (h - th) / 2}; break;
        case cpCaptionTop: at = {(w - tw) / 2, FMargin}; break;
        case cpCaptionBottom: at = {(w - tw) / 2, h - th - FMargin}; break;
        }
        at += shift;
        const QRect box(at, QSize(tw, th));
        // The white copy offset by one pixel under the GrayText one gives the disabled caption its
        // etched look.
        if (!enabled) {
            p.setPen(Qt::white);
            p.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, FCaption);
            p.setPen(FColors.GrayText);
        } else {
            p.setPen(palette().color(QPalette::ButtonText));
        }
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, FCaption);
    }
}

void TIEButton::enterEvent(QEnterEvent *)
{
    if (isEnabled()) {
        FHot = true;
        update();
    }
}

void TIEButton::leaveEvent(QEvent *)
{
    // A leave during a press is ignored; the release then decides FHot from where it happens.
    if (isEnabled() && !FPressed) {
        FHot = false;
        update();
    }
}

void TIEButton::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), pos.x(), pos.y());
    // OnMouseDown fires for every button even while disabled; only an enabled left press sets
    // FPressed.
    if (e->button() == Qt::LeftButton && isEnabled()) {
        FPressed = true;
        update();
    }
}

void TIEButton::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (isEnabled()) {
        // Only a release that ends a press on this button is a click.
        const bool wasPressed = FPressed && e->button() == Qt::LeftButton;
        FPressed = false;
        update();
        // A release outside clears FHot, because the leave during the press left it set; a release
        // inside without a press leaves FHot as it was.
        if (wasPressed && pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() < height()) {
            if (OnClick)
                OnClick(this);
            // FHot is set after OnClick returns, so the button shows hot again after whatever the
            // handler did.
            FHot = true;
        } else if (!rect().contains(pos)) {
            FHot = false;
        }
    }
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), pos.x(), pos.y());
}

void TIEButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (OnDblClick)
        OnDblClick(this);
    // The second press of a double click comes only as this event, so passing it on keeps FPressed
    // and OnMouseDown consistent; the release after it then fires OnClick as well, after
    // OnDblClick.
    mousePressEvent(e);
}

void TIEButton::changeEvent(QEvent *e)
{
    // Enter, leave and release are ignored while disabled, so both flags are dropped here, or a
    // frame drawn for them would remain.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        FHot = false;
        FPressed = false;
    }
    QWidget::changeEvent(e);
}
