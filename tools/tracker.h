// The file tracker: a tool window listing the configuration's history file, one row per tracked
// file (name, folder, size on disk, creation time, the time it was last closed in the editor,
// line-end kind icon). From it the user opens the selected files again (the missing ones go to the
// file-not-found list), deletes them (tools/filedeletion), and clears the history.
//
// Rows show names lower-cased but keep the path as the file system has it, so that every open
// and delete reaches the real file. The rows follow the documents through the tool-window
// listener: a closed document's new line, a missing, deleted or renamed file. The window reaches
// the main window only through its host. User-interface thread only.
#pragma once

#include "components/coollistmodel.h"
#include "components/toolevents.h"
#include "components/toolwindow.h"
#include "tools/filedeletion.h"
#include "tools/filehistory.h"

#include <QString>
#include <QStringList>

class QToolButton;

// The main window's side.
class TFiletrackerHost : public TFileListHost
{
};

// The folder of a path as a row keeps it: without a trailing separator, except the root.
QString TrackerFolder(const QString &path);
// A row's full path from its folder and name: one trailing separator of the folder dropped, so
// the root's separator is not doubled.
QString TrackerFullPath(const QString &folder, const QString &name);
// The row of a history line. Sub-items 0 to 3 are shown (folder lower-cased, size, creation time,
// last closed); sub-items 4 and 5 hold the folder and name as the file system has them.
TListRow TrackerRow(const TFileHistoryLine &line);
// The full path of a row (from its hidden folder and name).
QString TrackerRowPath(const TListRow &row);

class TFiletracker : public TToolWindow, public TToolWindowListener
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1174;
    static constexpr int ShowSound = 300;

    TFiletracker(TFiletrackerHost &host, const TToolWindowState &state, QWidget *mainWindow);
    ~TFiletracker() override;

    TCoolListView *FTList = nullptr;
    QToolButton *OpenBtn = nullptr, *DeleteBtn = nullptr, *ClearBtn = nullptr, *ExitBtn = nullptr;

    // --- the history's rows ---
    void LoadList();
    // The row of a line just written (its old row goes first).
    void AddItem(const TFileHistoryLine &line);
    // Removes the file's row and its lines in the history file.
    void DeleteItem(const QString &path);
    // Removes the file's row only (the history file was already changed).
    void DeleteRow(const QString &path);
    // The full paths of the selected rows, in list order.
    QStringList SelectedPaths() const;

    // --- buttons and list ---
    void FTTBResize() { TBResize(); }
    void OpenBtnClick();
    void DeleteBtnClick();
    void ClearBtnClick();
    void ExitBtnClick();
    void FTListDblClick();

    // --- form ---
    void FormShow() override;
    void FormActivate() override;
    void FormResize() override;

    // --- listener ---
    void FileMissing(const QString &fileName) override { DeleteRow(fileName); }
    void DocumentDeleted(const QString &fileName) override { DeleteRow(fileName); }
    void DocumentRenamed(TMDIChild &, const QString &oldName) override { DeleteRow(oldName); }
    void HistoryWritten(const QString &fileName, const QString &dropped) override;
    void ButtonsUpdated() override { UpdateTB(); }

private:
    int rowOf(const QString &path) const;

    TFiletrackerHost &FHost;
};

// The file tracker while it exists.
extern TFiletracker *Filetracker;
