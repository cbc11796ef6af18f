// The results window of the multi-file search ("Didoz Azizid Results"): a tool window listing the
// files in which the last search found hits (name, folder, size on disk, creation and last-written
// times, kind icon) as they arrive. From it the user opens and deletes files, stops or resumes the
// running search, clears the list, and saves it to or loads it from a results file
// (resultsfile.h). The list of the last search is written to "last search results.ser" at exit
// (SaveLastResults) and read back the first time the window is shown in the next run.
//
// It is the program's results list (TSearchResultsSink): the search thread's steps reach it on the
// user-interface thread. While a search runs, clearing, loading, saving and the speed search are
// refused, because rows are being added; closing the window then stops the search and waits for
// its end before the window goes.
//
// Rows show names and folders lower-cased but keep them as the file system has them (hidden
// sub-items), so opening, deleting and saving reach the real file. The window reaches the main
// window only through its host. User-interface thread only.
#pragma once

#include "components/coollistmodel.h"
#include "components/toolevents.h"
#include "components/toolwindow.h"
#include "tools/filedeletion.h"
#include "tools/resultsfile.h"
#include "tools/search/resultssink.h"

#include <QString>
#include <QStringList>

#include <vector>

class QToolButton;

// The main window's side.
class TFinderResultsHost : public TFileListHost
{
public:
    // The running search: paused, resumed (the main window's Resume command), asked to stop
    // (a stop also ends a pause), stopped by closing this window.
    virtual bool SearchPaused() const = 0;
    virtual void ResumeSearch() = 0;
    virtual void RequestStop() = 0;
    virtual void SetCancelledByClose() = 0;
    // The main window's search pop-up (pause, resume, stop) at a screen point.
    virtual void ShowSearchPopup(const QPoint &globalPos) = 0;
    // The main window's handling of a finished background search (its results picture's click).
    virtual void ProcessFinishedSearch() = 0;
    virtual void FocusMainWindow() = 0;
};

// The row of a results row; sub-items 0 to 3 shown (folder lower-cased, size, creation time,
// last written), 4 and 5 the folder and name as the file system has them.
TListRow FinderRow(const TResultRow &row);
// The results row of a list row.
TResultRow FinderResultRow(const TListRow &row);

class TFinderResults : public TToolWindow, public TToolWindowListener, public TSearchResultsSink
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1142;
    static constexpr int ShowSound = 340;
    static constexpr int BigList = 300; // more rows than this show a progress window when loaded

    TFinderResults(TFinderResultsHost &host, const TToolWindowState &state, QWidget *mainWindow);
    ~TFinderResults() override;

    TCoolListView *PFList = nullptr;
    QToolButton *OpenBtn = nullptr, *DeleteBtn = nullptr, *ClearBtn = nullptr, *OpenListBtn = nullptr,
                *SaveListBtn = nullptr, *StopGoBtn = nullptr, *ExitBtn = nullptr;
    TStatusPanels *ProgressLine = nullptr; // the progress line (object "Progress")

    QString Description;
    bool FirstShow = true;
    bool SavedByUser = false;

    // --- rows ---
    // A row from a hit's facts, at the end of the list (no re-sort).
    void AddItem(const TResultRow &row);
    // A file with a hit, at the end of the list.
    void AddItem(const TSearchHit &hit) { AddItems({hit}); }
    // Removes the row of the file (path as the file system has it).
    void DeleteItem(const QString &path);
    // The rows in list order.
    QList<TResultRow> Rows() const;
    QStringList SelectedPaths() const;

    // --- results files ---
    // Loads a results file (a name as ResultsFilePath takes it); the list stays when the file is
    // missing, unreadable or not a results file.
    void LoadList(const QString &fileName);
    // Writes the list, sorted by name; an empty list writes nothing. Rows that a results file
    // cannot hold (ResultRowWritable) are left out; tellLeftOut (a save the user asked for) says
    // which, and then writes nothing when no row is left. Unless SavedByUser is set the rows go
    // afterwards. False when nothing was written.
    bool SaveResults(const QString &fileName, bool tellLeftOut = false);
    // At exit: the list into "last search results.ser", whatever was saved by the user before.
    void SaveLastResults();

    // --- buttons and list ---
    void UpdateTB() override;
    QString GlyphKey(const QString &hint) const override;
    void OpenBtnClick();
    void DeleteBtnClick();
    void ClearBtnClick();
    void OpenListBtnClick();
    void SaveListBtnClick();
    void StopGoBtnClick();
    void StopGoBtnMouseDown(Qt::MouseButton button);
    void ExitBtnClick() { close(); }
    void PFListKeyPress(QChar typed);
    void ListChange() override;
    void PFListDblClick();

    // --- form ---
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormResize() override;

    // --- the search's results list ---
    void BeginSearch() override;
    void AddItems(const QList<TSearchHit> &hits) override;
    void Progress(const QString &text) override;
    void SetDescription(const QString &description) override { Description = description; }
    int RowCount() const override;
    QStringList RowPaths() const override;
    void ShowResults() override;
    void CloseResults() override;
    void SetStopHint(const QString &hint) override;
    void PrepareFirstPaint() override;

    // --- listener ---
    void DocumentDeleted(const QString &fileName) override { DeleteItem(fileName); }
    void ButtonsUpdated() override { UpdateTB(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowOf(const QString &path) const;
    // Widens the columns to the texts of rows first..last (never beyond the list's width; a
    // column the user made wider keeps its width).
    void fitColumns(int first, int last);
    // Widens every column towards its widest text as far as the list's width now allows; the name
    // and path columns by NameRoomChars average characters more.
    void widenColumns();
    static constexpr int NameRoomChars = 3;
    // The count panel as wide as its text.
    void fitCountPanel();
    void setProgressText(const QString &text);
    bool searchRuns() const;

    TFinderResultsHost &FHost;
    bool FClosing = false; // a close waits for the search's end: it must not show the window again
    bool FFirstPaintPrepared = false;
    // Per column, the width its widest text needs (margins and icon included), whatever the
    // list's width was when the row came: a list made wider later widens the columns to it.
    std::vector<int> FTextWidths;
};

// The results window while it exists.
extern TFinderResults *FinderResults;
