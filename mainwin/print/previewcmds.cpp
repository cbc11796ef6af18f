/*
 * Ties the main window's preview component to one document at a time. InstallPreviewCommands makes
 * the component once, gives it its title, printer readiness check, page setup and help hooks, and
 * binds the menu handler that calls PreviewDocument. PreviewDocument snapshots the active pane and
 * builds its page events, fills the component's page callbacks, font, printer and parent, runs it
 * modally, and empties those callbacks again on return. The lambdas hold shared pointers to the
 * snapshot and the events, so both live exactly as long as the callbacks stay set.
 */
#include "mainwin/print/previewcmds.h"

#include "components/dialoghelp.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pageevents.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/prevcomp.h"
#include "mainwin/print/preview.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QPrinter>
#include <QScopeGuard>

TPrintPreview *PrintPreview1 = nullptr;

void PreviewDocument(TMainForm &form, TMDIChild &child, TPrintPreview &preview)
{
    // The printer is taken from the service below, so nothing is bound or shown without one.
    if (!PrinterService)
        return;
    const QString name = child.Editor().FileName();
    // An unnamed document is titled by its window caption instead of an empty file name.
    auto document = std::make_shared<const TPreviewDocument>(
        TakePreviewDocument(child.Active(), name.isEmpty() ? child.windowTitle() : name));
    auto events = std::make_shared<TPreviewPageEvents>(document);

    preview.OnBeginPrint = [events](std::unique_ptr<TPageInfo> &info) { events->PrintPreview1BeginPrint(info); };
    preview.OnPrintPage = [events](TPageInfo &info, TSpecialCanvas &canvas) {
        events->PrintPreview1PrintPage(info, canvas);
    };
    preview.OnEndPrint = [events](std::unique_ptr<TPageInfo> &info) { events->PrintPreview1EndPrint(info); };
    preview.HasSelection = [document] { return document->HasSelection; };
    preview.OnPrintRange = [events](bool selection) { events->SetPrintSelection(selection); };
    // The snapshot goes with the run.
    const auto release = qScopeGuard([&preview] {
        preview.OnBeginPrint = nullptr;
        preview.OnPrintPage = nullptr;
        preview.OnEndPrint = nullptr;
        preview.HasSelection = nullptr;
        preview.OnPrintRange = nullptr;
    });
    // The font the pane shows, which a change of font may have made differ from the file's.
    TFont font = child.DocumentFont;
    // The pane's fixed font only replaces the document font's face when the two differ; colour and
    // pitch stay the document font's.
    if (child.Active().FixedFont() != font.QtFont())
        font = FontFromQFont(child.Active().FixedFont(), font);
    preview.PreviewFont = font;
    preview.Printer = &PrinterService->Printer();
    preview.ParentWidget = &form;
    // Each preview run starts from a single copy, whatever the last print dialog left.
    PrinterService->Printer().setCopyCount(1);
    preview.Execute();
}

void InstallPreviewCommands(TMainForm &form)
{
    // Parented to the main window, which owns and eventually destroys it.
    auto *preview = new TPrintPreview(&form);
    preview->setObjectName(QStringLiteral("PrintPreview1"));
    preview->Title = QStringLiteral("Zorvek Edit\u00b3\u00b2 1.5 Print Preview");
    preview->ReadyForJob = [](QWidget *parent) { return PrinterService && PrinterService->ReadyForJob(parent); };
    preview->ShowPageSetup = [] {
        if (PageSetup)
            Prompts().execModal(*PageSetup);
    };
    preview->ShowHelp = [f = &form](int context) { ShowDialogHelp(f, context); };
    PrintPreview1 = preview;
    // Keeps the global from pointing at a destroyed component.
    QObject::connect(preview, &QObject::destroyed, [] { PrintPreview1 = nullptr; });

    TMainForm *f = &form;
    form.BindHandler(QStringLiteral("Printpreview2Click"), [f, preview] {
        // Ignored in toolbar builder mode, without a printer service, while documents still load
        // in the background, and when no document window is active.
        if (f->ToolbarBuilderMode || !PrinterService)
            return;
        if (f->Documents && f->Documents->LoadingInBackground())
            return;
        if (TMDIChild *child = f->ActiveChild())
            PreviewDocument(*f, *child, *preview);
    });
}
