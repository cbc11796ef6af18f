/*
 * Loads a file into the editor's paragraph list and saves it back with its kind's line ends.
 * LoadFromFile stops any running loader, probes the file through DetectFileKind, then reads it
 * either here (loadSynchronously) or on a TFileLoader whose client steps LoaderStart,
 * LoaderRefresh, LoaderProgress and LoaderFinish run on the user-interface thread. Both paths
 * clear the text in beginLoad and end in applyReport, which may turn the file read-only. The
 * read-only and altered states are tied to one paragraph list through weak pointers, so they lapse
 * once that list is replaced. SaveToFile refuses while a loader runs, for binary files, and for
 * writing an altered load over its own file.
 */
#include "engine/textfileeditor.h"

#include "engine/busycursor.h"
#include "engine/parapool.h"
#include "engine/regularfile.h"
#include "engine/textwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// A name without one trailing '.' (names of at least two characters), which stands for the name
// without it. A file that really ends in the dot keeps it: it is that file that is read and written,
// not another one of the shorter name.
QString withoutTrailingDot(const QString &name)
{
    // Names shorter than two characters, such as ".", come back unchanged; "notes." with no such
    // file on disk becomes "notes".
    if (name.size() < 2 || !name.endsWith(QLatin1Char('.')))
        return name;
    const QFileInfo info(name);
    // isSymLink keeps the name of a dangling link, which exists() reports as missing because it
    // follows the link.
    return info.exists() || info.isSymLink() ? name : name.chopped(1);
}

// The folder of a path, native, without a trailing separator except for the root.
QString folderOf(const QString &fileName)
{
    // For "C:/a/b.txt" this gives "C:\a" on Windows.
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::shared_ptr<TTextFileSettings> TTextFileSettings::Global()
{
    // A function-local static, built once on first use and then shared by every editor given no
    // settings of its own.
    static const std::shared_ptr<TTextFileSettings> global = std::make_shared<TTextFileSettings>();
    return global;
}

QString LoadNoticeText(const QString &fileName, const TLoadReport &report)
{
    return QStringLiteral("%1 could not be loaded exactly as it is:\n\n%2\n\n"
                          "It has been opened read-only, so that saving cannot shorten the file.")
        .arg(QDir::toNativeSeparators(fileName), report.Describe());
}

TCustomTextFileEditor::TCustomTextFileEditor(TEditorView *view, std::shared_ptr<TTextFileSettings> settings)
    : TCustomEditor(view), FSettings(settings ? std::move(settings) : TTextFileSettings::Global())
{
}

TCustomTextFileEditor::~TCustomTextFileEditor()
{
    // When Stop succeeds, the loader is destroyed with FLoader as the editor goes.
    if (FLoader && !FLoader->Stop())
        TFileLoader::ReleaseWhenDone(std::move(FLoader)); // destroyed from inside one of its steps
}

void TCustomTextFileEditor::SetBackupExt(const QString &ext)
{
    // Drops '/', '\\', '.' and characters below 32, then keeps the first three: ".b/a\tk" becomes
    // "bak". A name made only of dropped characters leaves the extension empty.
    QString clean;
    for (QChar c : ext)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char('.') && c.unicode() >= 32)
            clean += c;
    FBackupExt = clean.left(3);
}

void TCustomTextFileEditor::SetFileName(const QString &name)
{
    // The raw name is compared before the trailing dot is removed, so setting "x." while "x" is
    // stored still closes the file.
    if (name == FFileName)
        return;
    FIsOpen = false; // the text stays
    FFileName = withoutTrailingDot(name);
}

void TCustomTextFileEditor::SetIsOpen(bool open)
{
    // Without a file name nothing changes and the editor stays closed.
    if (open == FIsOpen || FFileName.isEmpty())
        return;
    FIsOpen = open;
    if (open) {
        LoadFromFile(FFileName);
        return;
    }
    // Closing stops any loader, clears the text and drops the file's read-only flag.
    StopLoading();
    DeleteAll(true);
    ReadOnlyFile = false;
}

TFileKind TCustomTextFileEditor::Kind() const
{
    // With several flags set, Binary wins over Unix, and Unix over Mac.
    if (IsBinary)
        return TFileKind::Binary;
    if (IsUnix)
        return TFileKind::Unix;
    if (IsMac)
        return TFileKind::Mac;
    return TFileKind::Dos;
}

void TCustomTextFileEditor::SetKind(TFileKind kind)
{
    IsDos = kind == TFileKind::Dos;
    IsMac = kind == TFileKind::Mac;
    IsUnix = kind == TFileKind::Unix;
    IsBinary = kind == TFileKind::Binary;
}

TFileLoader *TCustomTextFileEditor::loaderOf(TFileKind kind) const
{
    // Null as well when the loader has finished or is of another kind.
    return FLoader && !FLoader->Finished() && FLoader->Kind() == kind ? FLoader.get() : nullptr;
}

void TCustomTextFileEditor::StopLoading()
{
    if (FLoader && !FLoader->Stop())
        TFileLoader::ReleaseWhenDone(std::move(FLoader));
    // Covers both outcomes: a loader handed to ReleaseWhenDone has already been moved out, and one
    // that stopped is destroyed here.
    FLoader.reset();
    BackgroundLoading = false;
}

bool TCustomTextFileEditor::fileReadOnlyApplies() const
{
    // Holds only while the list the read-only file went into is still this editor's list.
    return ReadOnlyFile && !FReadOnlyText.expired() && FReadOnlyText.lock() == ParagraphsPtr();
}

bool TCustomTextFileEditor::GetReadOnly() const
{
    if (TCustomEditor::GetReadOnly())
        return true;
    // The file's state belongs to the text, not to the pane that loaded it: the other pane of a
    // split window is read-only too while a loader fills the text or the file was opened read-only.
    const TCustomEditor *pane = this;
    // Walks the ring of attached panes through NextEditor until it comes back to this one; panes
    // that are not file editors are skipped.
    do {
        const auto *file = dynamic_cast<const TCustomTextFileEditor *>(pane);
        if (file && (file->fileReadOnlyApplies() || (file->FLoader && !file->FLoader->Finished())))
            return true;
        pane = pane->NextEditor();
    } while (pane != this);
    return false;
}

void TCustomTextFileEditor::Attach(TCustomEditor &other)
{
    TCustomEditor::Attach(other);
    // A file pane joining another file pane's text takes that pane's file name too.
    if (auto *file = dynamic_cast<TCustomTextFileEditor *>(&other))
        FFileName = file->FFileName;
}

void TCustomTextFileEditor::DetectFileKind(const QString &name)
{
    FFileName = withoutTrailingDot(name);
    // Set before the probe, so a stop asked for an earlier load does not end this one.
    KeepLoading = true;
    const TFileProbe probe = ProbeFile(FFileName);
    FileBytes = probe.Size;
    // Every flag, IsClip included, is cleared first; SetKind then sets exactly one.
    IsDos = IsUnix = IsMac = IsBinary = IsClip = false;
    // Taken from the file at every load, so a reused editor does not keep an older file's state.
    ReadOnlyFile = probe.ReadOnlyAttr || probe.Kind == TFileKind::Binary;
    SetKind(probe.Kind);
}

void TCustomTextFileEditor::LoadFromFile(const QString &name)
{
    StopLoading();
    try {
        DetectFileKind(name);
    } catch (...) {
        FIsOpen = false;
        throw;
    }
    // A file counts as a clip only when it lies directly in ConfigDir's "clips" folder, both paths
    // cleaned and absolute; an empty ConfigDir never yields a clip.
    const QString clips = FSettings->ConfigDir.isEmpty()
                              ? QString()
                              : cleanAbsolute(FSettings->ConfigDir + QStringLiteral("/clips"));
    IsClip = !clips.isEmpty() && cleanAbsolute(QFileInfo(FFileName).absolutePath()) == clips;
    // Otherwise the virtual Load*File methods run, so a derived editor can replace one kind's
    // load.
    if (FSettings->BackgroundOpen && ExpectedSize > BackgroundLoadThreshold) {
        startLoader(Kind());
        return;
    }
    switch (Kind()) {
    case TFileKind::Dos: LoadDosFile(); break;
    case TFileKind::Mac: LoadMacFile(); break;
    case TFileKind::Unix: LoadUnixFile(); break;
    case TFileKind::Binary: LoadBinaryFile(); break;
    }
}

// Each kind's load goes through the same reading steps, told apart by the kind alone.
void TCustomTextFileEditor::LoadDosFile() { loadSynchronously(TFileKind::Dos); }
void TCustomTextFileEditor::LoadMacFile() { loadSynchronously(TFileKind::Mac); }
void TCustomTextFileEditor::LoadUnixFile() { loadSynchronously(TFileKind::Unix); }
void TCustomTextFileEditor::LoadBinaryFile() { loadSynchronously(TFileKind::Binary); }

// The common start of every load: an empty, fresh text that is read-only when the file is.
void TCustomTextFileEditor::beginLoad()
{
    BackgroundLoading = false;
    SetReadOnly(false);
    FReport = TLoadReport();
    LoadedBytes = 0;
    // Always cleared, window or not: a reused editor must not keep the previous text.
    DeleteAll(true);
    // Assigning nullptr to the weak pointer empties it, so a file that is not read-only leaves no
    // link to the new list.
    FReadOnlyText = ReadOnlyFile ? ParagraphsPtr() : nullptr;
    // An earlier altered load must not block saving the new text.
    FAlteredText.reset();
}

void TCustomTextFileEditor::refreshView()
{
    View().ScrollBarsChanged();
    View().InvalidateAll();
    View().UpdateNow();
}

QString LineEndsNoticeText(const QString &fileName, qint64 foreign, bool savedAsDos)
{
    // With savedAsDos and foreign = 3 this reads "3 line(s) end with CR alone instead of CR LF".
    return QStringLiteral("%1 mixes two kinds of line ends: %2 line(s) end with %3 instead of %4.\n\n"
                          "The file can be edited; when it is saved, every line will end with %4.")
        .arg(QDir::toNativeSeparators(fileName))
        .arg(foreign)
        .arg(savedAsDos ? QStringLiteral("CR alone") : QStringLiteral("CR LF"),
             savedAsDos ? QStringLiteral("CR LF") : QStringLiteral("CR alone"));
}

void TCustomTextFileEditor::applyReport(const TLoadReport &report)
{
    FReport = report;
    if (!report.Altered()) {
        // Nothing is lost, but an untouched save would still change the file: say so.
        const TFileKind kind = Kind();
        if (kind == TFileKind::Dos || kind == TFileKind::Mac) {
            const bool dos = kind == TFileKind::Dos;
            // ForeignLineEnds counts line ends of the kind the save would not write; the notice
            // needs a handler.
            if (const qint64 foreign = report.ForeignLineEnds(dos); foreign > 0 && OnLoadNotice)
                OnLoadNotice(this, LineEndsNoticeText(FFileName, foreign, dos));
        }
        return;
    }
    // Saving this text over the file would lose what could not be loaded.
    ReadOnlyFile = true;
    // Both weak pointers now name the current list: GetReadOnly holds it read-only, and SaveToFile
    // refuses to write it over the same file.
    FReadOnlyText = ParagraphsPtr();
    FAlteredText = ParagraphsPtr();
    if (OnLoadNotice)
        OnLoadNotice(this, LoadNoticeText(FFileName, report));
}

void TCustomTextFileEditor::loadSynchronously(TFileKind kind)
{
    if (kind == TFileKind::Dos)
        KeepLoading = true;
    QFile file(FFileName);
    // A file that cannot be opened throws before beginLoad, so the previous text stays.
    if (QString error; !OpenRegularFile(file, error)) {
        FIsOpen = false;
        throw ETextFileError(error.toStdString());
    }
    const TBusyCursor busy;
    // A large text's memory is made ready beside the reading (a small one's costs less than a
    // thread).
    std::optional<TParaPool::TPrepareAhead> memory;
    if (FileBytes > BackgroundLoadThreshold)
        memory.emplace(TParaPool::TPrepareAhead::LimitForFile(FileBytes));
    beginLoad();
    TParaListSink sink(ParagraphsPtr(), TrimWhiteSpace());
    TReadOptions options;
    options.ParaLengthLimit = ParaLengthLimit();
    // keep holds the shared flag alive for the whole read, which the raw pointer in options relies
    // on.
    const auto keep = KeepLoading.Shared();
    options.KeepLoading = keep.get();
    TLoadReport report;
    try {
        switch (kind) {
        case TFileKind::Dos:
            // The first page shows early.
            options.OnLine = [this](qint64 n) {
                if (n == 50)
                    refreshView();
            };
            ReadDosMacText(file, sink, options, report);
            break;
        case TFileKind::Mac: ReadDosMacText(file, sink, options, report); break;
        case TFileKind::Unix: ReadUnixText(file, sink, options, report); break;
        case TFileKind::Binary:
            options.OnEarlyBlock = [this] { refreshView(); };
            options.OnBlock = [this](qint64 bytes) {
                // Binary loads count bytes block by block for the status display.
                LoadedBytes += bytes;
                refreshView();
            };
            ReadBinaryRuns(file, sink, options, report);
            break;
        }
    } catch (...) {
        // The text read so far is shown, the editor counts as closed and the error goes on to the
        // caller.
        FIsOpen = false;
        refreshView();
        throw;
    }
    memory.reset();
    {
        // AppendsEnded runs under the text lock, like every other change to the list.
        const auto guard = LockText();
        Paragraphs().AppendsEnded();
    }
    refreshView();
    // Set before applyReport, so a notice handler already sees an open editor.
    FIsOpen = true;
    applyReport(report);
}

void TCustomTextFileEditor::startLoader(TFileKind kind)
{
    // The list is cleared in the loader's start step; until then the old text is read-only too.
    BackgroundLoading = false;
    SetReadOnly(false);
    // The editor counts as open at once, while the loader is still filling it.
    FIsOpen = true;
    // The loader shares the KeepLoading flag, so clearing it stops the read.
    FLoader = std::make_unique<TFileLoader>(kind, FFileName, static_cast<TLoaderClient &>(*this),
                                            KeepLoading.Shared(), 32767, ParaLengthLimit());
    FLoader->start();
}

std::shared_ptr<TLineSink> TCustomTextFileEditor::LoaderStart()
{
    // The caption at the start decides in LoaderFinish whether a read-only file opens as an
    // editable copy; without a host the default loading caption stands in.
    FSavedCaption = FHost ? FHost->LoaderCaption() : QString::fromLatin1(LoadingCaption);
    beginLoad();
    // Set after beginLoad, which clears it.
    BackgroundLoading = true;
    return std::make_shared<TParaListSink>(ParagraphsPtr(), TrimWhiteSpace(), KeepLoading.Shared());
}

void TCustomTextFileEditor::LoaderRefresh(qint64 bytesRead)
{
    if (IsBinary)
        LoadedBytes = bytesRead;
    // The view is redrawn under the text lock, so the loader thread cannot append while it paints.
    const auto guard = LockText();
    refreshView();
}

void TCustomTextFileEditor::LoaderProgress(qint64 bytesRead)
{
    if (IsBinary)
        LoadedBytes = bytesRead;
    // The document window's status handler shows the share loaded.
    DoOnShowStatus(CaretLine(), CaretCol());
}

QString TCustomTextFileEditor::captionFor(const QString &fileName, bool readOnly) const
{
    // File name, kind tag, native folder, then the read-only suffix when asked for.
    return QFileInfo(fileName).fileName() + KindTag(Kind()) + folderOf(fileName) +
           (readOnly ? QString::fromLatin1(ReadOnlySuffix) : QString());
}

void TCustomTextFileEditor::LoaderFinish(const TLoaderResult &result)
{
    BackgroundLoading = false;
    LoadedBytes = result.Report.BytesRead;
    TLoaderOutcome outcome;
    // A cancelled load keeps the text read so far; as the host may destroy this editor, nothing
    // touches members after the call.
    if (result.Cancelled) {
        FReport = result.Report;
        outcome.Cancelled = true;
        outcome.RefreshWindowList = !IsBinary;
        if (FHost)
            FHost->LoaderFinished(*this, outcome); // may destroy this editor
        return;
    }
    if (result.Failed) {
        // A failed load leaves no partial text and gives back the caption the window had.
        FIsOpen = false;
        DeleteAll(true);
        outcome.Failed = true;
        outcome.Error = result.Error;
        outcome.Caption = FSavedCaption;
        if (FHost)
            FHost->LoaderFinished(*this, outcome);
        return;
    }
    {
        const auto guard = LockText();
        Paragraphs().AppendsEnded();
    }
    applyReport(result.Report);
    const QString defaultCaption = QString::fromLatin1(LoadingCaption);
    // Binary files and read-only files under the default or an empty caption get the read-only
    // caption; files that can be written get the plain one.
    if (IsBinary) {
        outcome.Caption = captionFor(FFileName, true);
    } else if (!ReadOnlyFile) {
        outcome.Caption = captionFor(FFileName, false);
    } else if (FSavedCaption == defaultCaption || FSavedCaption.isEmpty()) {
        outcome.Caption = captionFor(FFileName, true);
    } else {
        // An editable copy of a read-only file, named after the window's caption.
        const QString folder = folderOf(FFileName);
        ReadOnlyFile = false;
        SetReadOnly(false);
        FReadOnlyText.reset();
        FFileName = QDir::cleanPath(QFileInfo(FFileName).absolutePath() + QLatin1Char('/') + FSavedCaption);
        outcome.Caption = FSavedCaption + KindTag(Kind()) + folder;
        SetModified(true);
    }
    // Clip files get no history line.
    outcome.ApplyHistory = !IsClip;
    if (FHost)
        FHost->LoaderFinished(*this, outcome);
}

void TCustomTextFileEditor::MakeBackupFile(const QString &name)
{
    ::MakeBackupFile(name, FBackupExt);
}

void TCustomTextFileEditor::SaveToFile(const QString &name)
{
    // An empty name is ignored without an error.
    if (name.isEmpty())
        return;
    if (FLoader && !FLoader->Finished())
        throw ETextFileError("This function can not be performed while this file is loading in the background!");
    if (IsBinary)
        throw ETextFileError("You cannot save a binary file opened for viewing only!");
    // The block holds only for the loaded file's own path, both cleaned and absolute; saving the
    // altered text under another name is allowed.
    if (!FAlteredText.expired() && FAlteredText.lock() == ParagraphsPtr() &&
        cleanAbsolute(name) == cleanAbsolute(FFileName))
        throw ETextFileError(QStringLiteral("%1 was not loaded in full; saving this text over it would lose the rest. "
                                            "Save it under another name.")
                                 .arg(QDir::toNativeSeparators(FFileName))
                                 .toStdString());
    const TBusyCursor busy;
    TSaveOptions options;
    // Binary files were refused above, so the line end comes from one of the three text kinds.
    options.LineEnd = KindLineEnd(Kind());
    options.TrimLines = FSettings->TrimOnSave;
    options.MakeBackup = FMakeBackup;
    options.BackupExt = FBackupExt;
    {
        const auto guard = LockText();
        // With InsertCrLf each display line of wrapped text is written as a line; otherwise one
        // line per paragraph.
        TParaListLines lines(Paragraphs(), FSettings->InsertCrLf ? TParaListLines::DisplayLines : TParaListLines::Paragraphs);
        // If writing throws, SetModified is skipped and the text stays marked modified.
        WriteTextFile(name, lines, options);
    }
    SetModified(false);
}
