// Deleting the files selected in a tool window's list (the file tracker's, and the results
// window's in the same form): the "Multiple File Deletions" dialog chooses how, then each file is
// asked about where the choice says so, its open documents are closed, and it goes to the trash
// or from disk.
//
// A file's documents are closed only once the file is really going: a file sent to the trash is
// saved first (the trash then holds the edits), one deleted from disk is closed unsaved. A file
// whose deletion fails is reported and stays in every list. User-interface thread.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The disk, the open documents and the lists, as the deletion reaches them.
class TFileDeletionHost
{
public:
    virtual ~TFileDeletionHost() = default;
    // True when the file has left its folder.
    virtual bool MoveToTrash(const QString &path) = 0;
    virtual bool RemoveFile(const QString &path) = 0;
    // Closes the documents open on path without a save question, saved first when save is set;
    // false when one stays open (its save failed), and the file is then left alone.
    virtual bool CloseDocuments(const QString &path, bool save) = 0;
    // The file is gone: the recent files and the window's own list forget it.
    virtual void Forget(const QString &path) = 0;
    virtual void PlaySystemSound(int event) = 0;
};

// A tool window's list of files, as the main window serves it: opening them and deleting them.
class TFileListHost : public TFileDeletionHost
{
public:
    // Opens a file; false when it does not exist or cannot be opened.
    virtual bool LoadAFile(const QString &fileName) = 0;
    // The main window's list of files that could not be opened.
    virtual void ShowFilesNotFound(const QStringList &fileNames) = 0;
};

// Opens each of the paths; those that did not open are shown together. A path whose name Qt
// cannot carry (see unreadablename.h) is refused with why, in a box owned by parent.
void OpenListedFiles(const QStringList &paths, TFileListHost &host, QWidget *parent = nullptr);

// The files that went, and those whose deletion failed (reported to the user).
struct TDeletionOutcome
{
    QStringList Deleted;
    QStringList Failed;
};

// The whole command for the selected files (full paths in list order). parent owns the dialogs.
TDeletionOutcome DeleteSelectedFiles(const QStringList &paths, TFileDeletionHost &host, QWidget *parent);

// One file, once the user has chosen: closes its documents, then trashes or deletes it; a failure
// is reported and the file stays listed.
bool DeleteOneFile(const QString &path, bool toTrash, TFileDeletionHost &host, QWidget *parent,
                   TDeletionOutcome &outcome);
