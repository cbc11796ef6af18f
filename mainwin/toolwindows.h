// The main window's tool windows and their one registry of listeners. Each tool window joins with
// one entry: how it is made, and the setting that says it was open at the last exit. The main
// window's hooks then make every window at the first paint (or the first activation of a
// minimized start), show again those that were open at the last exit, close the on-top ones at a
// minimize and reopen them at the restore, and close them all at exit; a window that is a
// TToolWindowListener hears of every document from then on.
//
// Owned by the main window (a child object); user-interface thread only.
#pragma once

#include "components/toolevents.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TDocumentManager;
class TMainForm;
class TToolWindow;
class TWinMgrHost;

class TToolWindows : public QObject
{
    Q_OBJECT
public:
    explicit TToolWindows(TMainForm &form);
    ~TToolWindows() override;

    struct TEntry
    {
        std::function<TToolWindow *()> Create; // made with the main window as owner
        bool *Visible = nullptr;                // open at the last exit
        QPointer<TToolWindow> Window;
        TToolWindowListener *Listener = nullptr; // the window, when it listens
        bool Reopen = false;                     // closed by a minimize, shown at the restore
    };

    TToolWindowListeners Listeners;

    void Add(std::function<TToolWindow *()> create, bool *visible);
    const std::vector<TEntry> &Entries() const { return FEntries; }

    // The main window's steps.
    void CreateToolWindows();
    void ShowToolWindowsAgain();
    void MinimizeToolWindows();
    void RestoreToolWindows();
    void CloseToolWindows();

    // Window > Window Manager: shows it (made first when missing); nothing while a toolbar
    // builder is open.
    void WindowManager1Click();

private:
    static void bringForward(TToolWindow &window);

    TMainForm &FForm;
    QPointer<TDocumentManager> FDocuments;
    std::unique_ptr<TWinMgrHost> FWinMgrHost;
    std::vector<TEntry> FEntries;
    bool FModesRead = false;
};

// Makes the main window's tool windows' registry, binds its hooks and Window > Window Manager.
// Call once, after the document manager exists.
TToolWindows &InstallToolWindows(TMainForm &form);
// The registry of the main window, once installed; null before.
TToolWindows *ToolWindowsOf(const TMainForm &form);
