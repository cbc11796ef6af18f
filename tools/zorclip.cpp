/*
 * Implements the private clipboard tool window: a list of the files in the "clips" folder under
 * ConfigDir, with buttons that copy, cut or append editor text into clip files and paste clip
 * files back into editors. Text moves through the system clipboard and the host's work editor. For
 * a new clip, text copied or cut to the clipboard is pasted into the cleared work editor, which is
 * then saved as the file. For a paste, the clip is loaded into the work editor, selected and
 * copied, and then pasted into the target pane; the work editor is cleared afterwards. The host
 * supplies the active pane and document, the open file names and the sounds, and its document
 * notifications reload the list. Each toolbar button is enabled by the predicate given with it,
 * each click runs inside guarded, which turns a std::exception into an error box, and the drop
 * option is mirrored to PCDropLast and PCDropUnder.
 */
#include "tools/zorclip.h"

#include "components/coollist1.h"
#include "components/speedsearch.h"
#include "components/windowmgr.h"
#include "components/zorres.h"
#include "components/zorvekvar.h"
#include "config/settings.h"
#include "engine/editcommands.h"
#include "engine/filekinds.h"
#include "engine/regularfile.h"
#include "engine/textfileeditor.h"
#include "components/deletedlg.h"
#include "components/docfiles.h"
#include "components/shareddlg.h"
#include "platform/prompts.h"
#include "components/listdates.h"
#include "tools/listdrag.h"
#include "tools/pcmessage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

TPrivateClip *PrivateClip = nullptr;

namespace {

// One pair of captions per sortable column, ascending first; the four rows match the four list
// columns.
const char *const SortTexts[][2] = {
    {"Sort: Clip Name - (A-Z)", "Sort: Clip Name - (Z-A)"},
    {"Sort: Size - (0-9)", "Sort: Size - (9-0)"},
    {"Sort: Creation Date - (0-9)", "Sort: Creation Date - (9-0)"},
    {"Sort: Modified Date - (0-9)", "Sort: Modified Date - (9-0)"},
};

constexpr int RealNameItem = 3; // hidden sub-item: the name as the file system has it
// The row image index taken to mean a binary clip; selectedClipBinary compares a row's image with
// it.
constexpr int BinaryImage = 3;

QString realName(const TListRow &row)
{
    // A row without the fourth sub-item falls back to its caption.
    return row.SubItems.value(RealNameItem, row.Caption);
}

// The active pane's whole text or its selection onto the clipboard; false when the user declined
// the whole text or the whole text is still loading.
bool copyFromPane(TCustomEditor &pane, const QString &question, QWidget *parent, TPrivateClipHost &host)
{
    // A selection is copied as it is, with no question and no check of the load state.
    if (pane.HasSelection()) {
        pane.ProcessCommand(ccCopy);
        return true;
    }
    // The host is asked about loading only for a whole-text copy.
    if (host.RefusedWhileLoading())
        return false;
    if (Prompts().messageDlg(question, mtConfirmation, mbYesNo, mbNone, parent) != mbYes)
        return false;
    // Select all, copy, then collapse the selection again, so the pane is not left with everything
    // selected.
    pane.SelectAll(true);
    pane.ProcessCommand(ccCopy);
    pane.CollapseSelection(true);
    return true;
}

} // namespace

QString ClipNameProblem(const QString &name)
{
    const QString quoted = QStringLiteral("\"") + name + QStringLiteral("\" cannot be a clip name: ");
    // Empty, "." and ".." are rejected before the characters are checked.
    bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            plain = false;
    if (!plain)
        return quoted + QStringLiteral("use a plain file name, without \"/\", \"\\\" or control characters!");
    // The tests run in order, so "..x" passes the first one and is reported as hidden; the
    // trailing-dot test comes last.
    if (name.startsWith(QLatin1Char('.')))
        return quoted + QStringLiteral("a name that begins with \".\" is hidden and would not be listed!");
    if (!ClipReadableByName(name))
        return quoted + QStringLiteral("a name that ends with \".\" could not be opened as typed!");
    return {};
}

bool ClipReadableByName(const QString &name)
{
    // A trailing dot is the only thing checked here; readableClipPath uses this to refuse opening
    // such clips.
    return !name.endsWith(QLatin1Char('.'));
}

bool ClipNameTaken(const QStringList &names, const QString &name)
{
    // The test ignores case, so "Notes" counts as taken when "notes" exists.
    return names.contains(name, Qt::CaseInsensitive);
}

TListRow ClipRow(const QFileInfo &file)
{
    TListRow row;
    // The caption shown is lower-cased; the real spelling is kept in the hidden fourth sub-item
    // for file operations.
    row.Caption = file.fileName().toLower();
    QByteArray created = ListDates::Unknown, modified = ListDates::Unknown;
    TFileKind kind = TFileKind::Dos;
    // A link to a pipe or a device among the clips is listed but never opened: its read would wait.
    QFile f(file.filePath());
    // Kind and dates are probed only for a regular file that opens; otherwise the row keeps the
    // Dos kind and unknown dates.
    if (QString error; FileNodeOf(file.filePath()) == TFileNode::Regular && OpenRegularFile(f, error)) {
        // Only the first KindProbeSize bytes are read to detect the kind.
        const QByteArray head = f.read(KindProbeSize);
        kind = DetectKind(head);
        created = ListDates::FormatCreated(file.birthTime());
        modified = ListDates::FormatCreated(file.lastModified());
    }
    row.ImageIndex = KindImageIndex(kind);
    // The sub-items are the size in bytes, the creation date, the modification date and the real
    // file name.
    row.SubItems = {QString::number(file.size()), QString::fromLatin1(created), QString::fromLatin1(modified),
                    file.fileName()};
    return row;
}

void MoveToAppendPoint(TCustomEditor &editor)
{
    // The caret goes to the end of the last line, and a new line is added only when that line has
    // text, so the pasted text starts on a line of its own. Example: text ending in "abc" leaves
    // the caret at column 4 and gets a line break; text ending in a line break leaves it at column
    // 1 and gets none.
    editor.SetCaretPosition(editor.LineCount(), 1);
    editor.ProcessCommand(ccEnd);
    int column = 1;
    editor.GetCaretPosition(column);
    if (column != 1)
        editor.ProcessCommand(ccNewLine);
}

TPrivateClip::TPrivateClip(TPrivateClipHost &host, const TToolWindowState &state, QWidget *mainWindow)
    : TToolWindow(QStringLiteral("PrivateClip"), QStringLiteral("Private Clipboard"), state, mainWindow),
      FHost(host)
{
    PrivateClip = this;
    HelpContext = HelpContextNumber;
    resize(427, 276);
    ToolBar->setObjectName(QStringLiteral("PCTBSmall"));

    // Enable predicates: selected needs a selected row, and selectedClosed also needs that clip
    // not to be open in a window.
    const auto selected = [this] { return PCList->SelectedRow() >= 0; };
    const auto selectedClosed = [this, selected] { return selected() && !selectedClipOpen(); };
    const auto document = [this] { return FHost.ActiveDocument(); };
    // writable needs an active document that is neither a read-only file nor set read-only.
    const auto writable = [document] {
        const TTextFileEditor *doc = document();
        return doc && !doc->ReadOnlyFile && !doc->ReadOnly();
    };
    // Wraps a member click so an exception it throws ends in an error box instead of escaping the
    // handler.
    const auto run = [this](void (TPrivateClip::*click)()) { return [this, click] { guarded([&] { (this->*click)(); }); }; };
    AddButtons({
        {&EditBtn, "EditBtn", "Edit selected|Edit selected clip", "FILEOPEN", run(&TPrivateClip::EditBtnClick),
         selected},
        {&NewClipBtn, "NewClipBtn", "New Clip|Create a new clip file", "NEWCLIP", run(&TPrivateClip::NewClipBtnClick),
         {}},
        {&RenameBtn, "RenameBtn", "Rename|Rename selected clip", "RENAMECLIP", run(&TPrivateClip::RenameBtnClick),
         selectedClosed},
        {&DeleteBtn, "DeleteBtn", "Delete|Delete selected clip", "DELETECURRENTFILE",
         run(&TPrivateClip::DeleteBtnClick), selectedClosed},
        {&CopyBtn, "CopyBtn", "Copy|Copy selected text to new clip", "COPY", run(&TPrivateClip::CopyBtnClick),
         [document] { return document() != nullptr; }},
        {&CutBtn, "CutBtn", "Cut|Cut selected text to new clip", "CUT", run(&TPrivateClip::CutBtnClick),
         [this, writable] {
             const TTextFileEditor *pane = FHost.ActivePane();
             return pane && pane->HasSelection() && writable();
         }},
        // A binary clip reads back as its printable runs only: appending would lose the rest.
        {&AppendBtn, "AppendBtn", "Append|Append selected text to selected clip", "COPYAPPEND",
         run(&TPrivateClip::AppendBtnClick),
         [this, selectedClosed, document] { return selectedClosed() && document() && !selectedClipBinary(); }},
        {&PasteBtn, "PasteBtn", "Paste|Paste clip into active editor", "PASTE", run(&TPrivateClip::PasteBtnClick),
         [selected, writable] { return selected() && writable(); }},
        {&PasteNewbtn, "PasteNewbtn", "Paste New|Paste clip into new window", "PASTETONEWWINDOW",
         run(&TPrivateClip::PasteNewbtnClick), selected},
        {&ExitBtn, "ExitBtn", "Close|Close Private Clipboard", "EXIT", run(&TPrivateClip::ExitBtnClick), {}},
    });

    // The drop option: a pair of radio choices, behind the button at the end of the toolbar.
    PCPopup = new QMenu(this);
    PCPopup->setObjectName(QStringLiteral("PCPopup"));
    droplast = PCPopup->addAction(QStringLiteral("Drop at &last cursor position"));
    droplast->setObjectName(QStringLiteral("droplast"));
    droplast->setCheckable(true);
    dropunder = PCPopup->addAction(QStringLiteral("Drop &under mouse pointer"));
    dropunder->setObjectName(QStringLiteral("dropunder"));
    dropunder->setCheckable(true);
    connect(droplast, &QAction::triggered, this, [this] { droplastClick(); });
    connect(dropunder, &QAction::triggered, this, [this] { dropunderClick(); });
    // Added after the other buttons, so it sits at the end of the toolbar; InstantPopup opens its
    // menu on the first press.
    OptBtn = AddButton(QStringLiteral("OptBtn"), QStringLiteral("Drag options|Where a dragged clip is dropped"), {});
    OptBtn->setMenu(PCPopup);
    OptBtn->setPopupMode(QToolButton::InstantPopup);

    PCList = new TCoolListView(this);
    PCList->setObjectName(QStringLiteral("PCList"));
    PCList->AutoSort = true;
    PCList->Items().SetColumns({QStringLiteral("Clip name"), QStringLiteral("Size on disk"),
                                QStringLiteral("Creation Date"), QStringLiteral("Last Modified")});
    SetList(PCList, 1);
    for (int column : {1, 2, 3})
        PCList->Items().SetHeaderAlignment(column, Qt::AlignCenter);
    PCList->OnDblClick = [this] { PCListDblClick(); };
    // Return and Insert check the button's enabled state first, so those keys follow the toolbar's
    // rules; Delete relies on DeleteBtnClick's own check.
    ListKeys = {{Qt::Key_Return,
                 [this] {
                     if (PasteBtn->isEnabled())
                         guarded([this] { PasteBtnClick(); });
                 }},
                {Qt::Key_Delete, [this] { guarded([this] { DeleteBtnClick(); }); }},
                {Qt::Key_Insert, [this] {
                     if (CopyBtn->isEnabled())
                         guarded([this] { CopyBtnClick(); });
                 }}};
    // A clip is dragged only while a document is open, with the clip cursor.
    const TResourceLib lib;
    EnableListDrag(
        *PCList, [this] { return FHost.ActiveDocument() != nullptr; }, lib.Cursor(QStringLiteral("DRAG_CLIP")).pixmap());

    StatusBar->setObjectName(QStringLiteral("ClipStatus"));
    AddPanels({200, 200});
    SetSortTexts(1, SortTexts, int(std::size(SortTexts)));

    // FormCreate: the list sorts by name from its first rows on (the status line names that
    // order at once; the folder lists its files in no order).
    ApplyColumnWidths();
    // The sort column and direction are set before the first LoadList, so its Resort already
    // orders by name, ascending.
    PCList->LastSortColumn = 0;
    PCList->SortAscending = true;
    LoadList();
    PCList->Resort();
    // The menu items start from the stored drop settings.
    dropunder->setChecked(PCDropUnder);
    droplast->setChecked(PCDropLast);
}

TPrivateClip::~TPrivateClip()
{
    // The change callback is dropped before the rows are cleared, so clearing cannot call back
    // into a window that is being destroyed.
    PCList->OnChange = nullptr;
    PCList->Items().Clear();
    if (PrivateClip == this)
        PrivateClip = nullptr;
}

bool TPrivateClip::guarded(const std::function<void()> &step)
{
    // True when the step finished. A std::exception shows its message and gives false; other
    // exception types pass through.
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        Prompts().messageBox(QStringLiteral("Error"), QString::fromLocal8Bit(e.what()), mtError, mbOK, mbNone, this);
        return false;
    }
}

// ---- rows ---------------------------------------------------------------------------------------

QString TPrivateClip::ClipsFolder()
{
    // Empty when ConfigDir is unset, which the list, the selected path and the copy and cut
    // buttons treat as having no clips.
    return ConfigDir.isEmpty() ? QString() : QDir(ConfigDir).filePath(QStringLiteral("clips"));
}

QString TPrivateClip::SelectedClipPath() const
{
    const int row = PCList->SelectedRow();
    if (row < 0 || ClipsFolder().isEmpty())
        return {};
    // The path is built from the real name, not the lower-cased caption, so a case-sensitive file
    // system finds the file.
    return QDir(ClipsFolder()).filePath(realName(PCList->Items().Row(row)));
}

QStringList TPrivateClip::clipNames() const
{
    QStringList names;
    for (int r = 0; r < PCList->Items().Count(); ++r)
        names << realName(PCList->Items().Row(r));
    return names;
}

void TPrivateClip::selectByName(const QString &name)
{
    for (int r = 0; r < PCList->Items().Count(); ++r)
        if (realName(PCList->Items().Row(r)).compare(name, Qt::CaseInsensitive) == 0) {
            PCList->SelectRow(r);
            PCList->scrollTo(PCList->Items().index(r, 0));
            return;
        }
}

void TPrivateClip::LoadList()
{
    const int selected = PCList->SelectedRow();
    // The selection is remembered by real name, because clearing and resorting change the row
    // numbers.
    const QString remembered = selected < 0 ? QString() : realName(PCList->Items().Row(selected));
    TCoolListModel &items = PCList->Items();
    PCList->setUpdatesEnabled(false);
    items.Clear();
    if (!ClipsFolder().isEmpty()) {
        // Ordinary files only: hidden files and folders are not clips.
        const QFileInfoList files = QDir(ClipsFolder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &file : files)
            items.AddRow(ClipRow(file));
    }
    PCList->Resort();
    PCList->setUpdatesEnabled(true);
    if (!remembered.isEmpty())
        selectByName(remembered);
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

bool TPrivateClip::selectedClipOpen() const
{
    const QString path = SelectedClipPath();
    if (path.isEmpty())
        return false;
    // FClosing is set only during DocumentClosed and is passed so the host knows which window is
    // going.
    for (const QString &name : FHost.OpenFileNames(FClosing))
        if (SameFile(name, path))
            return true;
    return false;
}

bool TPrivateClip::selectedClipBinary() const
{
    const int row = PCList->SelectedRow();
    return row >= 0 && PCList->Items().Row(row).ImageIndex == BinaryImage;
}

// ---- buttons ------------------------------------------------------------------------------------

std::optional<QString> TPrivateClip::askName(const QString &caption, const QString &prompt, const QString &initial,
                                             const std::optional<QString> &retry)
{
    // Loops until the user cancels or gives a usable name that is not taken; after a bad-name
    // error the typed value stays in the box to be corrected.
    QString value = initial;
    for (;;) {
        if (!Prompts().inputQuery(caption, prompt, value, this))
            return std::nullopt;
        if (const QString problem = ClipNameProblem(value); !problem.isEmpty()) {
            Prompts().messageDlg(problem, mtError, mbOK, mbNone, this);
            continue;
        }
        // A file the list does not show (a hidden one) is taken as well.
        if (ClipNameTaken(clipNames(), value) || QFileInfo::exists(QDir(ClipsFolder()).filePath(value))) {
            Prompts().messageDlg(QStringLiteral("A clip named ") + value + QStringLiteral(" already exists!"), mtError,
                                 mbOK, mbNone, this);
            // For a rename, a taken name puts the old name back in the box; a new clip keeps the
            // typed name.
            if (retry)
                value = *retry;
            continue;
        }
        return value;
    }
}

void TPrivateClip::saveNewClip()
{
    // The clipboard text, just filled by the copy or cut, is pasted into the cleared work editor,
    // which is then saved as the clip.
    TTextFileEditor &work = FHost.WorkEditor();
    work.Clear();
    work.ProcessCommand(ccPaste);
    // A clip loaded earlier may have left another kind set.
    work.SetKind(TFileKind::Dos);
    const std::optional<QString> name = askName(QStringLiteral("Enter Clip Name"),
                                                QStringLiteral("Enter a name for the new clip"), QString(), std::nullopt);
    if (!name) {
        // Cancelling the name drops the pasted text from the work editor; the clipboard still
        // holds it.
        work.Clear();
        return;
    }
    // The work editor is cleared whether or not the save threw.
    const bool saved = guarded([&] { work.SaveToFile(QDir(ClipsFolder()).filePath(*name)); });
    work.Clear();
    if (!saved)
        return;
    // The window is shown and raised so that the new clip's selected row can be seen.
    show();
    raise();
    LoadList();
    selectByName(*name);
}

void TPrivateClip::CopyBtnClick()
{
    TTextFileEditor *pane = FHost.ActivePane();
    if (!pane || ClipsFolder().isEmpty())
        return;
    // The sound plays before any question about copying the whole document.
    FHost.PlaySystemSound(CopySound);
    if (!copyFromPane(*pane, QStringLiteral("Do you want to copy the entire document to a new clip?"), this, FHost))
        return;
    saveNewClip();
}

void TPrivateClip::CutBtnClick()
{
    TTextFileEditor *pane = FHost.ActivePane();
    TTextFileEditor *doc = FHost.ActiveDocument();
    // Repeats the Cut button's enable test, adding the check for a clips folder.
    if (!pane || !doc || !pane->HasSelection() || doc->ReadOnlyFile || pane->ReadOnly() || ClipsFolder().isEmpty())
        return;
    // ccCut puts the selection on the clipboard and removes it from the pane before saveNewClip
    // pastes it into the work editor.
    pane->ProcessCommand(ccCut);
    saveNewClip();
}

QString TPrivateClip::readableClipPath()
{
    const QString path = SelectedClipPath();
    // An empty path (no selection) is returned as it is; only a name ending in "." gets the error
    // box.
    if (path.isEmpty() || ClipReadableByName(QFileInfo(path).fileName()))
        return path;
    Prompts().messageBox(QStringLiteral("Error"),
                         QStringLiteral("The clip ") + QFileInfo(path).fileName()
                             + QStringLiteral(" can not be opened by its name, which ends with \".\": rename it first!"),
                         mtError, mbOK, mbNone, this);
    return {};
}

void TPrivateClip::AppendBtnClick()
{
    TTextFileEditor *doc = FHost.ActiveDocument();
    // The enabled test repeats the button's rule: a document is active, and the clip is closed and
    // not binary.
    if (!doc || SelectedClipPath().isEmpty() || !AppendBtn->isEnabled())
        return;
    const QString path = readableClipPath();
    if (path.isEmpty())
        return;
    // The source is the active document, not the active pane as in Copy.
    if (!copyFromPane(*doc, QStringLiteral("Do you want to append the entire document to the selected clip?"), this,
                      FHost))
        return;
    TTextFileEditor &work = FHost.WorkEditor();
    work.Clear();
    // Load, append point, paste and save run as one guarded step, so a failure at any of them
    // stops before the file is written.
    guarded([&] {
        work.LoadFromFile(path);
        MoveToAppendPoint(work);
        work.ProcessCommand(ccPaste);
        work.SelectAll(true);
        work.SaveToFile(path);
    });
    work.Clear();
    // The list is reloaded so the clip's row shows its new size and dates.
    UpdateTB();
    FHost.FocusMainWindow();
    LoadList();
}

bool TPrivateClip::clipToClipboard()
{
    const QString path = readableClipPath();
    if (path.isEmpty())
        return false;
    TTextFileEditor &work = FHost.WorkEditor();
    work.Clear();
    // On success the work editor keeps the loaded clip; PasteBtnClick and PasteNewbtnClick clear
    // it afterwards.
    const bool loaded = guarded([&] {
        work.LoadFromFile(path);
        work.SelectAll(true);
        work.ProcessCommand(ccCopy);
    });
    if (!loaded)
        work.Clear();
    return loaded;
}

void TPrivateClip::PasteBtnClick()
{
    TTextFileEditor *pane = FHost.ActivePane();
    TTextFileEditor *doc = FHost.ActiveDocument();
    if (!pane || !doc || doc->ReadOnlyFile || pane->ReadOnly() || PCList->SelectedRow() < 0)
        return;
    FHost.PlaySystemSound(PasteSound);
    if (clipToClipboard()) {
        // The pane pastes from the system clipboard, which now holds the clip's text.
        pane->ProcessCommand(ccPaste);
        FHost.WorkEditor().Clear();
    }
    UpdateTB();
    FHost.FocusMainWindow();
}

void TPrivateClip::PasteNewbtnClick()
{
    if (PCList->SelectedRow() < 0 || !clipToClipboard())
        return;
    // When NewDocument fails nothing is pasted, but the work editor is still cleared below.
    if (FHost.NewDocument()) {
        if (TTextFileEditor *pane = FHost.ActivePane())
            pane->ProcessCommand(ccPaste);
        // Its Save As starts in the clips folder.
        if (TTextFileEditor *doc = FHost.ActiveDocument())
            doc->IsClip = true;
    }
    FHost.WorkEditor().Clear();
    UpdateTB();
    FHost.FocusMainWindow();
}

void TPrivateClip::NewClipBtnClick()
{
    if (FHost.NewDocument())
        if (TTextFileEditor *doc = FHost.ActiveDocument())
            doc->IsClip = true;
    UpdateTB();
    FHost.FocusMainWindow();
}

void TPrivateClip::EditBtnClick()
{
    // A clip whose name ends in "." shows the error instead of being opened.
    const QString path = readableClipPath();
    if (!path.isEmpty())
        FHost.LoadAFile(path);
    // Only a visible window is raised and activated again after the load.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TPrivateClip::RenameBtnClick()
{
    const int row = PCList->SelectedRow();
    if (row < 0) {
        UpdateTB();
        return;
    }
    // The real name is the first text in the box and also the value restored after a taken-name
    // error.
    const QString old = realName(PCList->Items().Row(row));
    const std::optional<QString> name = askName(QStringLiteral("Rename Clip"),
                                                QStringLiteral("Enter a new name for the selected clip"), old, old);
    if (!name)
        return;
    const QDir folder(ClipsFolder());
    // A failed rename is reported, but the list is still reloaded and the new name looked up;
    // selectByName then finds nothing, and the selection stays as LoadList left it.
    if (!QFile::rename(folder.filePath(old), folder.filePath(*name)))
        Prompts().messageDlg(QStringLiteral("Unable to rename selected clip!"), mtError, mbOK, mbNone, this);
    LoadList();
    selectByName(*name);
    UpdateTB();
}

void TPrivateClip::DeleteBtnClick()
{
    const QString path = SelectedClipPath();
    // The enabled test keeps an open clip from being deleted; the Delete key reaches this method
    // without going through the toolbar.
    if (path.isEmpty() || !DeleteBtn->isEnabled())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    bool trash = false;
    // With UseRecycle, a yes or no question decides and a yes always sends the file to the trash.
    // Otherwise, with AskMe, the shared dialog decides and its RecBtn chooses the trash. With
    // neither, the file is removed without asking.
    if (UseRecycle) {
        if (Prompts().messageBox(QStringLiteral("Confirm File Delete"),
                                 QStringLiteral("Are you sure you want to send ") + shown + QStringLiteral(" to the trash?"),
                                 mtConfirmation, mbYesNo, mbNone, this) != mbYes)
            return;
        trash = true;
    } else if (AskMe) {
        TDelFileDlg &dialog = SharedDialog(DelFileDlg, *this);
        dialog.DName->setText(shown);
        const int result = Prompts().execModal(dialog);
        // The choice is read before the result is tested and the name cleared, so the shared
        // dialog is left empty for its next use.
        trash = dialog.RecBtn->isChecked();
        dialog.DName->clear();
        if (result != QDialog::Accepted)
            return;
    }
    FHost.PlaySystemSound(DeleteSound);
    const bool done = trash ? QFile::moveToTrash(path) : QFile::remove(path);
    // A file still present after a reported success also counts as a failure.
    if (!done || QFileInfo::exists(path))
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("Unable to delete ") + shown + QStringLiteral("!"),
                             mtError, mbOK, mbNone, this);
    LoadList();
    UpdateTB();
}

void TPrivateClip::ExitBtnClick()
{
    close();
}

void TPrivateClip::setDropOption(bool last)
{
    // Keeps the two menu items exclusive and the two settings in step. Clicking the item that is
    // already checked toggles it off, and setting it again here checks it back.
    droplast->setChecked(last);
    dropunder->setChecked(!last);
    PCDropLast = last;
    PCDropUnder = !last;
}

void TPrivateClip::droplastClick()
{
    setDropOption(true);
}

void TPrivateClip::dropunderClick()
{
    setDropOption(false);
}

void TPrivateClip::ClipDropped(TCustomEditor &pane, const QPoint &pos, const std::function<void()> &paste)
{
    // An empty paste callback means there is nothing to drop.
    if (!paste)
        return;
    if (droplast->isChecked()) {
        // At the last cursor position: the caret line is read before pasting, and the view's top
        // line is set to it afterwards.
        int column = 1;
        const int line = pane.GetCaretPosition(column);
        paste();
        pane.SetTopLine(line);
    } else if (dropunder->isChecked()) {
        // Under the pointer: the drop point is turned into a line and column and the caret is
        // moved there before pasting. With neither item checked, nothing is pasted.
        int line = 1, column = 1;
        pane.PointToText(pos.x(), pos.y(), line, column);
        pane.SetCaretPosition(line, column);
        paste();
    }
}

// ---- list ---------------------------------------------------------------------------------------

void TPrivateClip::PCListDblClick()
{
    // A double-click opens the clip as Edit does, with errors shown in a box.
    guarded([this] { EditBtnClick(); });
}

// ---- form ---------------------------------------------------------------------------------------

void TPrivateClip::FormShow()
{
    TToolWindow::FormShow();
    FHost.PlaySystemSound(ShowSound);
    // Each showing reloads the list, since the clips folder may have changed while the window was
    // hidden.
    LoadList();
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

void TPrivateClip::FormActivate()
{
    // FDragOptionsPending keeps repeated activations from queueing the notice more than once
    // before it runs.
    if (!PCMsg && !FDragOptionsPending) {
        // Not from inside the activation itself: the notice is modal.
        FDragOptionsPending = true;
        QTimer::singleShot(0, this, [this] { ShowDragOptions(); });
    }
    LoadList();
    SelectFirstRow();
    ShowSortText();
}

void TPrivateClip::ShowDragOptions()
{
    FDragOptionsPending = false;
    // Checked again because PCMsg may have been set between the queueing and the run.
    if (PCMsg)
        return;
    TPCMsgDlg &dialog = SharedDialog(PCMsgDlg, *this);
    Prompts().execModal(dialog);
    // However the notice was closed, its choice is taken and it is not shown again.
    PCMsg = true;
    if (dialog.dropunder->isChecked())
        setDropOption(false);
    else if (dialog.droplast->isChecked())
        setDropOption(true);
    // The shared dialog is freed after its one showing.
    delete PCMsgDlg;
}

void TPrivateClip::FormResize()
{
    // Until AddPanels has made two panels there is nothing to size.
    if (Panels.size() < 2)
        return;
    // Each panel gets half the width, rounded: a width of 427 gives 213.5, which nearbyint rounds
    // to 214.
    const int half = int(std::nearbyint(this->width() / 2.0));
    StatusBar->SetPanelWidth(0, half);
    StatusBar->SetPanelWidth(1, half);
}

// ---- listener -----------------------------------------------------------------------------------

void TPrivateClip::DocumentChanged(TMDIChild &child)
{
    // The row of an open clip shows the document's kind and text length.
    const TDocumentFacts facts = FHost.Facts(child);
    // Only documents in the clips folder affect the list.
    if (!IsInClipsFolder(facts.FileName, ConfigDir))
        return;
    const QString file = QFileInfo(facts.FileName).fileName();
    for (int r = 0; r < PCList->Items().Count(); ++r) {
        TListRow row = PCList->Items().Row(r);
        // Rows are matched by exact real name, with case.
        if (realName(row) != file)
            continue;
        row.ImageIndex = facts.Kind;
        // While the clip is open, the size column shows the document's text length rather than the
        // size on disk.
        row.SubItems[0] = QString::number(facts.TextLength);
        PCList->Items().SetRow(r, row);
        return;
    }
}

void TPrivateClip::DocumentSaved(TMDIChild &, const QString &fileName)
{
    if (IsInClipsFolder(fileName, ConfigDir))
        LoadList();
}

void TPrivateClip::DocumentRenamed(TMDIChild &, const QString &oldName)
{
    if (IsInClipsFolder(oldName, ConfigDir))
        LoadList();
}

void TPrivateClip::DocumentClosed(TMDIChild &child)
{
    // The window is going: its clip is no longer open.
    FClosing = &child;
    if (IsInClipsFolder(FHost.Facts(child).FileName, ConfigDir))
        LoadList();
    UpdateTB();
    // Cleared right away, so later queries count every window again.
    FClosing = nullptr;
}

void TPrivateClip::DocumentDeleted(const QString &fileName)
{
    if (IsInClipsFolder(fileName, ConfigDir))
        LoadList();
}
