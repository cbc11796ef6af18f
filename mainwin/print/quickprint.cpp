/*
 * Lays out and draws quick-print pages. QuickLayoutFor measures the font's line height on the
 * printer and derives the page geometry from it. PrintQuickPages walks the job plan, opens the
 * printer with a QPainter and draws each line of each requested page span through a
 * TSpecialCanvas, one line height apart. The status is checked before every line, and the events
 * processed at that point let its Cancel button be pressed in the middle of a page.
 */
#include "mainwin/print/quickprint.h"

#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/textmeasurer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

TQuickLayout QuickLayoutFor(QPrinter &printer, const TFont &font, double leftMargin, double topMargin,
                            double rightMargin, double bottomMargin)
{
    TDeviceMeasurer measurer(&printer);
    measurer.SetFont(font.QtFont());
    TQuickLayout layout;
    layout.LineHeight = measurer.TextHeight();
    // The line height must be known first, because lines per page is the room divided by it.
    layout.Geometry = QuickPrintGeometry(MetricsOf(printer), leftMargin, topMargin, rightMargin, bottomMargin,
                                         layout.LineHeight);
    return layout;
}

TPrintResult PrintQuickPages(QPrinter &printer, const TPrintLines &lines, const std::vector<TPageSpan> &pages,
                             const TJobPlan &plan, const TQuickLayout &layout, const TFont &font,
                             TPrintStatus &status)
{
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const TQuickPrintGeometry &g = layout.Geometry;
    TDeviceMeasurer measurer(&printer);
    TSpecialCanvas canvas(QStringLiteral("Print"), MetricsOf(printer), 0.0, measurer);
    canvas.SetFont(font);
    QPainter painter;
    bool firstPage = true;

    auto endDocument = [&] {
        if (painter.isActive())
            painter.end();
    };
    for (const std::vector<int> &job : plan) {
        // A new painter is begun for each job after the previous job ended it. When printing to a
        // file the painter stays active, so one PDF holds every copy.
        if (!painter.isActive()) {
            if (!painter.begin(&printer))
                return TPrintResult::Failed;
            canvas.SetPrintMode(&painter);
            firstPage = true;
        }
        for (int page : job) {
            // Page numbers outside 1..pages.size() are skipped without ending the job.
            if (page < 1 || size_t(page) > pages.size())
                continue;
            // newPage is called only between pages, because the first page of each begun document
            // is already open.
            if (!firstPage && !printer.newPage()) {
                endDocument();
                return TPrintResult::Failed;
            }
            firstPage = false;
            const TPageSpan span = pages[size_t(page - 1)];
            // y starts at the top margin and moves down one line height per line; the span's
            // indices are 0-based snapshot lines.
            int y = g.Top;
            for (qint64 i = span.First; i <= span.Last; ++i) {
                QCoreApplication::processEvents();
                if (status.IsCancelled()) {
                    endDocument();
                    if (toFile)
                        QFile::remove(printer.outputFileName());
                    return TPrintResult::Cancelled;
                }
                status.SetPageNumber(page);
                canvas.TextRect(QRect(g.Left, y, g.Right - g.Left, layout.LineHeight), g.Left, y, lines.Line(i));
                y += layout.LineHeight;
            }
        }
        // Each collated copy is a job of its own on a printer; a file keeps them all.
        if (!toFile)
            endDocument();
    }
    // Ends the single PDF document, or does nothing if the last job already ended the painter.
    endDocument();
    return TPrintResult::Printed;
}
