/*
 * Adapts the main window's printer, sound, settings and file loading to the mail folders' viewer,
 * and installs the command and hooks that reach the viewer. TMainViewVRNHost is the adapter the
 * viewer is built with. TVRNHostHolder, parented to the form, keeps that adapter alive and deletes
 * the viewer before it. InstallVRNCommands creates the holder, binds the open command and the
 * settings hook, and chains the frame's and the documents' drop hooks. Drops from other sources
 * still reach the handlers installed earlier. The viewer itself is made only when the command
 * first runs, and the global ViewVRN is then used to reach it.
 */
#include "mainwin/vrncmds.h"

#include "config/settings.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pagination.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/quickprint.h"
#include "mainwin/startup.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tools/cp437.h"
#include "tools/qwkview.h"
#include "tools/vrnfolders.h"

#include <QCheckBox>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Title of every error and warning box shown here.
const QString ErrorTitle = QStringLiteral("Error");

// A message prints without a status window, so nothing cancels it.
class TNoPrintStatus : public TPrintStatus
{
public:
    void SetTitle(const QString &) override {}
    void SetPageNumber(int) override {}
    bool IsCancelled() const override { return false; }
};

// Holds a reference to the form, so it must not outlive it; the holder below sees to that.
class TMainViewVRNHost : public TViewVRNHost
{
public:
    explicit TMainViewVRNHost(TMainForm &form) : FForm(form) {}

    // The settings are read on each call, so a setting changed while the viewer is open is seen;
    // the auto-save folder is handed over as code page 437 bytes.
    QString FolderDir() const override { return VRNDir; }
    QByteArray AutoSaveFolder() const override { return QStringToCp437(::AutoSaveFolder); }
    QString DaysToKeep() const override { return DaysToKeepAutoSavedMessages; }
    bool LoadAFile(const QString &fileName) override { return FForm.LoadAFile(fileName); }

    void PlaySystemSound(int event) override
    {
        // With no sound hook installed the event is simply not played.
        if (FForm.Hooks.PlaySystemSound)
            FForm.Hooks.PlaySystemSound(event);
    }

    // Does nothing without a printer service. Otherwise it clips the lines, presets the print
    // dialog, checks that a page holds at least one line, paginates, and runs the dialog. It then
    // builds a job plan from the choice and prints it. Only a failed print is reported.
    void PrintLines(const QList<QByteArray> &list, const QString &jobTitle) override
    {
        if (!PrinterService)
            return;
        TPrinterService &service = *PrinterService;
        QPrinter &printer = service.Printer();
        printer.setCopyCount(1);
        TPrintLines lines;
        // A line longer than PrintLineLimit keeps only its first PrintLineLimit bytes; shorter
        // lines are kept whole.
        for (const QByteArray &line : list)
            lines.Append(QByteArrayView(line).first(std::min<qsizetype>(line.size(), PrintLineLimit)));

        // Boxes belong to the viewer window while it exists, else to the main form.
        QWidget *owner = ViewVRN ? static_cast<QWidget *>(ViewVRN) : &FForm;
        TZorvekPrintDlg &dlg = PrintDialog(&FForm);
        dlg.All->setEnabled(true);
        dlg.Pages->setEnabled(true);
        // A message has no selection, so only all pages or a range is offered; AllClick runs the
        // All button's handler as a click would.
        dlg.selection->setEnabled(false);
        dlg.All->setChecked(true);
        dlg.AllClick();

        const TQuickLayout layout = QuickLayoutFor(printer, PrintFont, LPMarg, TPMarg, RPMarg, BPMarg);
        // Checked before pagination, so PaginateLines is never asked for pages of zero lines.
        if (layout.Geometry.LinesPerPage <= 0) {
            Prompts().messageBox(ErrorTitle,
                                 QStringLiteral("The margins and the font leave no room to print a line on the page!"),
                                 mtError, mbOK, mbNone, owner);
            return;
        }
        const std::vector<TPageSpan> pages = PaginateLines(lines, layout.Geometry.LinesPerPage);
        // At least one page, so the spin boxes get a valid range even for an empty message: 0
        // pages gives 1..1.
        const int pageCount = std::max(1, int(pages.size()));
        dlg.frompage->setRange(1, pageCount);
        dlg.frompage->setValue(1);
        dlg.topage->setRange(1, pageCount);
        dlg.topage->setValue(pageCount);
        dlg.collate->setChecked(true);
        dlg.reverse->setChecked(false);
        // An empty message still shows the dialog but prints nothing after it.
        if (Prompts().execModal(dlg) != QDialog::Accepted || pages.empty())
            return;
        // The request gets the true page count, not the one-page minimum the dialog was given.
        const TJobPlan plan = MakeJobPlan(dlg.Request(int(pages.size())));
        if (plan.empty() || !service.ReadyForJob(owner))
            return;
        printer.setDocName(jobTitle);
        TNoPrintStatus status;
        // Only a Failed result shows a box; every other result ends quietly.
        if (PrintQuickPages(printer, lines, pages, plan, layout, PrintFont, status) == TPrintResult::Failed)
            Prompts().messageBox(ErrorTitle, QStringLiteral("Unable to print to %1!").arg(service.PrinterName()),
                                 mtError, mbOK, mbNone, owner);
    }

private:
    TMainForm &FForm;
};

// The host lives as long as the main window; the viewer goes before it.
class TVRNHostHolder : public QObject
{
public:
    // Qt deletes the holder with its parent form. The destructor body runs before the member Host
    // is destroyed, so the viewer, built with a reference to Host, goes while Host still exists.
    explicit TVRNHostHolder(TMainForm &form) : QObject(&form), Host(form) {}
    ~TVRNHostHolder() override { delete ViewVRN; }
    TMainViewVRNHost Host;
};

} // namespace

// An empty folder name is refused without looking at the disk.
bool CheckVRNQwkFolders(const QString &folder)
{
    return !folder.isEmpty() && TVrnFolders(folder).Usable();
}

void InstallVRNCommands(TMainForm &form)
{
    // Owned by the form through the QObject parent; not deleted here.
    auto *holder = new TVRNHostHolder(form);
    TMainForm *main = &form;
    // VRNDir is read at each call, so a changed folder setting takes effect.
    form.Hooks.VRNFoldersCheck = [] { return CheckVRNQwkFolders(VRNDir); };

    form.BindHandler(QStringLiteral("OpenVRNQwkfolders1Click"), [main, holder] {
        // In toolbar builder mode the command does nothing at all, not even the sound.
        if (main->ToolbarBuilderMode)
            return;
        if (main->Hooks.PlaySystemSound)
            main->Hooks.PlaySystemSound(90);
        // The viewer is made on first use and then kept. The lines below dereference ViewVRN, so
        // they rely on the constructor having set it.
        if (!ViewVRN)
            new TViewVRN(holder->Host, main);
        // Only a viewer that needs a reload checks the folders; on failure it is not shown, so a
        // newly made viewer stays hidden.
        if (ViewVRN->NeedsReload && !CheckVRNQwkFolders(VRNDir)) {
            Prompts().messageBox(ErrorTitle, QStringLiteral("The folder file has been locked by VRNQwk or does not exist!"),
                                 mtWarning, mbOK, mbNone, main);
            return;
        }
        ViewVRN->show();
        ViewVRN->raise();
        ViewVRN->activateWindow();
    });

    ConfigHooks.ViewVRNToSettings = [] {
        // Without a viewer VRNPackOnExit keeps the value it had.
        if (ViewVRN)
            VRNPackOnExit = ViewVRN->PackIt->isChecked();
    };
    // ConfigHooks is global and can still be called once the holder and its viewer are gone, so
    // the hook is cleared with them.
    QObject::connect(holder, &QObject::destroyed, [] { ConfigHooks.ViewVRNToSettings = nullptr; });

    // Message rows dropped on the frame or on a document open as text.
    form.Hooks.ListDragged = [previous = form.Hooks.ListDragged](const QString &source, bool drop) {
        // Other sources go to the earlier hook; with none installed they are refused.
        if (source != MessageLBName)
            return previous && previous(source, drop);
        // Without drop only the answer is given: message rows are accepted while a viewer exists.
        if (drop && ViewVRN)
            ViewVRN->MessageLBDblClick();
        return ViewVRN != nullptr;
    };
    // Without a documents area only the frame's hook is installed.
    if (!form.Documents)
        return;
    TDocumentServices &services = form.Documents->Services;
    services.ListDropped = [previous = services.ListDropped](const QString &source, TMDIChild &child,
                                                             const QPoint &pos) {
        if (source == MessageLBName) {
            // A message row dropped on a document opens as a double-click on it would, wherever it
            // lands; other sources go to the earlier handler, or are ignored when there is none.
            if (ViewVRN)
                ViewVRN->MessageLBDblClick();
        } else if (previous) {
            previous(source, child, pos);
        }
    };
}
