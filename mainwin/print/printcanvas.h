// The drawing surface a page is laid out on (TSpecialCanvas). Every measurement is made with the
// printer's metrics, whatever the mode, so a page breaks its lines the same way on screen, on
// paper and while only counting pages:
//  - preview: draws on a screen painter whose logical units are printer pixels (the caller sets
//    the painter's window to the physical page), each character placed at its printer width;
//  - print: draws on the printer's painter (origin at the printable area's top left);
//  - paginate: draws nothing.
// A canvas serves one page or one job and is used on the user-interface thread. It does not own
// the painters or the measurer.
#pragma once

#include "components/zorvekvar.h"
#include "mainwin/print/printmetrics.h"

#include <QByteArrayView>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>

#include <cstdint>
#include <stdexcept>

class QPainter;
class TTextMeasurer;

// A font that cannot be measured (no height): laying out with it would never fill a page.
class PreviewException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TSpecialCanvas
{
public:
    enum TMode : std::uint8_t { cmPreview = 0, cmPrint = 1, cmPaginate = 2 };

    // Takes the printer's page (PrinterSetup); the right margin is the page setup's, in inches.
    TSpecialCanvas(const QString &name, const TPrintMetrics &metrics, double rightMargin,
                   TTextMeasurer &measurer);

    QString Name;
    int PageWidth = 0, PageHeight = 0;
    int XRes = 0, YRes = 0;
    int NoPrintLeft = 0, NoPrintTop = 0;
    int RightLimit = 0;  // the page width less the right margin
    int PrintBottom = 0; // the printable height plus NoPrintTop
    TMode Mode = cmPrint;
    QPen Pen;

    void PrinterSetup(const TPrintMetrics &metrics, double rightMargin);
    void SetPreviewMode(QPainter *screen);
    void SetPrintMode(QPainter *printer);
    void SetPaginateMode();

    // The font of the following text; a style change (bold headers) goes through SetFont too.
    void SetFont(const TFont &font);
    const TFont &Font() const { return FFont; }

    void TextOut(int x, int y, QByteArrayView text);
    // Text at (x, y) clipped to the rectangle.
    void TextRect(const QRect &rect, int x, int y, QByteArrayView text);
    int TextWidth(QByteArrayView text);
    // The line height of the canvas font; PreviewException when the font has none.
    int TextHeight();
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    int XInch(double inches) const;
    int YInch(double inches) const;

private:
    void applyFont();
    QPainter *target() const;

    TTextMeasurer &Measurer;
    QPainter *Painter = nullptr; // the screen painter in preview mode, the printer's in print mode
    TFont FFont;
    QFont PrinterFont;
    QFont ScreenFont;
    QPoint PenPos;
};
