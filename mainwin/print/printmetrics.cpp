/*
 * Turns a QPrinter's paper and page rectangles into whole-pixel metrics, then derives the
 * quick-print geometry and the margin limits from them. MetricsOf rounds each measure once.
 * Everything else is arithmetic on TPrintMetrics, with margins converted from inches through
 * InchesToPixels so that every caller rounds the same way.
 */
#include "mainwin/print/printmetrics.h"

#include "components/placement.h"

#include <QPrinter>

#include <cmath>

TPrintMetrics TPrintMetrics::Letter600()
{
    TPrintMetrics m;
    // Letter paper is 8.5 by 11 inches, which gives 5100 by 6600 pixels at 600 dpi, with a
    // 150-pixel strip on each side.
    m.XRes = m.YRes = 600;
    m.PageWidth = 5100;
    m.PageHeight = 6600;
    m.OffX = m.OffY = 150;
    m.HorzRes = m.PageWidth - 2 * m.OffX;
    m.VertRes = m.PageHeight - 2 * m.OffY;
    return m;
}

TPrintMetrics MetricsOf(const QPrinter &printer)
{
    TPrintMetrics m;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    m.PageWidth = int(std::lround(paper.width()));
    m.PageHeight = int(std::lround(paper.height()));
    // The offsets are measured from the paper's corner, so they are zero when the printer reaches
    // the edge.
    m.OffX = int(std::lround(page.left() - paper.left()));
    m.OffY = int(std::lround(page.top() - paper.top()));
    m.HorzRes = int(std::lround(page.width()));
    m.VertRes = int(std::lround(page.height()));
    m.XRes = m.YRes = printer.resolution();
    return m;
}

int InchesToPixels(double inches, int resolution)
{
    // nearbyint rounds halves to even in the default rounding mode. A margin read back from the
    // store may be any double at all: the pixels are clamped before they become an int.
    return int(std::nearbyint(StoredNumber(inches * resolution)));
}

TQuickPrintGeometry QuickPrintGeometry(const TPrintMetrics &m, double leftMargin, double topMargin,
                                       double rightMargin, double bottomMargin, int lineHeight)
{
    TQuickPrintGeometry g;
    // Margins are measured from the paper's edge, but drawing starts at the printable origin. A
    // 1-inch left margin at 600 dpi with OffX 150 gives Left 450.
    g.Left = InchesToPixels(leftMargin, m.XRes) - m.OffX;
    g.Top = InchesToPixels(topMargin, m.YRes) - m.OffY;
    g.Right = m.PageWidth - InchesToPixels(rightMargin, m.XRes) - m.OffX;
    // The room uses the paper's height. With Letter600 and 1-inch top and bottom margins the room
    // is 5400, so a 100-pixel line gives 54 lines.
    const int room = m.PageHeight - InchesToPixels(topMargin, m.YRes) - InchesToPixels(bottomMargin, m.YRes);
    g.LinesPerPage = lineHeight > 0 && room > 0 ? room / lineHeight : 0;
    // Horizontal margins that meet or cross leave no width, which is reported as zero lines.
    if (g.Right <= g.Left)
        g.LinesPerPage = 0;
    return g;
}

namespace {

double inches(double pixels, int resolution)
{
    // Rounds to two decimals: 150 pixels at 600 dpi gives 0.25. A resolution of zero gives 0
    // instead of dividing by zero.
    return resolution > 0 ? std::round(pixels / resolution * 100.0) / 100.0 : 0.0;
}

} // namespace

TMarginLimits MarginLimitsOf(const TPrintMetrics &m)
{
    TMarginLimits l;
    l.LeftMin = inches(m.OffX, m.XRes);
    l.LeftMax = inches(m.OffX + m.HorzRes, m.XRes);
    // The strip the printer cannot reach on the right. With Letter600 this is (5100-150-4800)/600
    // = 0.25.
    l.RightMin = inches(m.PageWidth - m.OffX - m.HorzRes, m.XRes);
    l.RightMax = inches(m.PageWidth - m.OffX, m.XRes);
    l.TopMin = inches(m.OffY, m.YRes);
    l.TopMax = inches(m.OffY + m.VertRes, m.YRes);
    l.BottomMin = inches(m.PageHeight - m.OffY - m.VertRes, m.YRes);
    l.BottomMax = inches(m.PageHeight - m.OffY, m.YRes);
    return l;
}

bool MarginsLeaveRoom(const TPrintMetrics &m, double leftMargin, double topMargin, double rightMargin,
                      double bottomMargin)
{
    // The test is strict, so margins whose sum equals the paper's width or height leave no room.
    return InchesToPixels(leftMargin, m.XRes) + InchesToPixels(rightMargin, m.XRes) < m.PageWidth
        && InchesToPixels(topMargin, m.YRes) + InchesToPixels(bottomMargin, m.YRes) < m.PageHeight;
}
