/*
 * Runs the quick print and installs the print commands. QuickPrint copies the document, the active
 * pane's selection, the title and the font before any dialog opens, works out the layout from the
 * font and margins, and splits both copies into pages. It then fills the print dialog with that
 * page range and, once accepted, turns its request into a job plan printed under a modal status
 * window. InstallPrintCommands makes the printer service and, through MakeDialog, the page setup
 * dialog wired to the service's metrics and the settings hook, and binds the three command
 * handlers.
 */
#include "mainwin/print/printcmds.h"

#include "config/settings.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/qpmessage.h"
#include "mainwin/print/quickprint.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>

namespace {

const QString ErrorTitle = QStringLiteral("Error");

// One print at a time: the status window is modal, but a command may still arrive from code.
bool PrintRunning = false;

QString jobTitle(const TMDIChild &child)
{
    const QString name = child.Editor().FileName();
    // A document saved as notes.txt in any folder gives "ZorvekEdit - notes.txt"; an unnamed one
    // uses the window caption.
    return QStringLiteral("ZorvekEdit - ") + (name.isEmpty() ? child.windowTitle() : QFileInfo(name).fileName());
}

void nothingToPrint(TMainForm &form)
{
    Prompts().messageBox(QStringLiteral("Notice"), QStringLiteral("There is nothing to print: every line is empty."),
                         mtInformation, mbOK, mbNone, &form);
}

void showNotice(TMainForm &form)
{
    // The notice is shown modally only while QPMsg is unset.
    if (QPMsg)
        return;
    TQPMessage notice(&form);
    Prompts().execModal(notice);
}

} // namespace

void QuickPrint(TMainForm &form, TMDIChild &child)
{
    if (PrintRunning)
        return;
    PrintRunning = true;
    const auto done = qScopeGuard([] { PrintRunning = false; });
    // The Print1Click handler returns before calling this when PrinterService is null.
    TPrinterService &service = *PrinterService;
    QPrinter &printer = service.Printer();
    printer.setCopyCount(1);
    if (form.Documents)
        form.Documents->PlaySystemSound(210);

    // Printing reads these copies only: the document may change or close while pages go out.
    const TPrintLines document = SnapshotDocument(child.Editor());
    const TPrintLines selected = SnapshotSelection(child.Active());
    const bool hasSelection = child.Active().HasSelection();
    // Everything the print needs from the window is read before any dialog runs an event loop.
    const QString title = jobTitle(child);
    // UseEditFont chooses between the document's own font and the configured print font.
    const TFont font = UseEditFont ? child.DocumentFont : PrintFont;

    TZorvekPrintDlg &dlg = PrintDialog(&form);
    // All and Pages are enabled every run; the selection choice is enabled, and preselected, only
    // when the pane has a selection, otherwise All is checked.
    dlg.All->setEnabled(true);
    dlg.Pages->setEnabled(true);
    dlg.selection->setEnabled(hasSelection);
    (hasSelection ? dlg.selection : dlg.All)->setChecked(true);
    dlg.AllClick();

    const TQuickLayout layout = QuickLayoutFor(printer, font, LPMarg, TPMarg, RPMarg, BPMarg);
    // With no line per page the dialog never opens; paginating would give no pages at all.
    if (layout.Geometry.LinesPerPage <= 0) {
        Prompts().messageBox(ErrorTitle,
                             QStringLiteral("The margins and the font leave no room to print a line on the page!"),
                             mtError, mbOK, mbNone, &form);
        return;
    }
    const std::vector<TPageSpan> pages = PaginateLines(document, layout.Geometry.LinesPerPage);
    // Both copies are paginated up front: the dialog's range counts the document's pages, and the
    // selection's pages are ready if it is chosen.
    const std::vector<TPageSpan> selPages = PaginateLines(selected, layout.Geometry.LinesPerPage);
    if (pages.empty()) {
        nothingToPrint(form);
        return;
    }
    const int pageCount = int(pages.size());
    // The range defaults to every page, collated and in forward order.
    dlg.frompage->setRange(1, pageCount);
    dlg.frompage->setValue(1);
    dlg.topage->setRange(1, pageCount);
    dlg.topage->setValue(pageCount);
    dlg.collate->setChecked(true);
    dlg.reverse->setChecked(false);
    if (Prompts().execModal(dlg) != QDialog::Accepted)
        return;

    // Checked and enabled together, so a selection choice left checked without a selection still
    // prints the whole document.
    const bool printSelection = dlg.selection->isChecked() && dlg.selection->isEnabled();
    const TPrintLines &lines = printSelection ? selected : document;
    const std::vector<TPageSpan> &spans = printSelection ? selPages : pages;
    // A selection made only of empty lines yields no page and gets the same notice as an empty
    // document.
    if (spans.empty()) {
        nothingToPrint(form);
        return;
    }
    // The request is sized by the chosen pages; an empty plan or a printer not ready ends the
    // command without a message.
    const TJobPlan plan = MakeJobPlan(dlg.Request(int(spans.size())));
    if (plan.empty() || !service.ReadyForJob(&form))
        return;

    printer.setDocName(title);
    TPrintStatusForm status(&form);
    status.setWindowModality(Qt::ApplicationModal);
    status.show();
    status.SetTitle(title);
    const TPrintResult result = PrintQuickPages(printer, lines, spans, plan, layout, font, status);
    status.hide();
    // Only a failed print is reported; every other result ends silently.
    if (result == TPrintResult::Failed)
        Prompts().messageBox(ErrorTitle, QStringLiteral("Unable to print to %1!").arg(service.PrinterName()), mtError,
                             mbOK, mbNone, &form);
}

void InstallPrintCommands(TMainForm &form)
{
    auto *service = new TPrinterService(&form);
    TMainForm *f = &form;
    f->MakeDialog([f, service] {
        // Made inside the callback given to MakeDialog; its margin limits follow the printer,
        // updated whenever the service reports a printer change.
        auto *pageSetup = new TPageSetup(f);
        pageSetup->PrinterMetrics = [service] { return service->Metrics(); };
        service->OnPrinterChanged = [pageSetup] { pageSetup->SetMarginLimits(PrinterService->Metrics()); };
        ConfigHooks.PageSetupFromSettings = [pageSetup] { pageSetup->FromSettings(); };
        // The settings hook is cleared when the dialog goes so nothing calls into a destroyed
        // dialog.
        QObject::connect(pageSetup, &QObject::destroyed, [] { ConfigHooks.PageSetupFromSettings = nullptr; });
    });

    // Whether a command runs while the toolbar builder is open is decided where every command
    // is run (TMainForm::RunHandler), not here.
    form.BindHandler(QStringLiteral("Print1Click"), [f] {
        if (!PrinterService)
            return;
        if (f->Documents && f->Documents->LoadingInBackground())
            return;
        // The notice comes before the check for an active document window, so it can appear even
        // when there is nothing to print.
        showNotice(*f);
        if (TMDIChild *child = f->ActiveChild())
            QuickPrint(*f, *child);
    });
    form.BindHandler(QStringLiteral("PrinterSetup1Click"), [f] {
        if (PrinterService)
            PrinterService->SetupPrinter(f);
    });
    form.BindHandler(QStringLiteral("Pagesetup1Click"), [] {
        if (PageSetup)
            Prompts().execModal(*PageSetup);
    });
}
