/*
 * Connects the search results window and the fast file finder to the main window. Two host classes
 * turn those tools' requests (open or delete a file, forget it, pause or stop the search, play a
 * sound, show help) into calls on the main form, its hooks and the search globals. A TFinderHosts
 * object parented to the tool-window registry owns both hosts and, when destroyed, the fast
 * finder. InstallFileFinders registers the results window, binds the two commands, and wraps three
 * main-window hooks and the documents' list-drop service, keeping the earlier handler in each.
 */
#include "mainwin/finderscmds.h"

#include "components/MRUList.h"
#include "components/toolwindow.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/filetools.h"
#include "mainwin/searchcmds.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "tools/filefinddlg.h"
#include "tools/powfinder.h"
#include "tools/zorfilefind.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace {

void playSound(TMainForm &form, int event)
{
    if (form.Hooks.PlaySystemSound)
        form.Hooks.PlaySystemSound(event);
}

class TMainResultsHost : public TFinderResultsHost
{
public:
    explicit TMainResultsHost(TMainForm &form) : FForm(form) {}

    bool LoadAFile(const QString &fileName) override { return FForm.LoadAFile(fileName); }
    void ShowFilesNotFound(const QStringList &fileNames) override
    {
        if (FForm.Hooks.ShowFilesNotFound)
            FForm.Hooks.ShowFilesNotFound(fileNames);
    }
    // Success needs a true result and the path gone afterwards; a call that reports success while
    // the file remains counts as failure.
    bool MoveToTrash(const QString &path) override { return QFile::moveToTrash(path) && !QFileInfo::exists(path); }
    bool RemoveFile(const QString &path) override { return QFile::remove(path) && !QFileInfo::exists(path); }
    bool CloseDocuments(const QString &path, bool save) override { return CloseDocumentsOf(FForm, path, save); }
    void Forget(const QString &path) override
    {
        // Drops the path from the recent-files list and from the results list, each only if it
        // exists.
        if (FForm.MRUFileList1)
            FForm.MRUFileList1->RemoveFile(path);
        if (FinderResults)
            FinderResults->DeleteItem(path);
    }
    void PlaySystemSound(int event) override { playSound(FForm, event); }

    // Without a search indicator the search counts as not paused.
    bool SearchPaused() const override { return SearchIndicator && SearchIndicator->Paused(); }
    void ResumeSearch() override
    {
        if (SearchIndicator)
            SearchIndicator->Resume1Click();
    }
    void RequestStop() override
    {
        if (PowerFinder)
            PowerFinder->RequestStop();
    }
    void SetCancelledByClose() override
    {
        if (PowerFinder)
            PowerFinder->CancelledByClose = true;
    }
    void ShowSearchPopup(const QPoint &globalPos) override
    {
        if (SearchIndicator)
            SearchIndicator->PFPopup->popup(globalPos);
    }
    void ProcessFinishedSearch() override
    {
        if (SearchIndicator)
            SearchIndicator->Image1Click();
    }
    void FocusMainWindow() override
    {
        FForm.activateWindow();
        // Focus goes to the active child's editor when there is one; otherwise the main window is
        // only activated.
        if (TMDIChild *child = FForm.ActiveChild())
            child->ActiveEditor->setFocus(Qt::OtherFocusReason);
    }

private:
    TMainForm &FForm;
};

class TMainFinderHost : public TFileFinderHost
{
public:
    explicit TMainFinderHost(TMainForm &form) : FForm(form) {}
    bool LoadAFile(const QString &fileName) override { return FForm.LoadAFile(fileName); }
    void ShowFilesNotFound(const QStringList &fileNames) override
    {
        if (FForm.Hooks.ShowFilesNotFound)
            FForm.Hooks.ShowFilesNotFound(fileNames);
    }
    void PlaySystemSound(int event) override { playSound(FForm, event); }
    void Help(int context, QWidget *owner) override
    {
        if (ToolWindowHelp)
            ToolWindowHelp(context, owner);
    }

private:
    TMainForm &FForm;
};

// The hosts and the fast finder live as long as the main window's registry of tool windows.
class TFinderHosts : public QObject
{
public:
    TFinderHosts(QObject &owner, TMainForm &form) : QObject(&owner), Results(form), Finder(form) {}
    // The finder is deleted in the destructor's body, before Results and Finder are destroyed, so
    // the host it was made with outlives it.
    ~TFinderHosts() override { delete FileFinder; }
    TMainResultsHost Results;
    TMainFinderHost Finder;
};

TToolWindowState resultsState()
{
    // Hands the results window the addresses of the PF settings, so its place, size and flags are
    // read from and written back to them; PFCol is passed with a count of five columns.
    TToolWindowState s;
    s.Cols = PFCol;
    s.ColCount = 5;
    s.LastX = &PFLastX;
    s.LastY = &PFLastY;
    s.LastCX = &PFLastCX;
    s.LastCY = &PFLastCY;
    s.Visible = &PFVisible;
    s.RolledUp = &PFRolledUp;
    s.OnTop = &PFOnTop;
    s.TBMode = &PFTBMode;
    return s;
}

void bringForward(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// The selected text of the active document for the expression box: without trailing blanks and
// control characters.
QString selectedExpression(TMainForm &form)
{
    TMDIChild *child = form.ActiveChild();
    if (!child || !child->Editor().HasSelection())
        return {};
    QByteArray text = child->Editor().GetSelText();
    // Every trailing byte at or below 32 is dropped: "x\t\n" gives "x".
    while (!text.isEmpty() && quint8(text.back()) <= 32)
        text.chop(1);
    return AnsiToQString(text);
}

} // namespace

void InstallFileFinders(TMainForm &form)
{
    TToolWindows *tools = ToolWindowsOf(form);
    // Without a tool-window registry nothing is installed, not even the commands.
    if (!tools)
        return;
    auto *hosts = new TFinderHosts(*tools, form);
    TMainForm *main = &form;
    // The registry calls this factory when it makes its windows; the new window is also stored in
    // SearchResults, and PFVisible is handed to the registry with it.
    tools->Add(
        [hosts, main]() -> TToolWindow * {
            auto *window = new TFinderResults(hosts->Results, resultsState(), main);
            SearchResults = window;
            return window;
        },
        &PFVisible);

    form.BindHandler(QStringLiteral("Findresults1Click"), [main, tools] {
        // Nothing happens while PFSearching is set. The second check covers a make that still left
        // FinderResults null.
        if (main->ToolbarBuilderMode || PFSearching)
            return;
        if (!FinderResults)
            tools->CreateToolWindows();
        if (FinderResults)
            FinderResults->ShowResults();
    });
    form.BindHandler(QStringLiteral("NewFind1Click"), [main, hosts] {
        if (main->ToolbarBuilderMode)
            return;
        // Made on first use and reused after; the lines below rely on its constructor setting
        // FileFinder.
        if (!FileFinder)
            new TFileFinder(hosts->Finder, main);
        const QString selected = selectedExpression(*main);
        // An empty or blank-only selection leaves the box's expression as it was.
        if (!selected.isEmpty())
            FileFinder->Expression->setText(selected);
        playSound(*main, 70);
        bringForward(*FileFinder);
    });

    // At exit the tool windows close, then the last results are written.
    form.Hooks.CloseToolWindows = [previous = form.Hooks.CloseToolWindows] {
        if (previous)
            previous();
        if (FileFinder)
            FileFinder->hide();
        if (FinderResults)
            FinderResults->SaveLastResults();
    };
    // A fast-finder walk keeps the program open: its window asks whether to stop it.
    form.Hooks.SearchRefusesClose = [previous = form.Hooks.SearchRefusesClose] {
        // Closing the finder's window asks the user; this close is refused whatever the answer,
        // and earlier hooks are not asked.
        if (FFSearching) {
            if (FileFinder)
                FileFinder->close();
            return true;
        }
        return previous && previous();
    };

    // The results list dropped on the frame or a document opens its selected files.
    form.Hooks.ListDragged = [previous = form.Hooks.ListDragged](const QString &source, bool drop) {
        // Other sources go to the earlier handler, false without one; for the results list the
        // result says whether the results window exists, dropped or not.
        if (source != PFListName)
            return previous && previous(source, drop);
        if (drop && FinderResults)
            FinderResults->OpenBtnClick();
        return FinderResults != nullptr;
    };
    if (form.Documents) {
        TDocumentServices &services = form.Documents->Services;
        services.ListDropped = [previous = services.ListDropped](const QString &source, TMDIChild &child,
                                                                 const QPoint &pos) {
            // Results-list drops ignore the document and the position.
            if (source == PFListName) {
                if (FinderResults)
                    FinderResults->OpenBtnClick();
            } else if (previous) {
                previous(source, child, pos);
            }
        };
    }
}
