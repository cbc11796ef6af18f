// The main window's document operations: its File commands and the hooks of its life bound to the
// document manager.
#include "mainwin/zoreditm.h"

#include "components/MRUList.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "components/deletedlg.h"
#include "mainwin/documents.h"
#include "tools/filestate.h"
#include "components/shareddlg.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>

// Creates the document manager first, since every service and hook installed here dereferences
// Documents; the services carry document events out to the main window, the hooks carry
// main-window requests in, and the File commands are bound last by name.
void TMainForm::InstallDocuments()
{
    Documents = std::make_unique<TDocumentManager>(*MDIArea, NonameNumbers);
    Documents->MainController = MainController.get();

    TDocumentServices &s = Documents->Services;
    // Hooks and MRUFileList1 are looked up at each call, not here, so a hook set or a list made
    // after this runs is still used, and a missing one just does nothing.
    s.PlaySystemSound = [this](int number) {
        if (Hooks.PlaySystemSound)
            Hooks.PlaySystemSound(number);
    };
    s.UpdateButtons = [this] { UpdateButtons(); };
    s.RecentFilesAdd = [this](const QString &name) {
        if (MRUFileList1)
            MRUFileList1->AddFile(name);
    };
    s.RecentFilesRemove = [this](const QString &name) {
        if (MRUFileList1)
            MRUFileList1->RemoveFile(name);
    };
    s.ShowFilesNotFound = [this](const QStringList &names) {
        if (Hooks.ShowFilesNotFound)
            Hooks.ShowFilesNotFound(names);
    };
    s.RaiseMainWindow = [this] { BringForward(); };
    s.DocumentPopup = [this](const QPoint &globalPos) {
        // With no popup menu a request is ignored; otherwise the menu's named handler runs before
        // the menu is shown at the given screen point.
        if (!MDIPopupMenu1)
            return;
        RunHandler(QStringLiteral("MDIPopupMenu1Popup"));
        MDIPopupMenu1->popup(globalPos);
    };
    s.AskDeleteOption = [this](const QString &fileName) {
        TDelFileDlg &dialog = SharedDialog(DelFileDlg, *this);
        dialog.DName->setText(fileName);
        const int result = Prompts().execModal(dialog);
        // The radio button is read before the name is cleared, and its value counts only when the
        // dialog was accepted; clearing leaves the shared dialog blank for its next use.
        const bool recycle = dialog.RecBtn->isChecked();
        dialog.DName->clear();
        if (result != QDialog::Accepted)
            return TDeleteChoice::Cancel;
        return recycle ? TDeleteChoice::Recycle : TDeleteChoice::Delete;
    };

    Hooks.LoadAFile = [this](const QString &name) { return Documents->LoadAFile(name); };
    // The first run's README opens without the binary and read-only questions.
    Hooks.OpenReadme = [this](const QString &name) {
        // Skipped when the file is missing or already has a window, so a repeated call opens no
        // second copy.
        if (QFileInfo::exists(name) && Documents->FindChildren(name).isEmpty())
            Documents->CreateMDIChild(name, false, QFileInfo(name).size());
    };
    Hooks.LoadSystemFiles = [this] { Documents->Loadsystemfiles1Click(); };
    // Every document window is asked before any closes, the last opened first: one that stays
    // open keeps the program open and every other window as it was.
    Hooks.DocumentsCloseQuery = [this] {
        // Prepending reverses the manager's order; a QPointer entry turns null if its window is
        // destroyed while another window asks its questions, and such entries are skipped in both
        // passes.
        QList<QPointer<TMDIChild>> all;
        for (TMDIChild *c : Documents->Children())
            all.prepend(c);
        for (const QPointer<TMDIChild> &child : all)
            if (child && !child->CloseQuestions())
                return false;
        for (const QPointer<TMDIChild> &child : all)
            if (child)
                child->CloseAgreed();
        return true;
    };
    Hooks.FillDocState = [this](TMenuDocState &state) {
        const QList<TMDIChild *> children = Documents->Children();
        // anyMod is only ORed onto the value it comes in with; any and anyMod cover every
        // document, while the fields below are set only when there is an active window and
        // describe that one.
        state.any = !children.isEmpty();
        for (TMDIChild *child : children)
            state.anyMod = state.anyMod || child->Editor().GetModified();
        TMDIChild *child = Documents->ActiveChild();
        if (!child)
            return;
        const TTextFileEditor &ed = child->Editor();
        // Selection, undo, redo and bookmarks come from the active pane; file and layout
        // properties come from the document's editor.
        const TTextFileEditor &active = child->Active();
        state.doc = true;
        state.text = ed.TextLength() > 0;
        state.sel = active.HasSelection();
        state.ro = ed.ReadOnlyFile;
        state.mod = ed.GetModified();
        state.canUndo = active.CanUndo();
        state.canRedo = active.CanRedo();
        // Stops at the first set bookmark among numbers 0 to 9.
        for (int i = 0; i < 10 && !state.markers; ++i)
            state.markers = active.BookmarkIsSet(i);
        state.clipFile = ed.IsClip;
        state.multiLine = ed.LineCount() > 1;
        state.wrapToWindow = ed.WrapToWindow();
        state.splitOn = child->SplitOn;
        state.autoScrolling = ed.AutoScrolling;
        state.tabType = int(ed.TabType());
        state.wordWrap = ed.WordWrap();
        state.autoIndent = ed.AutoIndent();
    };

    TDocumentManager *d = Documents.get();
    const std::pair<const char *, void (TDocumentManager::*)()> commands[] = {
        {"New1Click", &TDocumentManager::New1Click},
        {"Open1Click", &TDocumentManager::Open1Click},
        {"Save1Click", &TDocumentManager::Save1Click},
        {"SaveAs1Click", &TDocumentManager::SaveAs1Click},
        {"Saveall1Click", &TDocumentManager::Saveall1Click},
        {"Close1Click", &TDocumentManager::Close1Click},
        {"Closeall1Click", &TDocumentManager::Closeall1Click},
        {"AsMacText1Click", &TDocumentManager::AsMacText1Click},
        {"AsUnixText1Click", &TDocumentManager::AsUnixText1Click},
        {"AsDOStext1Click", &TDocumentManager::AsDOStext1Click},
        {"Renamecurrentfile1Click", &TDocumentManager::Renamecurrentfile1Click},
        {"Deletecurrentfile1Click", &TDocumentManager::Deletecurrentfile1Click},
        {"Loadsystemfiles1Click", &TDocumentManager::Loadsystemfiles1Click},
        {"InsertFile1Click", &TDocumentManager::InsertFile1Click},
    };
    // The bindings are made between raising BindingBatch and endBindingBatch, as one batch.
    ++BindingBatch;
    for (const auto &[name, member] : commands)
        BindHandler(QString::fromLatin1(name), [d, member = member] { (d->*member)(); });
    endBindingBatch();
}
