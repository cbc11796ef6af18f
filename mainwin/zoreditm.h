// The main window: the one frame around the document windows. It builds its menus from the menu
// table, loads the configuration's settings when first shown, opens the first files at its first
// paint, and saves everything in a fixed order when it closes.
//
// The command modules installed after the window is made plug into the steps through
// TMainFormHooks: an empty hook means the step is left out (its menu items stay disabled), never
// that it pretends to work.
// Document windows are QMdiSubWindows whose windowFilePath is the file's name and whose title
// begins with "noname" while untitled.
#pragma once

#include "mainwin/menutable.h"
#include "mainwin/tiling.h"
#include "platform/registry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QStatusBar;
class TEditController;
class TMRUFileList;
class TDocumentManager;
class TMDIChild;
class TTextFileEditor;

// The main window's placement as the settings keep it: edges, not sizes.
struct TMainPlacement
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Maximized = false;
    bool Minimized = false;
    bool Stored = false; // the configuration held a placement (false on a first start)
    // The client size of a first start (the settings' default edges 0, 0, 600, 450), and of a
    // start whose stored place is not one the window can be used at.
    static constexpr QSize DefaultSize{600, 450};
    // From and to the settings LastX, LastY, LastCX, LastCY, StartMaximized, StartMinimized.
    static TMainPlacement FromSettings();
    void ToSettings() const;
};

// Operations of windows and services that plug into the main window's life.
struct TMainFormHooks
{
    // Event sounds by number (100 start, 110 end, 270 minimize).
    std::function<void(int)> PlaySystemSound;
    // The spell checker, made at start-up and freed when the window may close.
    std::function<void()> CreateSpeller;
    std::function<void()> FreeSpeller;
    // The mail reader's folders can be read (menu state).
    std::function<bool()> VRNFoldersCheck;
    // The toolbars: the built-in one's state and the user toolbars from the layout file (sets
    // FirstRun when the file did not exist yet); saving them and their modes at close.
    std::function<void()> LoadToolbars;
    std::function<void()> SaveToolbars;
    // Toolbar visibility kept at a minimize and given back at the restore.
    std::function<void(bool startedMinimized)> MinimizeToolbars;
    std::function<void()> RestoreToolbars;
    // The four tool windows: created when missing (File Tracker, results, window manager,
    // private clipboard); shown again when they were open at the last exit; on-top ones closed at
    // a minimize and reopened at the restore; closed at exit (the results list saved then).
    std::function<void()> CreateToolWindows;
    std::function<void()> ShowToolWindowsAgain;
    std::function<void()> MinimizeToolWindows;
    std::function<void()> RestoreToolWindows;
    std::function<void()> CloseToolWindows;
    // A fast-finder or Didoz Azizid search runs: asks its window to close and refuses the close.
    std::function<bool()> SearchRefusesClose;
    // Every document window agrees to close (its save question).
    std::function<bool()> DocumentsCloseQuery;
    // The minimize animation, by the setting DoBark.
    std::function<void()> MinimizeAnimation;
    // Opening files: the one operation by which a named file opens; README.TXT on a first run
    // opened directly; the system files ("-C"); the list of files that failed to reopen.
    std::function<bool(const QString &fileName)> LoadAFile;
    std::function<void(const QString &fileName)> OpenReadme;
    std::function<void()> LoadSystemFiles;
    std::function<void(const QStringList &names)> ShowFilesNotFound;
    // A tool window's list dragged onto the frame's client area, by the list's name: true when
    // the list is taken; drop is false while the drag only passes over, true to run the drop.
    std::function<bool(const QString &sourceName, bool drop)> ListDragged;
    // The menu state of the active document (program-wide values are filled by the main window;
    // the Find dialog adds its box's text, the multi-file search whether it runs).
    std::function<void(TMenuDocState &state)> FillDocState;
    // The mail layer can hand a text to the user's mail client; asked when the File menu opens.
    // Unset: not available.
    std::function<bool()> MailLayerAvailable;
};

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static const QString Caption; // "Zorvek Edit³² 1.9.10"

    // When the status bar is made. It measures the window's first text, which waits for the font
    // configuration; the program's start reads that on a thread of its own meanwhile, so the
    // program makes the bar after the commands (AfterCommands, then BuildStatusBar): the
    // window's other parts are made while the fonts are read rather than after. WithWindow: the
    // constructor makes it.
    enum class TStatusBarTime { WithWindow, AfterCommands };

    // The command line's arguments (without the program's name) are read at the first paint.
    explicit TMainForm(const QStringList &arguments = {}, QWidget *parent = nullptr,
                       TStatusBarTime statusBar = TStatusBarTime::WithWindow);
    ~TMainForm() override;

    TMainFormHooks Hooks;

    // Components.
    QMdiArea *MDIArea = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *MDIPopupMenu1 = nullptr;
    QMenu *MainPopupMenu1 = nullptr;
    QStatusBar *Panel1 = nullptr;
    QLabel *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
           *Panel6 = nullptr, *Panel7 = nullptr;
    QLabel *Panel8 = nullptr; // busy logo
    QLabel *Panel9 = nullptr; // results picture
    TMenuBuilder Menus;
    std::unique_ptr<TEditController> MainController;
    std::unique_ptr<TMRUFileList> MRUFileList1;
    // The document windows and the File commands on them (zoreditm_files.cpp).
    std::unique_ptr<TDocumentManager> Documents;

    // Fields.
    int DefaultTabSize = 8;
    int WrapColumnDefault = 80;
    bool FontChanged = false;
    std::bitset<256> NonameNumbers;
    bool VRNFoldersUsable = false;
    bool SyncScroll = false;

    enum class TShowState { Normal, Maximized, Minimized };
    TShowState WindowStateToUse = TShowState::Normal;
    bool SkipNextShow = false;
    bool StartedMinimized = false;
    bool FirstPaintPending = false;
    bool AnimShownOnce = false;
    bool FirstRun = false;
    // The read-me a first run opens (the program sets the shipped ShippedReadme()); empty: none.
    QString ReadmeFile;
    bool StartupDone = false;
    // While the commands are bound in bulk at start-up, a binding does not refresh the state of
    // the menus and toolbars (each refresh applies the whole table, and there are hundreds of
    // bindings): the bulk ends with one refresh.
    std::vector<std::function<void()>> PendingDialogs;
    int BindingBatch = 0;
    bool BindingRefreshDue = false;
    void endBindingBatch();
    std::unique_ptr<TMainPlacement> MainPlacement;
    // The settings the start-up writes (keys it makes sure of, lists it opens) reach the store in
    // one write after the first paint rather than before it: a synced rewrite of the store would
    // otherwise hold the window back. Written at the first paint, at a minimized start's
    // activation, at the close, or a second after the show, whichever comes first.
    std::unique_ptr<TRegIniStore::TBatch> StartSettings;
    void writeStartSettings();
    // The second after the show (single-shot; a test may make it due at once).
    QTimer StartSettingsTimer;
    // The context of the window's deferred calls (Later): it goes first when the window goes, and
    // with it every call still pending, so that none reaches a window being destroyed, even when
    // an event loop runs meanwhile (a running search is joined, the document windows close).
    std::unique_ptr<QObject> DeferredCalls = std::make_unique<QObject>();
    // Runs call on this thread after ms, unless the window has begun to go by then.
    template<class F>
    void Later(int ms, F &&call)
    {
        if (DeferredCalls)
            QTimer::singleShot(ms, DeferredCalls.get(), std::forward<F>(call));
    }
    QStringList CommandLine;
    // Kept where they change, never read per keystroke: the clipboard holds text (from
    // QClipboard::dataChanged), the thesaurus files exist (at start-up and RefreshDictionaryState),
    // the mail layer is available (when the File menu opens).
    bool ClipboardHasText = false;
    bool ThesaurusAvailable = false;
    bool MailAvailable = false;
    void RefreshDictionaryState();
    QString Hint; // the application's current hint

    // Life.
    void FormCreate();
    void FormShow();
    void Startup();
    void FormActivate();
    void FormPaint();
    void FirstPaint();
    // Dialogs the first window does not show (find, replace, the multi-file search, page setup)
    // are made after its first paint when DeferDialogs is set, as the program's start sets it:
    // the window shows without waiting for them. Otherwise, and for a command that comes first,
    // they are made at once.
    bool DeferDialogs = false;
    void MakeDialog(std::function<void()> make);
    void MakePendingDialogs();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void AppOnMinimize();
    void AppOnRestore();
    void AppOnHint();
    void UpdateButtons();

    // ---- Edit, Text, Search, View and Window commands and the status panels
    // (zoreditm_commands.cpp). Items whose commands are not bound stay disabled.
    bool ToolbarBuilderMode = false;
    TTileMode TileMode = TTileMode::Horizontal;
    std::shared_ptr<TTextFileEditor> WorkEditor; // hidden scratch editor for clipboard texts
    std::shared_ptr<TWindowListMenu> WindowList;
    void InstallCommands();
    // Makes the status bar with its panels, once (see TStatusBarTime).
    void BuildStatusBar();
    TMDIChild *ActiveChild() const;
    void UpdateStatusBar();
    void RefreshWindowList();
    void Panel2DblClick();
    void Panel3DblClick();
    void Panel7DblClick();
    void UndoClick();
    void RedoClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void Delete1Click();
    void Deleteline1Click();
    void DeleteToEOL1Click();
    void DeletetoBOL1Click();
    void InsertLineAfter1Click();
    void InsertLineBefore1Click();
    void RepeatLine1Click();
    void SelectAll1Click();
    void CutAppend1Click();
    void CopyAppend1Click();
    void CopyToNewWindow1Click();
    void PasteToNewWindow1Click();
    void Clearallmarkers1Click();
    void Gotoline1Click();
    void TabTypeClick();
    void TabSize1Click();
    void Wordwrap1Click();
    void WraptoWindow1Click();
    void WrapatColumn1Click();
    void AutoIndent1Click();
    void Font1Click();
    void Split1Click();
    void Autoscroll1Click();
    void Syncscroll1Click();
    void Cascade1Click();
    void Tile1Click();
    void TileVertical1Click();
    void ArrangeIcons1Click();
    void MinimizeAll1Click();

    // ---- Find and replace, markers, statistics, date and time (findcmds.cpp).
    void Find1Click();
    void Replace1Click();
    void FindNext1Click();
    void SetMarker1Click();
    void GoToMarker1Click();
    void Clearmarker1Click();
    bool HasMarkers() const; // a marker of the active pane is set
    void CurrentFileStatistics1Click();
    void InsertDateTime1Click();

    // Command-line file: created empty when missing (one missing folder level is created; a
    // deeper missing folder is reported) and opened.
    void OpenCommandLineFile(const QString &fileName);

    // Files dragged from the desktop: accepted while files can be opened; opened in order.
    void FormDragOver(QDragEnterEvent *event);
    void FormDragDrop(QDropEvent *event);
    void FilesDropped(const QStringList &fileNames);
    // A later start's hand-over: come to the front, and open fileName as a first start opens its
    // command-line file (a missing one is made, or the user told why it cannot be).
    void BringForward();
    void HandOver(const QString &fileName);

    // Opens a file through the documents' opener; false when it did not open or no opener is installed.
    bool LoadAFile(const QString &fileName);
    void MRUFileList1MRUItemClick(QObject *sender, const QString &fileName);

    // Names of the documents to reopen at the next start: from the bottom of the stacking order
    // to the top, untitled windows and ".trd" views left out.
    QStringList OpenDocumentNames() const;

    // Handlers by the names the menu table gives; an item whose handler is not registered is
    // disabled and stays so.
    void BindHandler(const QString &handlerName, std::function<void()> handler);
    bool HasHandler(const QString &handlerName) const { return Handlers.contains(handlerName); }
    void RunHandler(const QString &handlerName);

    void Exit1Click();

    // Makes the document manager and binds the document commands and hooks to it.
    void InstallDocuments();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    TMDIChild *commandTarget() const;
    QList<QMdiSubWindow *> arrangedWindows(bool minimized) const;
    void tile();
    void buildIndicators();
    void installPanelClicks();
    void bindAction(const QString &handlerName, QAction *action);
    void clearHintOnHide(QMenu *menu);
    void applyMenuState(const QString &menuName);
    // Applies every menu's rules; skipped while the document state is the one applied last.
    void refreshMenuState(bool force);
    TMenuDocState docState() const;
    void disableUnbound();
    void playSound(int number);
    void guarded(const std::function<void()> &step);
    void deleteTempFiles();
    // The window's frame inside the available screen area: MainPlacement's place, or centred on
    // a first start; again once the window system's decoration is known.
    void placeFromSettings();
    // The smallest client size the window is usable at; a stored one below it is not used.
    QSize leastUsableSize() const;
    void keepFrameOnScreen();

    std::optional<TMenuDocState> AppliedDocState;
    // Brings the menus up to date before each key's shortcut is looked up (see the constructor).
    QPointer<QObject> ShortcutStateFilter;
    // The documents to reopen next time, taken before the first one is asked to close.
    std::optional<QStringList> ClosingFiles;
    QHash<QString, std::function<void()>> Handlers;
    QMultiHash<QString, QPointer<QAction>> ActionsByHandler;
    bool FirstPaintQueued = false;
    bool WasMinimized = false;
    bool FramePlacementPending = false; // placed before the window system's decoration was known
    int FrameChecks = 0;
};

// The main window while it exists.
extern TMainForm *MainForm;

// The close-time deletion of temporary views: every "*.trd" file in folder.
void DeleteTempViewFiles(const QString &folder);

// The configuration's toolbar layout file "ZorBar.dat" marks a configuration that has run before.
// When it is missing it is created empty and the run is the first (README.TXT opens then).
bool TakeFirstRun(const QString &configDir);
// The read-me shipped with the program: "README.TXT" in the share folder beside the help pages.
QString ShippedReadme();

// Creates the command line's file empty when it is missing. One missing folder level is created;
// failures are reported with a warning owned by owner and return false.
bool CreateCommandLineFile(const QString &fileName, QWidget *owner);
