/*
 * Joins the file tracker and private clipboard tool windows to the main form through two hosts
 * that forward their requests to the form, its document manager and its hooks. InstallFileTools
 * makes one TFileToolHosts owned by the tool-window registry, registers a factory for each window
 * over its host and its state variables, and binds five menu handlers. It also chains the frame's
 * and the documents' list-drop hooks, so sources it does not handle still reach the handlers set
 * before it. CloseDocumentsOf closes the windows of one exact path and serves the tracker host's
 * CloseDocuments.
 */
#include "mainwin/filetools.h"

#include "components/MRUList.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "tools/tracker.h"
#include "tools/trackerfile.h"
#include "tools/zorclip.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

void playSound(TMainForm &form, int event)
{
    // The hook may be unset, and then no sound plays.
    if (form.Hooks.PlaySystemSound)
        form.Hooks.PlaySystemSound(event);
}

void focusMainWindow(TMainForm &form)
{
    // The frame is activated first, then the active document's pane takes keyboard focus, so
    // typing goes back to the text.
    form.activateWindow();
    if (TMDIChild *child = form.ActiveChild())
        child->ActiveEditor->setFocus(Qt::OtherFocusReason);
}

class TMainTrackerHost : public TFiletrackerHost
{
public:
    explicit TMainTrackerHost(TMainForm &form) : FForm(form) {}

    bool LoadAFile(const QString &fileName) override { return FForm.LoadAFile(fileName); }

    void ShowFilesNotFound(const QStringList &fileNames) override
    {
        if (FForm.Hooks.ShowFilesNotFound)
            FForm.Hooks.ShowFilesNotFound(fileNames);
    }

    // A call that reports success counts only if the path is gone afterwards, so a file still
    // present counts as failure. RemoveFile follows the same rule.
    bool MoveToTrash(const QString &path) override { return QFile::moveToTrash(path) && !QFileInfo::exists(path); }
    bool RemoveFile(const QString &path) override { return QFile::remove(path) && !QFileInfo::exists(path); }

    bool CloseDocuments(const QString &path, bool save) override { return CloseDocumentsOf(FForm, path, save); }

    void Forget(const QString &path) override
    {
        if (FForm.MRUFileList1)
            FForm.MRUFileList1->RemoveFile(path);
        // Once the tracker window exists it drops the entry itself; before that, ForgetTrackedFile
        // takes the path instead.
        if (Filetracker)
            Filetracker->DeleteItem(path);
        else
            ForgetTrackedFile(path, &FForm);
    }

    void PlaySystemSound(int event) override { playSound(FForm, event); }

private:
    TMainForm &FForm;
};

class TMainClipHost : public TPrivateClipHost
{
public:
    explicit TMainClipHost(TMainForm &form) : FForm(form) {}

    TTextFileEditor *ActivePane() override
    {
        TMDIChild *child = FForm.ActiveChild();
        // ActivePane is the active window's current pane and ActiveDocument its document editor.
        // Both are null when no document window is active.
        return child ? &child->Active() : nullptr;
    }

    TTextFileEditor *ActiveDocument() override
    {
        TMDIChild *child = FForm.ActiveChild();
        return child ? &child->Editor() : nullptr;
    }

    // Dereferenced without a check: the form must hold a WorkEditor whenever the clip host asks
    // for it.
    TTextFileEditor &WorkEditor() override { return *FForm.WorkEditor; }

    QStringList OpenFileNames(const TMDIChild *except) const override
    {
        // Takes every open document's name except the one in except and except untitled windows
        // that still need a name. The list is empty when the form has no document manager.
        QStringList names;
        if (FForm.Documents)
            for (TMDIChild *child : FForm.Documents->Children())
                if (child != except && !child->NeedsName())
                    names << child->Editor().FileName();
        return names;
    }

    TDocumentFacts Facts(TMDIChild &child) const override
    {
        const TTextFileEditor &ed = child.Editor();
        TDocumentFacts facts;
        facts.FileName = ed.FileName();
        // Codes are DOS 0, Mac 1, Unix 2 and binary 3, tested in that order. A document with none
        // of these flags also reports 0.
        facts.Kind = ed.IsDos ? 0 : ed.IsMac ? 1 : ed.IsUnix ? 2 : ed.IsBinary ? 3 : 0;
        facts.TextLength = ed.TextLength();
        facts.Modified = ed.GetModified();
        return facts;
    }

    bool LoadAFile(const QString &fileName) override { return FForm.LoadAFile(fileName); }

    bool NewDocument() override
    {
        if (!FForm.Documents)
            return false;
        // New1Click returns nothing, so success is judged by the active window changing. A refused
        // New leaves the same active child and gives false.
        TMDIChild *before = FForm.ActiveChild();
        FForm.Documents->New1Click();
        TMDIChild *made = FForm.ActiveChild();
        return made && made != before;
    }

    void FocusMainWindow() override { focusMainWindow(FForm); }
    void PlaySystemSound(int event) override { playSound(FForm, event); }
    bool RefusedWhileLoading() override { return FForm.Documents && FForm.Documents->LoadingInBackground(); }

private:
    TMainForm &FForm;
};

// Gives the tracker window its five columns and the FT variables for position, size, visibility,
// roll-up, on-top and toolbar mode. clipState does the same with four columns and the PC
// variables.
TToolWindowState trackerState()
{
    TToolWindowState s;
    s.Cols = FTCol;
    s.ColCount = 5;
    s.LastX = &FTLastX;
    s.LastY = &FTLastY;
    s.LastCX = &FTLastCX;
    s.LastCY = &FTLastCY;
    s.Visible = &FTVisible;
    s.RolledUp = &FTRolledUp;
    s.OnTop = &FTOnTop;
    s.TBMode = &FTTBMode;
    return s;
}

TToolWindowState clipState()
{
    TToolWindowState s;
    s.Cols = PCCol;
    s.ColCount = 4;
    s.LastX = &PCLastX;
    s.LastY = &PCLastY;
    s.LastCX = &PCLastCX;
    s.LastCY = &PCLastCY;
    s.Visible = &PCVisible;
    s.RolledUp = &PCRolledUp;
    s.OnTop = &PCOnTop;
    s.TBMode = &PCTBMode;
    return s;
}

// The hosts live as long as the registry; its windows go before them.
class TFileToolHosts : public QObject
{
public:
    // The registry is the QObject parent, so Qt deletes the hosts with it. The factories below
    // hold only the raw hosts pointer.
    TFileToolHosts(TToolWindows &tools, TMainForm &form) : QObject(&tools), Tracker(form), Clip(form) {}
    TMainTrackerHost Tracker;
    TMainClipHost Clip;
};

void bringForward(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

bool CloseDocumentsOf(TMainForm &form, const QString &path, bool save)
{
    TDocumentManager *docs = form.Documents.get();
    if (!docs)
        return true;
    // QPointer because a close may destroy the window that was active. It then reads null and is
    // not brought back.
    QPointer<TMDIChild> remembered = docs->ActiveChild();
    // Only the windows of this very name lose their file: another name of it (a hard link) keeps
    // the text, so its window and unsaved edits stay.
    for (TMDIChild *found : docs->FindChildrenNamed(path)) {
        QPointer<TMDIChild> child = found;
        // Each window comes forward before its save and close, so any message concerns the visible
        // document.
        docs->BringForward(*child);
        TTextFileEditor &ed = child->Editor();
        // With save, a modified window is written under its own name first. A failed write returns
        // false and leaves that window and the rest open.
        if (save && ed.GetModified() && !docs->WriteChild(*child, ed.FileName()))
            return false;
        // The file goes: no save question.
        ed.SetModified(false);
        // The window may refuse to close, which returns false with the earlier windows already
        // closed. With no matches, or no manager, the result is true.
        if (!child->close())
            return false;
        if (remembered && remembered != child)
            docs->BringForward(*remembered);
    }
    return true;
}

void InstallFileTools(TToolWindows &tools, TMainForm &form)
{
    auto *hosts = new TFileToolHosts(tools, form);
    tools.Add([hosts, &form]() -> TToolWindow * { return new TFiletracker(hosts->Tracker, trackerState(), &form); },
              &FTVisible);
    tools.Add([hosts, &form]() -> TToolWindow * { return new TPrivateClip(hosts->Clip, clipState(), &form); },
              &PCVisible);

    TToolWindows *registry = &tools;
    TMainForm *main = &form;
    // The windows exist from the first paint on; a command before it makes them.
    const auto ensure = [registry] {
        if (!Filetracker || !PrivateClip)
            registry->CreateToolWindows();
    };
    form.BindHandler(QStringLiteral("FileTracker1Click"), [main, ensure] {
        if (main->ToolbarBuilderMode)
            return;
        ensure();
        if (Filetracker)
            bringForward(*Filetracker);
    });
    form.BindHandler(QStringLiteral("Manageclipboardcontents1Click"), [main, ensure] {
        if (main->ToolbarBuilderMode)
            return;
        ensure();
        if (PrivateClip)
            bringForward(*PrivateClip);
    });
    // Copy needs only an active document. Cut also needs a selection and a writable file. Paste
    // needs the clip window to exist already, since it never calls ensure, and a selected clip.
    form.BindHandler(QStringLiteral("Copytoprivateclipboard1Click"), [main, ensure] {
        if (!main->ActiveChild())
            return;
        ensure();
        if (PrivateClip)
            PrivateClip->CopyBtnClick();
    });
    form.BindHandler(QStringLiteral("Cuttonewprivateclip1Click"), [main, ensure] {
        TMDIChild *child = main->ActiveChild();
        if (!child || !child->Active().HasSelection() || child->Editor().ReadOnlyFile)
            return;
        ensure();
        if (PrivateClip)
            PrivateClip->CutBtnClick();
    });
    form.BindHandler(QStringLiteral("Pastefromprivateclipboard1Click"), [main] {
        TMDIChild *child = main->ActiveChild();
        if (!child || child->Editor().ReadOnlyFile || !PrivateClip || PrivateClip->SelectedClipPath().isEmpty())
            return;
        PrivateClip->PasteBtnClick();
    });

    // The tracker's list dropped on the frame opens its selected files.
    form.Hooks.ListDragged = [previous = form.Hooks.ListDragged](const QString &source, bool drop) {
        if (source != FTListName)
            return previous && previous(source, drop);
        if (drop && Filetracker)
            Filetracker->OpenBtnClick();
        return Filetracker != nullptr;
    };

    // Without a document manager, drops of the lists on documents are left unhandled.
    if (!form.Documents)
        return;
    // Lists dropped on a document: a clip is pasted by the drop option, tracked files open.
    TDocumentServices &services = form.Documents->Services;
    services.ListDropped = [main, previous = services.ListDropped](const QString &source, TMDIChild &child,
                                                                    const QPoint &pos) {
        // A clip drop gives the pane under the pointer and the position to ClipDropped, with a
        // callback that runs the paste handler.
        if (source == PCListName) {
            if (PrivateClip)
                PrivateClip->ClipDropped(child.Active(), pos,
                                         [main] { main->RunHandler(QStringLiteral("Pastefromprivateclipboard1Click")); });
        } else if (source == FTListName) {
            if (Filetracker)
                Filetracker->OpenBtnClick();
        } else if (previous) {
            previous(source, child, pos);
        }
    };
}
