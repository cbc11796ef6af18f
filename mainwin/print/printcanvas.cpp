/*
 * Implements the page canvas. The constructor and PrinterSetup copy the printer's metrics, and the
 * mode setters choose which painter receives drawing. applyFont runs after every font, mode or
 * metrics change and keeps the measurer, the screen font and the painter's font and pen in step.
 * Every drawing call goes through target(), which gives null in paginate mode or without a
 * painter, so in that case only the pen position moves; every width and height still comes from
 * the measurer in all modes.
 */
#include "mainwin/print/printcanvas.h"

#include "engine/ansi.h"
#include "mainwin/print/textmeasurer.h"

#include <QPainter>

#include <array>
#include <optional>

TSpecialCanvas::TSpecialCanvas(const QString &name, const TPrintMetrics &metrics, double rightMargin,
                               TTextMeasurer &measurer)
    : Name(name), Measurer(measurer)
{
    FFont.Name = QStringLiteral("Arial");
    FFont.Color = clBlack;
    PrinterSetup(metrics, rightMargin);
}

void TSpecialCanvas::PrinterSetup(const TPrintMetrics &metrics, double rightMargin)
{
    PageWidth = metrics.PageWidth;
    PageHeight = metrics.PageHeight;
    XRes = metrics.XRes;
    YRes = metrics.YRes;
    NoPrintLeft = metrics.OffX;
    NoPrintTop = metrics.OffY;
    // For example a page 5100 pixels wide at 600 dpi with a half-inch right margin gives a limit
    // about 300 pixels short of 5100.
    RightLimit = PageWidth - InchesToPixels(rightMargin, XRes);
    // The bottom of the printable area in page coordinates, since the printable height starts at
    // NoPrintTop.
    PrintBottom = metrics.VertRes + NoPrintTop;
    applyFont();
}

void TSpecialCanvas::SetPreviewMode(QPainter *screen)
{
    Mode = cmPreview;
    Painter = screen;
    applyFont();
}

void TSpecialCanvas::SetPrintMode(QPainter *printer)
{
    Mode = cmPrint;
    Painter = printer;
    // Transparent background so text drawn on paper paints no boxes behind its characters.
    if (Painter)
        Painter->setBackgroundMode(Qt::TransparentMode);
    applyFont();
}

void TSpecialCanvas::SetPaginateMode()
{
    Mode = cmPaginate;
    // The painter is dropped, but a later SetFont still reaches the measurer through applyFont.
    Painter = nullptr;
}

void TSpecialCanvas::SetFont(const TFont &font)
{
    FFont = font;
    applyFont();
}

namespace {

// The font to draw a font text's font with. Finding a face is slow, and a page switches between
// the body's font and the header's and footer's styles, page after page.
QFont cachedQtFont(const TFont &font)
{
    struct Entry { TFont Font; QFont Qt; };
    // Four slots filled and overwritten in turn: next always points at the slot to replace, so a
    // fifth distinct font overwrites the first one stored.
    static std::array<std::optional<Entry>, 4> cache;
    static size_t next = 0;
    for (const auto &e : cache)
        if (e && e->Font == font)
            return e->Qt;
    cache[next] = Entry{font, font.QtFont()};
    // Copied before next moves on; after the fourth insertion next wraps from 3 to 0.
    const QFont qt = cache[next]->Qt;
    next = (next + 1) % cache.size();
    return qt;
}

} // namespace

void TSpecialCanvas::applyFont()
{
    PrinterFont = cachedQtFont(FFont);
    Measurer.SetFont(PrinterFont);
    if (Mode == cmPreview) {
        // One logical unit on the screen is one printer pixel: the screen font is as many units
        // high as the printer font is pixels.
        ScreenFont = PrinterFont;
        // A font sized in pixels reports no point size and is drawn as 10 points. At YRes 600 a
        // 12-point font becomes 12 × 600 / 72 = 100 units high; the 0.5 rounds and the minimum is
        // one unit.
        const double points = PrinterFont.pointSizeF() > 0 ? PrinterFont.pointSizeF() : 10.0;
        ScreenFont.setPixelSize(std::max(1, int(points * YRes / 72.0 + 0.5)));
    }
    if (QPainter *p = target()) {
        p->setFont(Mode == cmPreview ? ScreenFont : PrinterFont);
        p->setPen(ColorToQColor(FFont.Color));
    }
}

QPainter *TSpecialCanvas::target() const
{
    return Mode == cmPaginate ? nullptr : Painter;
}

void TSpecialCanvas::TextOut(int x, int y, QByteArrayView text)
{
    QPainter *p = target();
    if (!p)
        return;
    // y is the top of the line; the text is drawn at its baseline.
    const int baseline = y + Measurer.Ascent();
    if (Mode == cmPreview) {
        // Each character is placed at its printer width rather than the screen font's, so the
        // screen rendering cannot shift where a line ends.
        for (char c : text) {
            p->drawText(QPoint(x, baseline), AnsiToQString(&c, 1));
            x += Measurer.CharWidth(static_cast<unsigned char>(c));
        }
        return;
    }
    p->drawText(QPoint(x, baseline), AnsiToQString(text.data(), text.size()));
}

void TSpecialCanvas::TextRect(const QRect &rect, int x, int y, QByteArrayView text)
{
    QPainter *p = target();
    if (!p)
        return;
    // save and restore keep the clip from reaching any later drawing.
    p->save();
    p->setClipRect(rect, Qt::IntersectClip);
    TextOut(x, y, text);
    p->restore();
}

int TSpecialCanvas::TextWidth(QByteArrayView text)
{
    return Measurer.TextWidth(text);
}

int TSpecialCanvas::TextHeight()
{
    const int h = Measurer.TextHeight();
    if (h <= 0)
        throw PreviewException("Printer Font corrupted (Font.Height is > 0)");
    return h;
}

void TSpecialCanvas::MoveTo(int x, int y)
{
    PenPos = QPoint(x, y);
}

void TSpecialCanvas::LineTo(int x, int y)
{
    if (QPainter *p = target()) {
        p->save();
        // The pen is set only for the line; restore brings back the text colour applyFont chose.
        p->setPen(Pen);
        p->drawLine(PenPos, QPoint(x, y));
        p->restore();
    }
    // The position advances in every mode, so pagination tracks the same positions as drawing.
    PenPos = QPoint(x, y);
}

int TSpecialCanvas::XInch(double inches) const
{
    return InchesToPixels(inches, XRes);
}

int TSpecialCanvas::YInch(double inches) const
{
    return InchesToPixels(inches, YRes);
}
