// Quick print without windows: the pages of a snapshot of lines, at a fixed number of lines per
// page, printed by a job plan on a printer, reporting to a print status and stopping at its
// cancel. The command (printcmds.cpp) gathers the inputs and the dialogs' answers; this unit only
// prints. User-interface thread; it lets the application process events before each line.
#pragma once

#include "components/zorvekvar.h"
#include "mainwin/print/jobplan.h"
#include "mainwin/print/pagination.h"
#include "mainwin/print/printmetrics.h"

#include <vector>

class QPrinter;
class TPrintLines;
class TPrintStatus;

// The margins and font of a quick print, and what they give on the printer's page.
struct TQuickLayout
{
    TQuickPrintGeometry Geometry;
    int LineHeight = 0;
};
// Measures the font's line height on the printer. LinesPerPage is zero or less when the margins
// and the font leave no room for a line.
TQuickLayout QuickLayoutFor(QPrinter &printer, const TFont &font, double leftMargin, double topMargin,
                            double rightMargin, double bottomMargin);

enum class TPrintResult { Printed, Cancelled, Failed };

// Prints the jobs of plan (page numbers are 1-based into pages). A printer that writes a file gets
// every job in one document (one file holds all copies); a cancel ends the document at once and
// removes such a file, since it holds only part of the print.
TPrintResult PrintQuickPages(QPrinter &printer, const TPrintLines &lines, const std::vector<TPageSpan> &pages,
                             const TJobPlan &plan, const TQuickLayout &layout, const TFont &font,
                             TPrintStatus &status);
