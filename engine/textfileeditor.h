#pragma once
// The editor bound to a file: it decides the file's kind from its first bytes, loads it (itself, or
// on a loader thread for large files) and saves the text back with the kind's line ends.
#include "engine/editor.h"
#include "engine/filekinds.h"
#include "engine/loaderthread.h"
#include "engine/textreaders.h"

#include <QString>
#include <functional>
#include <memory>

// The settings the file editor reads. The engine stands below the configuration, so the document
// manager copies them in from the settings; tests give an editor its own.
struct TTextFileSettings
{
    bool BackgroundOpen = false; // large files load on a loader thread
    bool InsertCrLf = false;     // save word-wrapped text as it is shown, one display line a line
    bool TrimOnSave = false;     // cut characters of code 32 and below from line ends when saving
    QString ConfigDir;           // the configuration folder; its "clips" folder holds clip files

    // The process-wide instance editors use unless they are given their own.
    static std::shared_ptr<TTextFileSettings> Global();
};

class TCustomTextFileEditor;

// What a background load's finish step asks of the document window.
struct TLoaderOutcome
{
    bool Cancelled = false;   // the window asked the loader to stop: close the window now
    bool Failed = false;      // show Error as the application shows unhandled errors
    QString Error;
    QString Caption;          // the window's new caption
    bool ApplyHistory = false; // apply the file's history line (not for clip files)
    bool RefreshWindowList = true;
};

// The document window, file history and window manager as a loader sees them.
class LoaderHost
{
public:
    virtual ~LoaderHost() = default;
    // The document window's caption when the load begins.
    virtual QString LoaderCaption() = 0;
    // Runs last, on the user-interface thread; may destroy the editor (closing its window).
    virtual void LoaderFinished(TCustomTextFileEditor &editor, const TLoaderOutcome &outcome) = 0;
};

class TCustomTextFileEditor : public TCustomEditor, private TLoaderClient
{
public:
    static constexpr const char *LoadNoticeTitle = "File Load Error!";
    static constexpr const char *LoadingCaption = "Loading....";
    static constexpr const char *ReadOnlySuffix = "    READ-ONLY";

    explicit TCustomTextFileEditor(TEditorView *view = nullptr,
                                   std::shared_ptr<TTextFileSettings> settings = nullptr);
    ~TCustomTextFileEditor() override;

    // --- properties ---
    QString BackupExt() const { return FBackupExt; }
    void SetBackupExt(const QString &ext);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &name);
    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool open);
    bool MakeBackup() const { return FMakeBackup; }
    void SetMakeBackup(bool on) { FMakeBackup = on; }

    // --- fields the other windows read and set ---
    bool IsDos = false;
    bool IsUnix = false;
    bool IsMac = false;
    bool IsBinary = false;
    bool IsClip = false;
    TKeepLoadingFlag KeepLoading;
    bool BackgroundLoading = false;
    bool ReadOnlyFile = false;
    qint64 FileBytes = 0;
    qint64 LoadedBytes = 0;
    qint64 ExpectedSize = 0;
    bool AutoScrolling = false;
    // The loader thread filling the editor, of the kind's name; null when none runs.
    TFileLoader *DosLoader() const { return loaderOf(TFileKind::Dos); }
    TFileLoader *MacLoader() const { return loaderOf(TFileKind::Mac); }
    TFileLoader *UnixLoader() const { return loaderOf(TFileKind::Unix); }
    TFileLoader *BinaryLoader() const { return loaderOf(TFileKind::Binary); }
    // The SavedCaption of the running or last background load.
    QString SavedCaption() const { return FSavedCaption; }

    // The kind from the flags (DOS when none is set) and setting exactly one flag.
    TFileKind Kind() const;
    void SetKind(TFileKind kind);

    std::shared_ptr<TTextFileSettings> Settings() const { return FSettings; }
    void SetLoaderHost(LoaderHost *host) { FHost = host; }

    // Raised when a load could not keep the file's text as it is (the document then opens
    // read-only); the message is meant for a box titled LoadNoticeTitle.
    std::function<void(TCustomTextFileEditor *Sender, const QString &Message)> OnLoadNotice;
    const TLoadReport &LastLoadReport() const { return FReport; }

    // --- operations ---
    virtual void LoadFromFile(const QString &name);
    virtual void DetectFileKind(const QString &name);
    virtual void LoadDosFile();
    virtual void LoadMacFile();
    virtual void LoadUnixFile();
    virtual void LoadBinaryFile();
    virtual void SaveToFile(const QString &name);
    void MakeBackupFile(const QString &name);
    // Stops a running background load and waits for it; the text loaded so far stays.
    void StopLoading();

    void Attach(TCustomEditor &other) override;
    // Commands and other changes are refused while a loader appends (the text counts as
    // read-only, in every editor attached to it); the editor holds the list's lock around each one.
    bool GetReadOnly() const override;

private:
    // TLoaderClient, on the user-interface thread.
    std::shared_ptr<TLineSink> LoaderStart() override;
    void LoaderRefresh(qint64 bytesRead) override;
    void LoaderProgress(qint64 bytesRead) override;
    void LoaderFinish(const TLoaderResult &result) override;

    TFileLoader *loaderOf(TFileKind kind) const;
    void loadSynchronously(TFileKind kind);
    void startLoader(TFileKind kind);
    void beginLoad();
    void refreshView();
    void applyReport(const TLoadReport &report);
    bool fileReadOnlyApplies() const;
    QString captionFor(const QString &fileName, bool readOnly) const;

    std::shared_ptr<TTextFileSettings> FSettings;
    LoaderHost *FHost = nullptr; // not owned: the document window
    std::unique_ptr<TFileLoader> FLoader;
    QString FBackupExt = QStringLiteral("BAK");
    QString FFileName;
    QString FSavedCaption;
    bool FIsOpen = false;
    bool FMakeBackup = false;
    TLoadReport FReport;
    // The text a read-only file was loaded into: the file's read-only state ends when it is
    // replaced (cleared, another load), so a reused editor takes the next text editable.
    std::weak_ptr<TParaList> FReadOnlyText;
    std::weak_ptr<TParaList> FAlteredText; // text of a load that could not keep the file as it is
};

// The class placed on the document window and the main window.
class TTextFileEditor : public TCustomTextFileEditor
{
public:
    using TCustomTextFileEditor::TCustomTextFileEditor;
};

// The message for a load that could not keep the file's text as it is.
QString LoadNoticeText(const QString &fileName, const TLoadReport &report);
// The notice for a DOS or Mac file whose line ends are not all of the kind a save writes.
QString LineEndsNoticeText(const QString &fileName, qint64 foreign, bool savedAsDos);
