/*
 * Runs the print preview and the print job for an owner that supplies the page events. Execute
 * builds a TPreviewForm, copies the component's settings and callbacks into it and runs it
 * modally. It then reads back the page count, grid state and font, and calls Print with the
 * previewed count when the form's Print button closed it. Print asks the range dialog and turns
 * the answer into a job plan. It calls the begin event, lays out the pages ahead of the last one
 * asked for, and draws each planned page through OnPrintPage onto a single print canvas, with the
 * end event run on every exit. paginate and countPages run the page event on a canvas that only
 * measures, to learn where pages fall and how many there are.
 */
#include "mainwin/print/prevcomp.h"

#include "config/settings.h"
#include "mainwin/print/jobplan.h"
#include "mainwin/print/preview.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printmetrics.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/textmeasurer.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

TPrintPreview::TPrintPreview(QObject *parent) : QObject(parent) {}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::Execute()
{
    if (!Printer)
        return;
    auto form = std::make_unique<TPreviewForm>(*Printer, PreviewFont, ParentWidget);
    // FForm points at the form only while it runs. The guard clears it on every exit, including an
    // exception from RunPreview, so Form() never hands out a destroyed window.
    FForm = form.get();
    const auto clear = qScopeGuard([this] { FForm = nullptr; });
    form->OnBeginPrint = OnBeginPrint;
    form->OnPrintPage = OnPrintPage;
    form->OnEndPrint = OnEndPrint;
    form->ZoomSteps = TZoomSteps::From(ZoomOptions);
    form->PrintBut->setVisible(VisibleButtons.Print);
    form->NextPageBut->setVisible(VisibleButtons.Next);
    form->PrevPageBut->setVisible(VisibleButtons.Prev);
    form->ZoomInBut->setVisible(VisibleButtons.ZoomIn);
    form->ZoomOutBut->setVisible(VisibleButtons.ZoomOut);
    form->CloseBut->setVisible(VisibleButtons.Close);
    form->GridBut->setVisible(VisibleButtons.Grid);
    form->Pager.CurrentPage = CurrentPage;
    form->GridColor = GridColor;
    form->GridWidth = GridWidth;
    form->setWindowTitle(Title);
    form->GridBut->setChecked(ShowGrid);
    form->ShowHelp = ShowHelp;
    form->ShowPageSetup = ShowPageSetup;
    // Told before the form's begin event: when the owner has a selection, the preview shows the
    // selection's pages. An unset HasSelection counts as no selection.
    if (OnPrintRange)
        OnPrintRange(HasSelection && HasSelection());
    if (OnFormCreated)
        OnFormCreated(*form);

    form->RunPreview();

    // Read while the form still exists. The count can be negative when pagination never found the
    // last page; Print raises it to at least 1.
    PreviewPageCount = form->Pager.PageCount;
    const bool print = form->PrintRequested;
    ShowGrid = form->GridBut->isChecked();
    PreviewFont = form->PreviewFont;
    form.reset();
    if (print)
        Print(PreviewPageCount);
}

int TPrintPreview::paginate(TPageInfo &info, int last)
{
    if (!OnPrintPage)
        throw PrintException("Print Page Function Not Assigned!");
    TDeviceMeasurer measurer(Printer);
    const TPrintMetrics metrics = MetricsOf(*Printer);
    // Each page gets a fresh canvas in paginate mode, so the page event only measures. info
    // carries the layout from one page to the next, which is why pages always run from 1 upward.
    // The result is the page on which the event sets LastPage, or -1 when page last passes without
    // it.
    for (int page = 1; page <= last; ++page) {
        TSpecialCanvas canvas(QStringLiteral("Pagination"), metrics, RPMarg, measurer);
        canvas.SetPaginateMode();
        canvas.SetFont(PreviewFont);
        info.PageNumber = page;
        info.LastPage = false;
        OnPrintPage(info, canvas);
        if (info.LastPage)
            return page;
    }
    return -1;
}

// A full begin, paginate and end pass of its own, which counts the document's or the selection's
// pages. It tells OnPrintRange which one first. With no page limit the count is exact, or -1 when
// the begin event leaves info empty.
int TPrintPreview::countPages(bool selection)
{
    if (!OnBeginPrint)
        throw PrintException("Begin Print Function Not Assigned!");
    if (OnPrintRange)
        OnPrintRange(selection);
    std::unique_ptr<TPageInfo> info;
    OnBeginPrint(info);
    // The end event runs even when paginate throws, so the owner always gets its begin and end in
    // pairs.
    const auto end = qScopeGuard([&] {
        if (OnEndPrint)
            OnEndPrint(info);
    });
    return info ? paginate(*info, std::numeric_limits<int>::max()) : -1;
}

namespace {

enum class TJobResult { Printed, Cancelled, Failed };

} // namespace

void TPrintPreview::Print(int pageCount)
{
    if (!Printer)
        return;
    const bool hasSelection = HasSelection && HasSelection();
    // With a selection the preview showed the selection's pages; all pages and a page range are
    // the whole document's.
    const int documentCount = std::max(1, hasSelection ? countPages(false) : pageCount);
    // pageCount may be -1. Raising both counts to at least 1 keeps the spin box ranges valid; for
    // example, a pageCount of -1 gives a selectionCount of 1.
    const int selectionCount = std::max(1, pageCount);

    TZorvekPrintDlg &dlg = PrintDialog(ParentWidget);
    dlg.All->setEnabled(true);
    dlg.Pages->setEnabled(true);
    dlg.selection->setEnabled(hasSelection);
    (hasSelection ? dlg.selection : dlg.All)->setChecked(true);
    dlg.AllClick();
    dlg.frompage->setRange(1, documentCount);
    dlg.frompage->setValue(1);
    dlg.topage->setRange(1, documentCount);
    dlg.topage->setValue(documentCount);
    dlg.collate->setChecked(true);
    dlg.reverse->setChecked(false);
    if (Prompts().execModal(dlg) != QDialog::Accepted)
        return;

    const bool printSelection = hasSelection && dlg.selection->isChecked();
    // The count of the chosen range also caps the request. For example, a count of 5 with a To
    // page of 9 prints up to page 5.
    const int count = printSelection ? selectionCount : documentCount;
    TPrintRequest request = dlg.Request(count);
    request.ToPage = std::min(request.ToPage, count);
    // Each job in the plan is a list of page numbers. An empty plan ends the print here, before
    // any event has run.
    const TJobPlan plan = MakeJobPlan(request);
    if (plan.empty())
        return;
    if (!OnBeginPrint)
        throw PrintException("Begin Print Function Not Assigned!");
    if (!OnEndPrint)
        throw PrintException("End Print Function Not Assigned!");
    if (ReadyForJob && !ReadyForJob(ParentWidget))
        return;

    // Modal: the documents cannot change or close while the pages go out; Cancel stays live.
    TPrintStatusForm status(ParentWidget);
    status.setWindowModality(Qt::ApplicationModal);
    status.show();
    status.SetTitle(QStringLiteral("Initializing"));
    // Needed again: countPages(false) above may have told the owner "whole document" even when the
    // selection is what prints.
    if (OnPrintRange)
        OnPrintRange(printSelection);
    std::unique_ptr<TPageInfo> info;
    OnBeginPrint(info);
    // On every exit after the begin event, including the empty-info return and an exception from
    // the page event, the owner gets its end event and the status window is hidden.
    const auto end = qScopeGuard([&] {
        OnEndPrint(info);
        status.hide();
    });
    if (!info)
        return;
    Printer->setDocName(info->Title);
    // The plan already repeats the pages for each copy, so the printer itself is asked for one.
    Printer->setCopyCount(1);

    // Where each page up to the last one printed starts.
    status.SetTitle(QStringLiteral("Paginating Page %1").arg(request.ToPage));
    // The page event builds its layout in info page by page, so pages before the last one asked
    // for must be measured first. For example, printing 3 to 5 lays out pages 1 to 4, then the
    // jobs draw pages in any order the plan gives.
    paginate(*info, request.ToPage - 1);
    status.SetTitle(info->Title);

    // Decides below whether each job ends the painter and whether a cancel deletes the output
    // file.
    const bool toFile = Printer->outputFormat() == QPrinter::PdfFormat;
    TDeviceMeasurer measurer(Printer);
    TSpecialCanvas canvas(QStringLiteral("Print"), MetricsOf(*Printer), RPMarg, measurer);
    QPainter painter;
    bool firstPage = true;
    TJobResult result = TJobResult::Printed;
    for (const std::vector<int> &job : plan) {
        // The painter begins at the first job. For printer output it begins again at each later
        // job, because each job ends it. firstPage is reset so no blank page starts a job.
        if (!painter.isActive()) {
            if (!painter.begin(Printer)) {
                result = TJobResult::Failed;
                break;
            }
            canvas.SetPrintMode(&painter);
            firstPage = true;
        }
        for (int page : job) {
            // Lets the status window's Cancel button be pressed between pages.
            QCoreApplication::processEvents();
            if (status.IsCancelled()) {
                // Nothing of a cancelled job is printed; a file would hold only part of it.
                Printer->abort();
                painter.end();
                if (toFile)
                    QFile::remove(Printer->outputFileName());
                result = TJobResult::Cancelled;
                break;
            }
            status.SetPageNumber(page);
            // Pages after the first of a painter session each need a new sheet. A refused sheet
            // fails the whole print.
            if (!firstPage && !Printer->newPage()) {
                result = TJobResult::Failed;
                break;
            }
            firstPage = false;
            canvas.SetFont(PreviewFont);
            info->PageNumber = page;
            info->LastPage = false;
            OnPrintPage(*info, canvas);
        }
        if (result != TJobResult::Printed)
            break;
        // Each collated copy is a job of its own on a printer; a file keeps them all.
        if (!toFile)
            painter.end();
    }
    // File output keeps one painter across all jobs; it is ended here.
    if (painter.isActive())
        painter.end();
    // Only a failure is reported. A cancel ends quietly, with its file removed.
    if (result == TJobResult::Failed) {
        status.hide();
        const QString target = toFile ? QDir::toNativeSeparators(Printer->outputFileName()) : Printer->printerName();
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("Unable to print to %1!").arg(target), mtError,
                             mbOK, mbNone, ParentWidget);
    }
}
