// The fast file finder ("Fast File Finder"): a modeless tool window that searches one folder (and
// its subfolders when asked) for the files fitting one mask, optionally only those holding a
// regular expression, and lists their full paths; the user opens the chosen ones. The walk runs
// on a worker (fastfind.h): the list fills as it goes and the count shows at the end, while the
// window stays usable; Begin Search is disabled during a walk.
//
// It keeps one folder, mask and expression in the settings StartDir, FileMask and Expression
// (with CaseSensitive and UseSubDirs). A text longer than its setting holds is refused with a
// message rather than cut, so the walk searches and the settings keep exactly what was typed.
//
// Each showing centres it on the main window and puts the keyboard focus in the expression box.
// Return begins the search (Begin Search is the default button), presses a focused button, and
// opens the chosen rows in the result list.
//
// Created by the main window on first use and only hidden when closed; reaches the main window
// only through its host. User-interface thread only.
#pragma once

#include "components/toolwindowframe.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TFastFindThread;

// The result list: a press of either mouse button toggles the row under the pointer and does
// nothing else; a left double click on a row leaves it selected and reaches the window
// (itemDoubleClicked), which opens the selection.
class TGrepList : public QListWidget
{
    Q_OBJECT
public:
    explicit TGrepList(QWidget *parent = nullptr);
    int GetItemFromY(int y) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

// Where a window of the given size goes to be centred on the rectangle over, moved back onto the
// screen's rectangle as far as it fits (its top left corner kept on it).
QPoint CentredOn(QSize size, const QRect &over, const QRect &screen);

class TFileFinderHost
{
public:
    virtual ~TFileFinderHost() = default;
    virtual bool LoadAFile(const QString &fileName) = 0;
    virtual void ShowFilesNotFound(const QStringList &fileNames) = 0;
    virtual void PlaySystemSound(int event) = 0;
    virtual void Help(int context, QWidget *owner) = 0;
};

// A walk runs (the main window refuses to close meanwhile).
extern bool FFSearching;

class TFileFinder : public TToolWindowFrame
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1179;
    static constexpr int DoneSound = 260;
    static constexpr int ExpressionLimit = 80, FileMaskLimit = 40, StartDirLimit = 128;

    TFileFinder(TFileFinderHost &host, QWidget *mainWindow);
    ~TFileFinder() override;

    QLineEdit *Directory = nullptr;
    QLineEdit *Filemask = nullptr;
    QLineEdit *Expression = nullptr;
    QCheckBox *CaseCheck = nullptr;
    QCheckBox *SubDirCheck = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    QPushButton *Beginsearch = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *OpenSelected = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *StopBtn = nullptr;
    QLineEdit *StatusText = nullptr;
    TGrepList *GrepList = nullptr;

    // The paths found by the last walk, in the order found.
    QStringList Results;
    bool Walking() const { return FWalk != nullptr; }

    void GetControlData();
    void SetControlData();
    void FillBox();
    void BeginsearchClick();
    void StopBtnClick();
    void OpenSelectedClick();
    void CancelClick() { close(); }
    void HelpBtnClick();
    void DirectoryListBox1Change();
    bool FormCloseQuery();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool refuseLong(QLineEdit *box, int limit, const QString &what);
    void walkEnded();

    TFileFinderHost &FHost;
    QFileSystemModel *FFolders = nullptr;
    std::unique_ptr<TFastFindThread> FWalk;
};

extern TFileFinder *FileFinder;
