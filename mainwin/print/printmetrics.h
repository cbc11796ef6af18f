// The printer's page, taken once per job or page setup: the physical paper, the part of it the
// printer can reach, and the resolution. All in printer pixels. Pure arithmetic on it lives here:
// the quick-print geometry and the page-setup margin limits.
#pragma once

class QPrinter;

struct TPrintMetrics
{
    int PageWidth = 0, PageHeight = 0; // the physical paper
    int OffX = 0, OffY = 0;            // where the printable area begins on the paper
    int HorzRes = 0, VertRes = 0;      // the printable area's size
    int XRes = 0, YRes = 0;            // pixels per inch

    // A letter page at 600 dots per inch with a quarter-inch strip the printer cannot reach.
    static TPrintMetrics Letter600();
};

// The printer's current page. The printer's origin (0, 0) is the printable area's top left corner,
// so drawing positions are paper positions minus (OffX, OffY).
TPrintMetrics MetricsOf(const QPrinter &printer);

// Inches to pixels, to the nearest pixel with halves to even.
int InchesToPixels(double inches, int resolution);

// Where quick print draws, in printer coordinates, for the four page-setup margins in inches.
struct TQuickPrintGeometry
{
    int Left = 0, Top = 0, Right = 0;
    int LinesPerPage = 0; // zero or less when the margins and the line height leave no room
};
TQuickPrintGeometry QuickPrintGeometry(const TPrintMetrics &m, double leftMargin, double topMargin,
                                       double rightMargin, double bottomMargin, int lineHeight);

// The range each margin may take: never inside the strip the printer cannot reach. In inches,
// rounded to two decimals as the margin fields show them.
struct TMarginLimits
{
    double LeftMin = 0, LeftMax = 0, RightMin = 0, RightMax = 0;
    double TopMin = 0, TopMax = 0, BottomMin = 0, BottomMax = 0;
};
TMarginLimits MarginLimitsOf(const TPrintMetrics &m);

// Whether the margins leave any room to print between them, across and down.
bool MarginsLeaveRoom(const TPrintMetrics &m, double leftMargin, double topMargin, double rightMargin,
                      double bottomMargin);
