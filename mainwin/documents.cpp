#include "mainwin/documents.h"

#include "config/kconfig.h"
#include "components/placement.h"
#include "components/toolevents.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "platform/prompts.h"
#include "platform/savecopy.h"
#include "tools/trackerfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString LoadingRefusal =
    QStringLiteral("This function can not be performed while this file is loading in the background!");
const QString BinaryRefusal = QStringLiteral("You cannot save a binary file opened for viewing only!");

QString nativeName(const QString &name)
{
    return QDir::toNativeSeparators(name);
}

// Makes the empty file the Open dialog offered to create; empty, or why it cannot be made. A
// symbolic link whose target is missing gets its target made, as writing through the link would;
// a file that came meanwhile is left as it is (never truncated).
QString createEmptyFile(const QString &name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return qt_error_string(errno);
    ::close(fd);
    return {};
}

} // namespace

TDocumentManager::TDocumentManager(QMdiArea &area, TNonameNumbers &numbers, QObject *parent)
    : QObject(parent), Area(area), NonameNumbers(numbers), WorkEditor(std::make_unique<TTextFileEditor>())
{
    Services.SaveAttributes = [](TMDIChild &child) { child.SaveAttributes(); };
    Services.GetAttributes = [](TMDIChild &child) { child.GetAttributes(); };
    connect(&Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (auto *child = qobject_cast<TMDIChild *>(window))
            LastActive = child;
    });
}

TDocumentManager::~TDocumentManager()
{
    // Windows that outlive the manager no longer report to it.
    for (TMDIChild *child : Children())
        child->disconnect(this);
}

// ---- small services -----------------------------------------------------------------------------

void TDocumentManager::PlaySystemSound(int number)
{
    if (Services.PlaySystemSound)
        Services.PlaySystemSound(number);
    else
        TConfigBox::PlaySystemSound(number);
}

void TDocumentManager::UpdateButtons()
{
    if (Services.UpdateButtons)
        Services.UpdateButtons();
}

void TDocumentManager::ReportError(const QString &text)
{
    Prompts().messageBox(ErrorTitle, text, mtError, mbOK, mbNone, dialogParent());
}

bool TDocumentManager::builderMode() const
{
    return Services.ToolbarBuilderMode && Services.ToolbarBuilderMode();
}

QWidget *TDocumentManager::dialogParent() const
{
    return Area.window();
}

void TDocumentManager::syncEditorSettings()
{
    const auto settings = TTextFileSettings::Global();
    settings->BackgroundOpen = BackgroundOpen;
    settings->InsertCrLf = InsertCrLf;
    settings->TrimOnSave = TrimOnSave;
    settings->ConfigDir = ConfigDir;
}

// ---- windows ----------------------------------------------------------------------------------

QList<TMDIChild *> TDocumentManager::Children() const
{
    QList<TMDIChild *> children;
    for (QMdiSubWindow *window : Area.subWindowList(QMdiArea::CreationOrder))
        if (auto *child = qobject_cast<TMDIChild *>(window))
            children << child;
    return children;
}

TMDIChild *TDocumentManager::ActiveChild() const
{
    if (auto *child = qobject_cast<TMDIChild *>(Area.currentSubWindow()))
        return child;
    if (LastActive && Children().contains(LastActive.data()))
        return LastActive;
    return nullptr;
}

QList<TMDIChild *> TDocumentManager::FindChildren(const QString &fileName) const
{
    // By the file, not its name: a symbolic or hard link of an open file opens no second
    // window, whose later save would silently undo the first one's.
    QList<TMDIChild *> found;
    for (TMDIChild *child : Children())
        if (!child->IsUntitled() && SameFile(child->Editor().FileName(), fileName))
            found << child;
    return found;
}

QList<TMDIChild *> TDocumentManager::FindChildrenNamed(const QString &fileName) const
{
    QList<TMDIChild *> found;
    for (TMDIChild *child : Children())
        if (!child->IsUntitled() && SameFileName(child->Editor().FileName(), fileName))
            found << child;
    return found;
}

void TDocumentManager::BringForward(TMDIChild &child)
{
    LastActive = &child;
    if (child.isMinimized())
        child.showNormal();
    Area.setActiveSubWindow(&child);
    child.raise();
    child.ActiveEditor->setFocus();
}

// ---- opening ----------------------------------------------------------------------------------

void TDocumentManager::missingFile(const QString &fileName, bool alsoRecentFiles)
{
    if (alsoRecentFiles && Services.RecentFilesRemove)
        Services.RecentFilesRemove(fileName);
    ForgetTrackedFile(fileName, dialogParent());
    if (Listeners)
        Listeners->FileMissing(fileName);
}

bool TDocumentManager::offerUnfinishedSave(const QString &fileName)
{
    const std::optional<TUnfinishedSave> save = FindUnfinishedSave(fileName);
    if (!save)
        return true;
    const TMsgDlgBtn answer = Prompts().messageDlg(
        QStringLiteral("The last save of %1 did not finish: the file may hold only a part of the new text.\n"
                       "Its text from before that save is kept in %2.\n\n"
                       "Put the old text back?\n\n"
                       "Yes: the file gets its old text back and the copy is deleted.\n"
                       "No: the file stays as it is and the copy is deleted.\n"
                       "Cancel: both stay as they are, and the file is not opened.")
            .arg(nativeName(save->FileName), nativeName(save->CopyName)),
        mtWarning, mbYesNoCancel, mbYes, dialogParent());
    if (answer == mbCancel)
        return false;
    QString error;
    if (answer == mbYes ? RestoreUnfinishedSave(*save, &error) : DiscardUnfinishedSave(*save, &error))
        return true;
    ReportError(error);
    // A file whose old text could not be put back all through holds who knows what: not opened.
    return answer != mbYes;
}

bool TDocumentManager::openTested(const QString &fileName, bool fromOpenCommand, bool *opened)
{
    if (opened)
        *opened = false;
    if (!offerUnfinishedSave(fileName))
        return true;
    const TFileTest test = TestFile(fileName);
    const TOpenAction action = DecideOpen(fileName, test, Prompts());
    const bool asked = test.Status == TFileTest::Ok && (test.Binary || test.ReadOnly);
    if (action == TOpenAction::Nothing)
        return true;
    if (asked && !QFileInfo::exists(fileName)) {
        // Gone while the user answered.
        Prompts().messageBox(ErrorTitle,
                             FileTestFailureText(fileName, TFileTest::Unreadable, OpenFailureCause(fileName)),
                             mtWarning, mbOK, mbNone, dialogParent());
        missingFile(fileName, fromOpenCommand || test.Binary);
        return false;
    }
    if (action == TOpenAction::OpenAsCopy)
        OpenAsCopy(CopyCaption(fileName), fileName, test.Size, false);
    else
        CreateMDIChild(fileName, false, test.Size);
    if (opened)
        *opened = true;
    return true;
}

bool TDocumentManager::LoadAFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString name = FullFileName(fileName);
    if (!QFileInfo::exists(name)) {
        missingFile(name, true);
        return false;
    }
    PlaySystemSound(10);
    const QList<TMDIChild *> open = FindChildren(name);
    if (!open.isEmpty()) {
        for (TMDIChild *child : open)
            BringForward(*child);
        return true;
    }
    return openTested(name, false);
}

void TDocumentManager::ShowChild(TMDIChild &child)
{
    if (Maximize)
        child.showMaximized();
    else
        showNormalSized(child);
    // The new document takes the keyboard at once, as a user expects after opening a file.
    if (child.Editor1)
        child.Editor1->setFocus(Qt::OtherFocusReason);
}

void TDocumentManager::showNormalSized(TMDIChild &child)
{
    // A new window opens at two thirds of the frame's client area, so that a document is readable
    // at once; an editor's own size hint (200 by 150) would show only a few words.
    const QRect area = Area.viewport()->rect();
    if (!area.isEmpty())
        child.resize(std::max(child.sizeHint().width(), area.width() * 2 / 3),
                     std::max(child.sizeHint().height(), area.height() * 2 / 3));
    child.show();
    // The workspace places a new window beside the others, where it may hang past the edge with
    // its buttons and scroll bars out of reach: every new window lies wholly inside.
    if (!area.isEmpty())
        child.setGeometry(FitInside(child.geometry(), area));
}

// Reads the window's file, on a loader for a large one (the meter shows its progress). False when
// the file could not be read: the window is closed then, so nothing that stands for the file can
// overwrite it.
bool TDocumentManager::StartLoad(QPointer<TMDIChild> &child, bool isNew, bool background)
{
    if (background) {
        child->Meter->setValue(0);
        child->Meter->show();
    }
    try {
        child->Editor().SetIsOpen(!isNew);
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
        if (child)
            child->CloseUnasked();
        return false;
    }
    return true;
}

// The steps every new document window takes, in one place: made with the settings of the moment,
// named, prepared by the caller, shown and made the active one.
QPointer<TMDIChild> TDocumentManager::newChild(const QString &fileName, qint64 size,
                                               const std::function<void(TMDIChild &)> &prepare)
{
    syncEditorSettings();
    QPointer<TMDIChild> child = new TMDIChild(*this);
    Area.addSubWindow(child);
    child->Editor().SetFileName(fileName);
    child->Editor().ExpectedSize = size;
    if (prepare)
        prepare(*child);
    ShowChild(*child);
    LastActive = child.data();
    return child;
}

// A new window is announced to the tool windows and joins the buttons.
void TDocumentManager::childAdded(TMDIChild &child)
{
    if (Listeners)
        Listeners->DocumentOpened(child);
    UpdateButtons();
}

TMDIChild *TDocumentManager::CreateMDIChild(const QString &fileName, bool isNew, qint64 size)
{
    QPointer<TMDIChild> child = newChild(fileName, size, [&](TMDIChild &c) {
        if (isNew)
            c.setWindowTitle(fileName);
        else
            c.setWindowFilePath(fileName);
    });
    PlaySystemSound(20);
    const bool background = !isNew && LoadsInBackground(size, BackgroundOpen);
    if (!StartLoad(child, isNew, background))
        return nullptr;
    PlaySystemSound(20);
    if (!child)
        return nullptr;
    if (!isNew && !background) {
        if (!child->Editor().IsClip && Services.GetAttributes)
            Services.GetAttributes(*child);
        UpdateChildCaption(*child);
    }
    childAdded(*child);
    return child;
}

TMDIChild *TDocumentManager::OpenAsCopy(const QString &caption, const QString &fileName, qint64 size, bool isNew)
{
    QPointer<TMDIChild> child = newChild(fileName, size, [&](TMDIChild &c) {
        c.IsCopy = true;
        c.setWindowTitle(caption);
        c.Editor().ReadOnlyFile = true;
    });
    const bool background = !isNew && LoadsInBackground(size, BackgroundOpen);
    if (!StartLoad(child, isNew, background) || !child)
        return nullptr;
    if (!background) {
        TTextFileEditor &ed = child->Editor();
        ed.ReadOnlyFile = false;
        ed.SetReadOnly(false);
        // Named after the caption beside the source; Save asks where it goes all the same.
        ed.SetFileName(QFileInfo(fileName).absolutePath() + QLatin1Char('/') + caption);
        ed.SetModified(true);
        child->setWindowTitle(caption + KindTag(ed.Kind()) + FolderPart(fileName));
    }
    childAdded(*child);
    return child;
}

void TDocumentManager::UpdateChildCaption(TMDIChild &child)
{
    const TTextFileEditor &ed = child.Editor();
    if (IsUntitledName(ed.FileName())) {
        child.setWindowTitle(ed.FileName());
        return;
    }
    if (child.IsCopy) {
        child.setWindowTitle(FileNamePart(ed.FileName()) + KindTag(ed.Kind()) + FolderPart(ed.FileName()));
        return;
    }
    child.setWindowFilePath(ed.FileName());
    child.setWindowTitle(DocumentCaption(ed.FileName(), ed.Kind(), ed.ReadOnlyFile));
}

void TDocumentManager::New1Click()
{
    if (builderMode())
        return;
    const int number = TakeNonameNumber(NonameNumbers);
    PlaySystemSound(50);
    const QString name = NonameName(number);
    QPointer<TMDIChild> child = newChild(name, 0, [&](TMDIChild &c) {
        c.NonameNumber = number;
        c.setWindowTitle(name);
    });
    PlaySystemSound(20);
    if (child)
        childAdded(*child);
}

void TDocumentManager::Open1Click()
{
    if (builderMode())
        return;
    TFileDialogParams params;
    params.Parent = dialogParent();
    params.Title = QStringLiteral("Open");
    params.InitialDir = LastPath;
    params.Filter = FileDialogFilter(DefaultFileMask, DefaultOfDefaultFileMask);
    params.FilterIndex = 1;
    params.Options = TFileDialogOptions(ofAllowMultiSelect | ofCreatePrompt | ofHideReadOnly);
    const TFileDialogResult chosen = Prompts().getOpenFileNames(params);
    if (!chosen.accepted())
        return;
    PlaySystemSound(10);
    for (const QString &picked : chosen.Files) {
        const QString name = FullFileName(picked);
        const QList<TMDIChild *> open = FindChildren(name);
        if (!open.isEmpty()) {
            for (TMDIChild *child : open)
                BringForward(*child);
            continue;
        }
        if (!QFileInfo::exists(name)) {
            if (const QString why = createEmptyFile(name); !why.isEmpty()) {
                Prompts().messageBox(ErrorTitle, UnableToOpenText(name, why), mtWarning, mbOK, mbNone,
                                     dialogParent());
                continue;
            }
        }
        bool opened = false;
        openTested(name, true, &opened);
        if (opened)
            LastPath = FolderPart(name);
    }
}

QStringList TDocumentManager::SystemFileNames()
{
    const QString home = QDir::homePath();
    QStringList names{home + QStringLiteral("/.profile"), home + QStringLiteral("/.bashrc"),
                      QStringLiteral("/etc/profile"),     QStringLiteral("/etc/environment"),
                      QStringLiteral("/etc/fstab"),       QStringLiteral("/etc/hosts")};
    names << SystemOther1 << SystemOther2;
    return names;
}

void TDocumentManager::Loadsystemfiles1Click()
{
    if (builderMode())
        return;
    PlaySystemSound(80);
    for (const QString &name : SystemFileNames()) {
        if (name.trimmed().isEmpty() || !QFileInfo::exists(name))
            continue;
        const QList<TMDIChild *> open = FindChildren(name);
        if (!open.isEmpty()) {
            for (TMDIChild *child : open)
                BringForward(*child);
            continue;
        }
        LoadAFile(name);
    }
}

void TDocumentManager::InsertFile1Click()
{
    if (builderMode())
        return;
    TMDIChild *child = ActiveChild();
    if (!child)
        return;
    TFileDialogParams params;
    params.Parent = dialogParent();
    params.Title = QStringLiteral("Insert File");
    params.InitialDir = LastPath;
    params.Filter = FileDialogFilter(DefaultFileMask, DefaultOfDefaultFileMask);
    params.FilterIndex = 1;
    params.Options = TFileDialogOptions(ofFileMustExist | ofHideReadOnly);
    const TFileDialogResult chosen = Prompts().getOpenFileNames(params);
    if (!chosen.accepted())
        return;
    QPointer<TMDIChild> target = child;
    QByteArray text;
    try {
        WorkEditor->Clear();
        WorkEditor->LoadFromFile(chosen.file());
        WorkEditor->SelectAll(true);
        text = WorkEditor->GetSelText();
        // The line end after the last line is the text's empty last paragraph, not the file's.
        if (text.endsWith("\r\n"))
            text.chop(2);
        WorkEditor->Clear();
    } catch (const std::exception &e) {
        WorkEditor->Clear();
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    if (!target)
        return;
    // Through the clipboard, which keeps the inserted text afterwards.
    TTextFileEditor &pane = target->Active();
    pane.View().SetClipboardText(text);
    pane.PasteFromClipboard();
}

void TDocumentManager::FilesDropped(const QStringList &fileNames)
{
    for (const QString &name : fileNames) {
        if (FindChildren(name).isEmpty())
            PlaySystemSound(10);
        LoadAFile(name);
    }
    if (Services.RaiseMainWindow)
        Services.RaiseMainWindow();
}

void TDocumentManager::ShowFilesNotFound(const QStringList &fileNames)
{
    if (Services.ShowFilesNotFound && !fileNames.isEmpty())
        Services.ShowFilesNotFound(fileNames);
}

// ---- refusals ---------------------------------------------------------------------------------

bool TDocumentManager::refusedLoading(TMDIChild &child)
{
    if (!child.LoadingInBackground())
        return false;
    Prompts().messageBox(ErrorTitle, LoadingRefusal, mtError, mbOK, mbNone, dialogParent());
    return true;
}

bool TDocumentManager::refusedBinary(TMDIChild &child)
{
    if (!child.Editor().IsBinary)
        return false;
    Prompts().messageBox(ErrorTitle, BinaryRefusal, mtError, mbOK, mbNone, dialogParent());
    return true;
}

bool TDocumentManager::LoadingInBackground()
{
    TMDIChild *child = ActiveChild();
    return child && refusedLoading(*child);
}

bool TDocumentManager::IsBinaryView()
{
    TMDIChild *child = ActiveChild();
    return child && refusedBinary(*child);
}

// ---- saving -----------------------------------------------------------------------------------

bool TDocumentManager::WriteChild(TMDIChild &child, const QString &fileName)
{
    syncEditorSettings();
    try {
        child.Editor().SaveToFile(fileName);
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool TDocumentManager::saveChild(TMDIChild &child)
{
    if (refusedLoading(child) || refusedBinary(child))
        return false;
    // Untitled texts, copies and temporary views are saved only where the user says; so is a
    // read-only file's text.
    if (child.NeedsName() || child.Editor().ReadOnlyFile)
        return saveAs(child, std::nullopt, false);
    PlaySystemSound(40);
    if (!WriteChild(child, child.Editor().FileName()))
        return false;
    if (Listeners)
        Listeners->DocumentSaved(child, child.Editor().FileName());
    child.Editor1Change();
    return true;
}

void TDocumentManager::Save1Click()
{
    if (builderMode())
        return;
    if (TMDIChild *child = ActiveChild())
        saveChild(*child);
}

void TDocumentManager::releaseNumber(TMDIChild &child)
{
    const int number = child.NonameNumber;
    child.NonameNumber = 0;
    if (number <= 0)
        return;
    for (TMDIChild *other : Children())
        if (other != &child && other->NonameNumber == number)
            return; // the 256th untitled window shares a number; keep it while either is open
    NonameNumbers.reset(size_t(number));
}

bool TDocumentManager::saveAs(TMDIChild &child, std::optional<TFileKind> kind, bool refusals)
{
    if (refusals && refusedLoading(child))
        return false;
    if (refusals && !kind && refusedBinary(child))
        return false;
    TTextFileEditor &ed = child.Editor();
    const QString current = ed.FileName();
    const QString clips = ConfigDir.isEmpty() ? QString() : ConfigDir + QStringLiteral("/clips");

    TFileDialogParams params;
    params.Parent = dialogParent();
    // A copy's name is its caption ("Copy of ..."); its window title also carries the kind and
    // the source's folder.
    params.Title = QStringLiteral("Save ") + FileNamePart(current) + QStringLiteral(" As");
    params.Filter = FileDialogFilter(DefaultFileMask, DefaultOfDefaultFileMask);
    params.FilterIndex = 1;
    params.DefaultExt = DefaultSaveExtension(DefaultOfDefaultFileMask);
    params.Options = TFileDialogOptions(ofOverwritePrompt | ofHideReadOnly);
    if (child.IsUntitled() || IsTempViewName(current)) {
        params.FileName = DefaultOfDefaultFileMask;
        params.InitialDir = LastPath;
    } else if (child.IsCopy) {
        params.FileName = FileNamePart(current);
        params.InitialDir = LastPath;
    } else {
        params.FileName = current;
        params.InitialDir = FolderPart(current);
    }
    if (ed.IsClip && !clips.isEmpty()) {
        params.InitialDir = clips;
        params.Options |= ofNoChangeDir;
    }
    const TFileDialogResult chosen = Prompts().getSaveFileName(params);
    if (!chosen.accepted())
        return false; // nothing changes, the line-end kind included
    const QString name = FullFileName(chosen.file());

    const TFileKind oldKind = ed.Kind();
    if (kind)
        ed.SetKind(*kind);
    if (!WriteChild(child, name)) {
        ed.SetKind(oldKind);
        return false;
    }
    ed.SetFileName(name);
    child.IsCopy = false;
    ed.IsClip = IsInClipsFolder(name, ConfigDir);
    UpdateChildCaption(child);
    if (Listeners) {
        Listeners->DocumentSaved(child, name);
        if (name != current)
            Listeners->DocumentRenamed(child, current);
    }
    PlaySystemSound(40);
    if (!IsUntitledName(FileNamePart(name)))
        releaseNumber(child);
    if (!ed.IsClip)
        LastPath = FolderPart(name);
    UpdateButtons();
    return true;
}

void TDocumentManager::SaveAs1Click()
{
    if (builderMode())
        return;
    if (TMDIChild *child = ActiveChild())
        saveAs(*child, std::nullopt, true);
}

bool TDocumentManager::SaveAsSpecial(TMDIChild &child)
{
    return saveAs(child, std::nullopt, false);
}

void TDocumentManager::Saveall1Click()
{
    if (builderMode())
        return;
    QPointer<TMDIChild> remembered = ActiveChild();
    if (!remembered)
        return;
    QList<QPointer<TMDIChild>> children;
    for (TMDIChild *child : Children())
        children << child;
    for (const QPointer<TMDIChild> &child : children) {
        if (!child)
            continue;
        BringForward(*child);
        saveChild(*child);
        if (child)
            child->Editor1Change();
    }
    if (remembered)
        BringForward(*remembered);
}

void TDocumentManager::exportAs(TFileKind kind)
{
    if (builderMode())
        return;
    if (TMDIChild *child = ActiveChild())
        saveAs(*child, kind, true);
}

void TDocumentManager::AsMacText1Click() { exportAs(TFileKind::Mac); }
void TDocumentManager::AsUnixText1Click() { exportAs(TFileKind::Unix); }
void TDocumentManager::AsDOStext1Click() { exportAs(TFileKind::Dos); }

// ---- closing ----------------------------------------------------------------------------------

void TDocumentManager::Close1Click()
{
    if (builderMode())
        return;
    if (TMDIChild *child = ActiveChild())
        child->close();
}

void TDocumentManager::Closeall1Click()
{
    if (builderMode())
        return;
    QList<QPointer<TMDIChild>> children;
    for (TMDIChild *child : Children())
        children.prepend(child);
    for (const QPointer<TMDIChild> &child : children)
        if (child)
            child->close();
}

void TDocumentManager::ChildClosing(TMDIChild &child)
{
    const QString name = child.Editor().FileName();
    const bool named = !child.NeedsName();
    // A closed clip's list row follows from the tool windows' DocumentClosed.
    if (child.FileDeleted) {
        if (Listeners)
            Listeners->DocumentDeleted(name);
        if (Services.RecentFilesRemove)
            Services.RecentFilesRemove(name);
        ForgetTrackedFile(name, dialogParent());
        if (Services.ResultsDeleteItem)
            Services.ResultsDeleteItem(name);
        child.FileDeleted = false;
        return;
    }
    // A file gone, or replaced by a folder or a pipe, has no state to keep; a failed save said so.
    if (!named || child.SkipFileHistory || FileNodeOf(name) != TFileNode::Regular)
        return;
    if (Services.SaveAttributes) {
        // The history line is a convenience: failing to write it never keeps a window open.
        try {
            Services.SaveAttributes(child);
        } catch (const std::exception &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }
    if (Services.RecentFilesAdd)
        Services.RecentFilesAdd(name);
}

void TDocumentManager::ChildDestroyed(TMDIChild &child)
{
    releaseNumber(child);
    if (Listeners)
        Listeners->DocumentClosed(child);
    if (LastActive == &child)
        LastActive = nullptr;
    UpdateButtons();
}

void TDocumentManager::SyncScroll(TMDIChild &from, int line)
{
    for (TMDIChild *child : Children()) {
        if (child == &from)
            continue;
        TTextFileEditor &ed = child->Editor();
        // A shorter text has no such line: it keeps its place.
        if (line < 1 || line > ed.LineCount())
            continue;
        try {
            ed.SetCaretPosition(line, 1);
        } catch (const std::exception &) {
        }
    }
}

// ---- rename and delete ----------------------------------------------------------------------------

// The active window when its file may be renamed or deleted: not while the toolbar builder is open
// or the file still loads; a read-only file is not ours to change, and an untitled text or a copy
// has no file yet.
TMDIChild *TDocumentManager::OwnFileChild()
{
    if (builderMode())
        return nullptr;
    TMDIChild *child = ActiveChild();
    if (!child || LoadingInBackground())
        return nullptr;
    const TTextFileEditor &ed = child->Editor();
    if (ed.ReadOnlyFile || ed.IsBinary || child->NeedsName())
        return nullptr;
    return child;
}

void TDocumentManager::Renamecurrentfile1Click()
{
    TMDIChild *child = OwnFileChild();
    if (!child)
        return;
    TTextFileEditor &ed = child->Editor();
    const QString oldName = ed.FileName();
    QString answer = FileNamePart(oldName);
    if (!Prompts().inputQuery(QStringLiteral("Rename File"), QStringLiteral("Enter a new name for the current file"),
                              answer, dialogParent()))
        return;
    // Only a plain name: the file keeps its folder.
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..") ||
        answer.contains(QLatin1Char('/')) || answer.contains(QChar(0))) {
        Prompts().messageDlg(QStringLiteral("Unable to rename current file!"), mtError, mbOK, mbNone, dialogParent());
        return;
    }
    const QString newName = FolderPart(oldName) + QDir::separator() + answer;
    if (newName == oldName)
        return;
    if (QFileInfo::exists(newName) || QFileInfo(newName).isSymLink()) {
        Prompts().messageDlg(QStringLiteral("A file named ") + answer + QStringLiteral(" already exists!"), mtError,
                             mbOK, mbNone, dialogParent());
        return;
    }
    // The text goes to disk only once the new name is accepted.
    if (!WriteChild(*child, oldName))
        return;
    if (!QFile::rename(oldName, newName)) {
        Prompts().messageDlg(QStringLiteral("Unable to rename current file!"), mtError, mbOK, mbNone, dialogParent());
        return;
    }
    if (Services.RecentFilesRemove)
        Services.RecentFilesRemove(oldName);
    ForgetTrackedFile(oldName, dialogParent());
    ed.SetFileName(newName);
    UpdateChildCaption(*child);
    if (Listeners)
        Listeners->DocumentRenamed(*child, oldName);
}

void TDocumentManager::Deletecurrentfile1Click()
{
    TMDIChild *child = OwnFileChild();
    if (!child)
        return;
    TTextFileEditor &ed = child->Editor();
    const QString name = ed.FileName();
    TDeleteChoice choice = TDeleteChoice::Cancel;
    if (UseRecycle) {
        const TMsgDlgBtn answer = Prompts().messageBox(
            QStringLiteral("Confirm File Delete"),
            QStringLiteral("Are you sure you want to send ") + nativeName(name) + QStringLiteral(" to the trash?"),
            mtConfirmation, mbYesNo, mbNone, dialogParent());
        choice = answer == mbYes ? TDeleteChoice::Recycle : TDeleteChoice::Cancel;
    } else if (AskMe) {
        if (Services.AskDeleteOption) {
            choice = Services.AskDeleteOption(name);
        } else {
            const TMsgDlgBtn answer = Prompts().messageDlg(
                QStringLiteral("Are you sure you want to delete ") + nativeName(name) + QStringLiteral(" from disk?"),
                mtWarning, mbOKCancel, mbNone, dialogParent());
            choice = answer == mbOK ? TDeleteChoice::Delete : TDeleteChoice::Cancel;
        }
    } else {
        choice = TDeleteChoice::Delete;
    }
    if (choice == TDeleteChoice::Cancel)
        return;
    // The text goes to disk (and so to the trash with the file) only once the delete is agreed:
    // a declined delete leaves the file as it was and the edits unsaved.
    if (!WriteChild(*child, name))
        return;
    PlaySystemSound(60);
    bool done = false;
    if (choice == TDeleteChoice::Recycle)
        done = QFile::moveToTrash(name);
    else
        done = QFile::remove(name);
    if (!done || QFileInfo::exists(name)) {
        // The file is still there: it keeps its window and its place in the lists.
        Prompts().messageBox(ErrorTitle, QStringLiteral("Unable to delete ") + nativeName(name) + QStringLiteral("!"),
                             mtError, mbOK, mbNone, dialogParent());
        return;
    }
    child->FileDeleted = true;
    child->close();
}
