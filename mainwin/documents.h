// The main window's document operations: every way a file reaches a document window (by name,
// the Open dialog, New, an editable copy, the system files, Insert file, recent files, drops) and
// every command that writes, closes, renames or deletes the active document's file. The main
// window owns one manager over its frame and binds the File-menu handlers to these members.
//
// The tool windows hear of every document opened, changed, saved, renamed, closed or deleted
// through one listener (the main window's registry of tool-window listeners); a file that is gone
// (missing, deleted, renamed) also leaves the history file here. The main window and the windows
// above the documents (the file-not-found dialog, ...) reach in through TDocumentServices. An
// unset service is a step left out, never one that pretends to have run.
#pragma once

#include "components/docfiles.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMdiArea;
class QWidget;
class TToolWindowListener;
class TEditController;
class TMDIChild;
class TTextFileEditor;

// What the delete options ask: send to the trash, delete from disk, or leave the file.
enum class TDeleteChoice { Cancel, Recycle, Delete };

struct TDocumentServices
{
    // Event sounds by number (10 open, 20 open window, 30 close, 40 save, 50 new, 60 delete,
    // 80 system files). Unset: TConfigBox::PlaySystemSound.
    std::function<void(int)> PlaySystemSound;
    // The main window's status panels and buttons.
    std::function<void()> UpdateButtons;
    // Recent files: put a name on top, take one out.
    std::function<void(const QString &)> RecentFilesAdd;
    std::function<void(const QString &)> RecentFilesRemove;
    // Results window rows of a file.
    std::function<void(const QString &)> ResultsDeleteItem;
    // The file's history line: write it when the window closes (may throw), apply it after a load.
    std::function<void(TMDIChild &)> SaveAttributes;
    std::function<void(TMDIChild &)> GetAttributes;
    // The list of names that failed to open.
    std::function<void(const QStringList &)> ShowFilesNotFound;
    // A tool window's list dropped on a document (by the list's name; pos in the pane's pixels).
    std::function<void(const QString &sourceName, TMDIChild &child, const QPoint &pos)> ListDropped;
    // The delete options dialog; unset: a plain confirmation that deletes from disk.
    std::function<TDeleteChoice(const QString &fileName)> AskDeleteOption;
    // The toolbar builder is open: the commands do nothing.
    std::function<bool()> ToolbarBuilderMode;
    // Brings the main window to the front after a drop.
    std::function<void()> RaiseMainWindow;
    // A right click in a document: the document pop-up at this screen position.
    std::function<void(const QPoint &globalPos)> DocumentPopup;
};

class TDocumentManager : public QObject
{
    Q_OBJECT
public:
    // numbers: the main window's set of untitled numbers.
    TDocumentManager(QMdiArea &area, TNonameNumbers &numbers, QObject *parent = nullptr);
    ~TDocumentManager() override;

    QMdiArea &Area;
    TNonameNumbers &NonameNumbers;
    TEditController *MainController = nullptr; // every pane's controller; not owned
    TToolWindowListener *Listeners = nullptr;  // the tool windows' registry; not owned
    TDocumentServices Services;

    // --- windows ---
    // The active document window (the one last brought forward when the frame is inactive).
    TMDIChild *ActiveChild() const;
    // Every document window in the frame's child order.
    QList<TMDIChild *> Children() const;
    // The windows that show the file fileName names: under that name or another name of the
    // same file (a symbolic or hard link; compared by device and inode).
    QList<TMDIChild *> FindChildren(const QString &fileName) const;
    // The windows that show exactly this name (absolute and cleaned), whatever else it links to.
    QList<TMDIChild *> FindChildrenNamed(const QString &fileName) const;
    void BringForward(TMDIChild &child);

    // --- opening ---
    // Opens a file by its full name; false only when it does not exist (or vanished while asked).
    bool LoadAFile(const QString &fileName);
    TMDIChild *CreateMDIChild(const QString &fileName, bool isNew, qint64 size);
    TMDIChild *OpenAsCopy(const QString &caption, const QString &fileName, qint64 size, bool isNew);
    void UpdateChildCaption(TMDIChild &child);
    void New1Click();
    void Open1Click();
    void Loadsystemfiles1Click();
    void InsertFile1Click();
    void FilesDropped(const QStringList &fileNames);
    void ShowFilesNotFound(const QStringList &fileNames);
    // The start-up files in the order the system-files command opens them.
    static QStringList SystemFileNames();

    // --- saving, closing, renaming, deleting ---
    void Save1Click();
    void SaveAs1Click();
    bool SaveAsSpecial(TMDIChild &child);
    void Saveall1Click();
    void AsMacText1Click();
    void AsUnixText1Click();
    void AsDOStext1Click();
    void Close1Click();
    void Closeall1Click();
    void Renamecurrentfile1Click();
    void Deletecurrentfile1Click();
    // The shared refusals, for the active window: true after the message.
    bool LoadingInBackground();
    bool IsBinaryView();

    // --- used by the document windows ---
    // Writes the window's text to name; a failure is reported and returns false.
    bool WriteChild(TMDIChild &child, const QString &fileName);
    // The closing steps of the lists: a deleted file leaves them, a closed one goes on top.
    void ChildClosing(TMDIChild &child);
    void ChildDestroyed(TMDIChild &child);
    void SyncScroll(TMDIChild &from, int line);
    void PlaySystemSound(int number);
    void UpdateButtons();
    void ReportError(const QString &text);

private:
    QPointer<TMDIChild> newChild(const QString &fileName, qint64 size,
                                 const std::function<void(TMDIChild &)> &prepare);
    void childAdded(TMDIChild &child);
    void ShowChild(TMDIChild &child);
    void showNormalSized(TMDIChild &child);
    bool StartLoad(QPointer<TMDIChild> &child, bool isNew, bool background);
    TMDIChild *OwnFileChild();
    bool builderMode() const;
    bool refusedLoading(TMDIChild &child);
    bool refusedBinary(TMDIChild &child);
    // A copy of the file's old text left by a save that did not finish: tells where it is and
    // offers it back. False when the file is not to be opened (the user left both as they are, or
    // the old text could not be put back).
    bool offerUnfinishedSave(const QString &fileName);
    // Opens one existing file after its test and questions; false when it vanished meanwhile.
    bool openTested(const QString &fileName, bool fromOpenCommand, bool *opened = nullptr);
    bool saveChild(TMDIChild &child);
    bool saveAs(TMDIChild &child, std::optional<TFileKind> kind, bool refusals);
    void exportAs(TFileKind kind);
    void releaseNumber(TMDIChild &child);
    void missingFile(const QString &fileName, bool alsoRecentFiles);
    QWidget *dialogParent() const;
    void syncEditorSettings();

    QPointer<TMDIChild> LastActive;
    std::unique_ptr<TTextFileEditor> WorkEditor;
};
