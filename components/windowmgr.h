// The window manager: a tool window listing the open document windows, one row each (file name,
// folder, text length in bytes, modified mark, line-end kind icon), from which the user brings a
// document to the front, saves or closes the selected one, saves all, closes all and opens files.
//
// Rows are keyed by their document window, never by a file name, so two open files of one name in
// different folders keep rows of their own. The window reaches documents only through its host
// (the main window's operations), and hears of them as a tool-window listener.
// User-interface thread only.
#pragma once

#include "components/coollistmodel.h"
#include "components/toolevents.h"
#include "components/toolwindow.h"

#include <QList>
#include <QString>

class QToolButton;
class TMDIChild;

// What a row shows of a document.
struct TDocumentFacts
{
    QString FileName;  // as the editor has it ("noname1" while untitled)
    int Kind = 0;      // 0 DOS, 1 MAC, 2 UNIX, 3 BINARY
    qint64 TextLength = 0;
    bool Modified = false;
};

// The main window's side: its document windows and the operations the window manager runs.
// Documents passed in are always ones that Documents() lists at the time of the call.
class TWinMgrHost
{
public:
    virtual ~TWinMgrHost() = default;
    // The document windows in the frame's order.
    virtual QList<TMDIChild *> Documents() const = 0;
    virtual TDocumentFacts Facts(TMDIChild &child) const = 0;
    // To the front with the keyboard.
    virtual void Activate(TMDIChild &child) = 0;
    // To the front, then the main window's Save on it.
    virtual void Save(TMDIChild &child) = 0;
    // Asks the window to close (its own save question applies).
    virtual void CloseDocument(TMDIChild &child) = 0;
    virtual void Open() = 0;
    virtual void SaveAll() = 0;
    virtual void CloseAll() = 0;
    virtual void FocusMainWindow() = 0;
    virtual void PlaySystemSound(int event) = 0;
};

// The row of a document: caption the lower-cased file-name part; the kind icon; sub-items the
// lower-cased folder (no trailing separator except the root), the text length, and "yes" or
// " no" (with its blank).
TListRow WinMgrRow(const TDocumentFacts &facts, const TMDIChild *key);

class TWinMgr : public TToolWindow, public TToolWindowListener
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1172;
    static constexpr int ShowSound = 290;

    TWinMgr(TWinMgrHost &host, const TToolWindowState &state, QWidget *mainWindow);
    ~TWinMgr() override;

    TCoolListView *WMList = nullptr;
    QToolButton *OpenBtn = nullptr, *SaveBtn = nullptr, *s_SaveAllBtn = nullptr, *s_CloseBtn = nullptr,
                *s_CloseAllBtn = nullptr, *ExitBtn = nullptr;

    // --- rows ---
    void LoadList();
    void AddItem(TMDIChild &child);
    // The row of this window shows its document again; nothing when it has none.
    void UpdateItem(TMDIChild &child);
    void DeleteItem(TMDIChild &child);
    // The document of the selected row while it is still open; null otherwise.
    TMDIChild *SelectedDocument() const;

    // --- buttons and list ---
    void WMTBResize() { TBResize(); }
    void OpenBtnClick();
    void SaveBtnClick();
    void s_SaveAllBtnClick();
    void s_CloseBtnClick();
    void s_CloseAllBtnClick();
    void ExitBtnClick();
    void ListChange() override;
    void WMListDblClick();

    // --- form ---
    void FormShow() override;
    void FormActivate() override;
    void FormResize() override;

    // --- listener ---
    void DocumentOpened(TMDIChild &child) override { AddItem(child); }
    void DocumentChanged(TMDIChild &child) override { UpdateItem(child); }
    void DocumentSaved(TMDIChild &child, const QString &) override { UpdateItem(child); }
    void DocumentRenamed(TMDIChild &child, const QString &) override { UpdateItem(child); }
    void DocumentClosed(TMDIChild &child) override { DeleteItem(child); }
    void DocumentsReloaded() override { LoadList(); }

private:
    TMDIChild *documentOfRow(int row) const;
    bool isOpen(const TMDIChild *child) const;
    void activateSelected();
    int openCount() const;

    TWinMgrHost &FHost;
    const TMDIChild *FClosing = nullptr; // the window whose row goes while it is destroyed
};

// The window manager while it exists.
extern TWinMgr *WinMgr;
