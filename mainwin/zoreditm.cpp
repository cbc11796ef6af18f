#include "mainwin/zoreditm.h"

#include "components/MRUList.h"
#include "components/placement.h"
#include "platform/windowframe.h"
#include "components/zorres.h"
#include "config/kconfig.h"
#include "config/settings.h"
#include "engine/editcontroller.h"
#include "config/cmdline.h"
#include "components/docfiles.h"
#include "mainwin/documents.h"
#include "mainwin/mainmenubar.h"
#include "mainwin/menuescape.h"
#include "mainwin/searchcmds.h"
#include "mainwin/tbcommands.h"
#include "mainwin/toolbarcmds.h"
#include "mainwin/toolwindows.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/spell.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <utility>

TMainForm *MainForm = nullptr;

namespace {

// Keys typed ahead, whichever widget has them: calls back before a key's shortcut is looked up,
// and makes a button's mnemonic (Alt+letter) click the button at once. Qt animates that click and
// makes it 100 ms later, after the keys typed behind the mnemonic: Alt+L, Return in a dialog
// closed it before its box was ticked.
class TShortcutLookupFilter : public QObject
{
public:
    TShortcutLookupFilter(QObject *parent, std::function<void()> beforeLookup)
        : QObject(parent), BeforeLookup(std::move(beforeLookup))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            BeforeLookup();
        if (event->type() == QEvent::Shortcut) {
            auto *button = qobject_cast<QAbstractButton *>(watched);
            const auto *shortcut = static_cast<QShortcutEvent *>(event);
            if (button && !shortcut->isAmbiguous() && shortcut->key() == button->shortcut() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> BeforeLookup;
};

} // namespace

const QString TMainForm::Caption = QStringLiteral("Zorvek Edit\u00b3\u00b2 1.9.10");

// ---- Placement --------------------------------------------------------------------------------

TMainPlacement TMainPlacement::FromSettings()
{
    TMainPlacement p;
    // As stored, whatever numbers they are: the placement judges them before any arithmetic.
    p.Left = LastX;
    p.Top = LastY;
    p.Right = LastCX;
    p.Bottom = LastCY;
    p.Maximized = StartMaximized;
    p.Minimized = StartMinimized;
    p.Stored = !ConfigName.isEmpty()
               && TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName)).ValueExists({}, QStringLiteral("LastX"));
    return p;
}

void TMainPlacement::ToSettings() const
{
    LastX = Left;
    LastY = Top;
    LastCX = Right;
    LastCY = Bottom;
    StartMaximized = Maximized;
    StartMinimized = Minimized;
}

// ---- Shared routines --------------------------------------------------------------------------

void DeleteTempViewFiles(const QString &folder)
{
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.trd")}, QDir::Files | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}

bool CreateCommandLineFile(const QString &fileName, QWidget *owner)
{
    const QFileInfo info(fileName);
    if (info.exists())
        return true;
    const QString title = QStringLiteral("Error creating ") + fileName;
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // Only the last level is made: a name whose deeper folders are missing is most likely
        // mistyped, and a tree of folders should not appear for it.
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QFileInfo(parent).isDir() || !QDir().mkdir(folder)) {
            Prompts().messageBox(title,
                                 QStringLiteral("Unable to create directory ")
                                     + QDir::toNativeSeparators(folder) + QStringLiteral("!"),
                                 mtWarning, mbOK, mbNone, owner);
            return false;
        }
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Prompts().messageBox(title, QStringLiteral("Unable to create file ") + fileName + QStringLiteral("!"),
                             mtWarning, mbOK, mbNone, owner);
        return false;
    }
    return true;
}

QString ShippedReadme()
{
    return QDir(Paths::ShareDir()).filePath(QStringLiteral("README.TXT"));
}

bool TakeFirstRun(const QString &configDir)
{
    if (configDir.isEmpty())
        return false;
    const QString layout = QDir(configDir).filePath(QStringLiteral("ZorBar.dat"));
    if (QFileInfo::exists(layout))
        return false;
    QFile file(layout);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
    return true;
}

// ---- Creation ---------------------------------------------------------------------------------

namespace {

// The latest the start-up's settings wait for the first paint.
constexpr int StartSettingsLatestMs = 1000;

} // namespace

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent, TStatusBarTime statusBar)
    : QMainWindow(parent), CommandLine(arguments)
{
    MainForm = this;
    StartSettingsTimer.setSingleShot(true);
    StartSettingsTimer.setInterval(StartSettingsLatestMs);
    connect(&StartSettingsTimer, &QTimer::timeout, this, [this] { writeStartSettings(); });
    FormCreate();
    if (statusBar == TStatusBarTime::WithWindow)
        BuildStatusBar();
}

TMainForm::~TMainForm()
{
    // Nothing of this window runs from here on: an event loop may yet run during its destruction
    // (the running search is joined while its thread waits on a call here), and a timer or call of
    // this window's delivered there would find it half destroyed.
    StartSettingsTimer.stop();
    DeferredCalls.reset();
    writeStartSettings();
    delete ShortcutStateFilter;
    FormDestroy();
    // Joined while the window is whole, before its windows go: the busy logo's destructor would
    // do it only after this window's own part is gone.
    TSearchIndicator::StopAndJoin();
    // Document windows go before the controller and the recent-files list they report to; the
    // manager goes first, so that windows destroyed now no longer report to it.
    Documents.reset();
    qDeleteAll(MDIArea->subWindowList());
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    AnimShownOnce = false;
    Hooks.PlaySystemSound = [](int event) { TConfigBox::PlaySystemSound(event); };
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Caption);
    // The program's own icon, which the document windows inherit and the task list shows.
    const QIcon icon = ProgramIcon();
    if (!icon.isNull()) {
        setWindowIcon(icon);
        if (QGuiApplication::windowIcon().isNull())
            QGuiApplication::setWindowIcon(icon);
    }

    MDIArea = new QMdiArea(this);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    MDIArea->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(MDIArea);
    MDIArea->viewport()->installEventFilter(this);

    MainController = CreateMainController();

    MRUFileList1 = std::make_unique<TMRUFileList>();
    MRUFileList1->RemoveOnClick = false;
    MRUFileList1->setUseSubmenu(true);
    MRUFileList1->setSubmenuName(QStringLiteral("&Reopen"));
    MRUFileList1->setMaximum(5);
    // Saving starts with the start-up, which puts the configuration's name into the key: a
    // window closed before it never writes a list of no configuration.
    MRUFileList1->AutoSave = false;
    MRUFileList1->OnMRUItemClick = [this](QObject *sender, const QString &name) {
        MRUFileList1MRUItemClick(sender, name);
    };
    ConfigHooks.MRUMaxFiles = [this] { return int(MRUFileList1->Maximum()); };

    buildMenus();
    buildIndicators();

    connect(MDIArea, &QMdiArea::subWindowActivated, this, [this] { UpdateButtons(); });
    connect(MDIArea, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (MainPopupMenu1)
            MainPopupMenu1->popup(MDIArea->mapToGlobal(pos));
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { UpdateButtons(); });
    // Keys typed ahead reach the program together and are handled one after another, with no
    // queued call between them: an edit's status report (and the menu state that follows it)
    // would come after the next key's shortcut had been looked up, and Ctrl+S right after the
    // first letters of a new document would find Save still disabled and do nothing. A disabled
    // action's shortcut does not fire, so each shortcut is looked up against the state the keys
    // before it left. A button's mnemonic clicks at once for the same reason.
    ShortcutStateFilter = new TShortcutLookupFilter(this, [this] { guarded([this] { refreshMenuState(false); }); });
    qApp->installEventFilter(ShortcutStateFilter);
    // Reading the clipboard can wait on its owner: it is read when it changes, never per keystroke.
    if (QClipboard *clip = QGuiApplication::clipboard()) {
        ClipboardHasText = !clip->text().isEmpty();
        connect(clip, &QClipboard::dataChanged, this, [this, clip] {
            ClipboardHasText = !clip->text().isEmpty();
            AppliedDocState.reset();
        });
    }

    WrapColumnDefault = 80;
    FontChanged = false;
    setAcceptDrops(true);
    NonameNumbers.reset();
    resize(640, 480);
    UpdateButtons();
}

void TMainForm::buildMenus()
{
    auto *bar = new TMainMenuBar(this);
    setMenuBar(bar);
    MainMenu1 = bar;
    const TMenuBinder bind = [this](const QString &handler, QAction *action) {
        bindAction(handler, action);
    };
    Menus.buildMainMenu(MainMenu1, this, bind);
    // The menu bar's hints (its titles', its menus' items') pass here on their way to the window.
    MainMenu1->installEventFilter(this);
    new TMenuEscape(MainMenu1);
    // F10 hands the keys to the menu bar as Alt alone does, and takes them back.
    auto *menuBarKey = new QAction(this);
    menuBarKey->setObjectName(QStringLiteral("MenuBarKey"));
    menuBarKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuBarKey);
    connect(menuBarKey, &QAction::triggered, bar, &TMainMenuBar::ToggleKeyboardState);
    // Ctrl+F4 closes the active document window as File > Close does, the save question included:
    // the key every multi-document window closes its document with.
    if (QAction *close = Menus.action(QStringLiteral("Close1")))
        close->setShortcuts({close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    MDIPopupMenu1 = Menus.buildPopup(QStringLiteral("MDIPopupMenu1"), this, bind);
    MainPopupMenu1 = Menus.buildPopup(QStringLiteral("MainPopupMenu1"), this, bind);
    clearHintOnHide(MDIPopupMenu1);
    clearHintOnHide(MainPopupMenu1);

    // The open handlers of the menus refresh their items.
    for (const QString &menuName : menuStateMenus()) {
        const TMenuEntry *e = findMenuEntry(menuName);
        if (e && e->handler[0] != '\0')
            Handlers.insert(e->handlerText(), [this, menuName] { applyMenuState(menuName); });
    }
    Handlers.insert(QStringLiteral("Exit1Click"), [this] { Exit1Click(); });
}

void TMainForm::bindAction(const QString &handlerName, QAction *action)
{
    ActionsByHandler.insert(handlerName, action);
    if (QMenu *menu = action->menu()) {
        connect(menu, &QMenu::aboutToShow, this, [this, handlerName] { RunHandler(handlerName); });
        clearHintOnHide(menu);
        return;
    }
    connect(action, &QAction::triggered, this, [this, handlerName] { RunHandler(handlerName); });
}

void TMainForm::BuildStatusBar()
{
    if (Panel1)
        return;
    Panel1 = new QStatusBar(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setSizeGripEnabled(false);
    Panel1->setFixedHeight(25);
    QLabel **panels[] = {&Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7};
    int n = 2;
    for (QLabel **p : panels) {
        *p = new QLabel(Panel1);
        (*p)->setObjectName(QStringLiteral("Panel%1").arg(n++));
        (*p)->setFrameShape(QFrame::Panel);
        (*p)->setFrameShadow(QFrame::Sunken);
        (*p)->setAlignment(Qt::AlignCenter);
        // Six equal panels share the bar; their texts never widen the window.
        (*p)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Panel1->addWidget(*p, 1);
    }
    setStatusBar(Panel1);
    installPanelClicks();
    UpdateStatusBar();
}

void TMainForm::buildIndicators()
{
    Panel8 = new QLabel(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFixedSize(38, 38);
    Panel8->hide();
    Panel9 = new QLabel(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFixedSize(38, 38);
    Panel9->hide();
}

// ---- Handlers by name -------------------------------------------------------------------------

namespace {

// A menu's hint can come after the last menu has closed: Escape on a menu of the bar gives the
// bar its title back highlighted, and the title sends its hint then. Once the events of the
// closing are done, a hint with no menu open goes and the panels show again.
void panelsBackWithoutMenu(TMainForm &form)
{
    form.Later(0, [f = &form] {
        if (f->Hint.isEmpty() || qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            return;
        f->Hint.clear();
        f->AppOnHint();
        f->UpdateStatusBar();
    });
}

} // namespace

void TMainForm::clearHintOnHide(QMenu *menu)
{
    // A menu closed without a choice (Escape, a click elsewhere) sends no empty hint: the item's
    // hint would stay, and the six panels stay hidden behind it.
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToHide, this, [this] {
        Hint.clear();
        AppOnHint();
        UpdateStatusBar();
        panelsBackWithoutMenu(*this);
    });
}

void TMainForm::BindHandler(const QString &handlerName, std::function<void()> handler)
{
    Handlers.insert(handlerName, std::move(handler));
    AppliedDocState.reset();
    // Its items start as the table says; the state rules then decide what they know about.
    for (auto it = ActionsByHandler.constFind(handlerName);
         it != ActionsByHandler.cend() && it.key() == handlerName; ++it) {
        QAction *a = it.value();
        const TMenuEntry *e = a ? findMenuEntry(a->objectName()) : nullptr;
        if (e && !a->menu())
            a->setEnabled(!e->has(mfDisabled));
    }
    if (BindingBatch > 0) {
        BindingRefreshDue = true;
        return;
    }
    UpdateButtons();
}

void TMainForm::endBindingBatch()
{
    if (--BindingBatch == 0 && BindingRefreshDue) {
        BindingRefreshDue = false;
        UpdateButtons();
    }
}

void TMainForm::RunHandler(const QString &handlerName)
{
    MakePendingDialogs(); // a command before the first paint finds its dialog
    const auto it = Handlers.constFind(handlerName);
    if (it == Handlers.constEnd() || !*it)
        return;
    // The one builder-mode guard of every command, menus, toolbars and tool windows alike.
    if (ToolbarBuilderMode && !RunsWhileBuilderOpen(handlerName))
        return;
    const std::function<void()> handler = *it;
    // A command may set items itself (a check mark Qt toggled): the next refresh applies in full.
    AppliedDocState.reset();
    const QPointer<TMainForm> self(this);
    guarded(handler);
    if (!self)
        return;
    AppliedDocState.reset();
    // A command may change what the panels show (a save clears "Modified") without moving the
    // caret: they show the active document as the command left it.
    UpdateStatusBar();
}

void TMainForm::guarded(const std::function<void()> &step)
{
    RunGuarded(step, this);
}

void TMainForm::disableUnbound()
{
    for (auto it = ActionsByHandler.cbegin(); it != ActionsByHandler.cend(); ++it) {
        QAction *a = it.value();
        if (a && !a->menu() && !Handlers.contains(it.key()))
            a->setEnabled(false);
    }
}

TMenuDocState TMainForm::docState() const
{
    TMenuDocState s;
    s.any = !MDIArea->subWindowList().isEmpty();
    s.tabType = TabType;
    s.wordWrap = WordWrap;
    s.autoIndent = AutoIndentDefault;
    s.clip = ClipboardHasText;
    s.vrnFoldersUsable = VRNFoldersUsable;
    s.thesaurusFile = ThesaurusAvailable;
    s.mapi = MailAvailable;
    if (Hooks.FillDocState)
        Hooks.FillDocState(s);
    return s;
}

void TMainForm::RefreshDictionaryState()
{
    ThesaurusAvailable = TThesaurus::Available();
    AppliedDocState.reset();
}

void TMainForm::applyMenuState(const QString &menuName)
{
    if (menuName == QLatin1String("File1"))
        MailAvailable = Hooks.MailLayerAvailable && Hooks.MailLayerAvailable();
    Menus.apply(menuStateFor(menuName, docState()));
    disableUnbound();
    AppliedDocState.reset();
}

void TMainForm::refreshMenuState(bool force)
{
    TMenuDocState s = docState();
    if (!force && AppliedDocState && *AppliedDocState == s)
        return;
    Menus.apply(menuState(s));
    disableUnbound();
    AppliedDocState = std::move(s);
}

void TMainForm::UpdateButtons()
{
    refreshMenuState(false);
    if (MRUFileList1)
        MRUFileList1->setItemsEnabled(bool(Hooks.LoadAFile));
    UpdateStatusBar();
    if (TMainToolbars *toolbars = MainToolbars(*this))
        toolbars->UpdateButtons(docState());
    if (TToolWindows *tools = ToolWindowsOf(*this))
        tools->Listeners.ButtonsUpdated();
}

void TMainForm::Exit1Click()
{
    close();
}

// ---- First show and start-up ------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::FormShow()
{
    if (SkipNextShow) {
        SkipNextShow = false;
        return;
    }
    // Qt shows a window again after hide() or a restore; the start-up belongs to the first show.
    if (StartupDone)
        return;
    StartSettings = std::make_unique<TRegIniStore::TBatch>();
    StartSettingsTimer.start();
    Startup();
    DefaultTabSize = TabSize;
    SyncScroll = false;

    placeFromSettings();
    FramePlacementPending = true;
    if (MainPlacement && MainPlacement->Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    if (Hooks.LoadToolbars)
        Hooks.LoadToolbars();
    else
        FirstRun = TakeFirstRun(ConfigDir) || FirstRun;
    FormResize();
    FirstPaintPending = true;
}

namespace {

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

} // namespace

// Run at the first show, when the window system's decoration is not known yet, and again once it
// is, so that the frame round the stored client rectangle lies inside the screen.
void TMainForm::placeFromSettings()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QMargins m = FrameMarginsOf(*this);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    // A stored place the window could not be used at (no size, edges beyond any screen, too small
    // for its menu) counts as none: the window opens as at its first start.
    std::optional<QRect> client;
    if (MainPlacement && MainPlacement->Stored)
        client = UsableStoredEdges(MainPlacement->Left, MainPlacement->Top, MainPlacement->Right,
                                   MainPlacement->Bottom, leastUsableSize());
    std::optional<QRect> stored;
    if (client)
        stored = client->marginsAdded(m);
    const QSize clientSize = client ? client->size() : TMainPlacement::DefaultSize;
    const QRect frame = PlaceFrame(stored ? &*stored : nullptr, availableAreas(), clientSize + extra);
    setGeometry(frame.marginsRemoved(m));
}

QSize TMainForm::leastUsableSize() const
{
    // Its bars as the layout needs them (the menu bar, the toolbars, the status bar), with every
    // menu title on the bar's one row rather than folded away behind its extension button, and
    // room in the workspace for a document window's caption and a few of its lines.
    static constexpr int WorkspaceRoom = 100;
    const QSize bars = minimumSizeHint();
    const QSize least(std::max(bars.width(), menuBar()->sizeHint().width()), bars.height() + WorkspaceRoom);
    return least.boundedTo(TMainPlacement::DefaultSize);
}

void TMainForm::keepFrameOnScreen()
{
    // The decoration arrives with the window system's reparenting, which may come after the first
    // paint: until then the frame would stand higher and further left by the decoration's size.
    if (!FramePlacementPending)
        return;
    if (FrameMarginsOf(*this).isNull()) {
        // Told a little after the map, or never by a window manager that draws no frame.
        if (++FrameChecks < 40)
            Later(50, [this] { keepFrameOnScreen(); });
        else
            FramePlacementPending = false;
        return;
    }
    FramePlacementPending = false;
    placeFromSettings();
}

void TMainForm::Startup()
{
    StartupDone = true;
    TempFileCount = 0;
    if (Hooks.VRNFoldersCheck)
        VRNFoldersUsable = Hooks.VRNFoldersCheck();

    MRUFileList1->AutoSaveName += ConfigName;
    MRUFileList1->AutoSave = true;
    guarded([this] { MRUFileList1->LoadFromRegistry(); });

    if (Hooks.CreateSpeller)
        Hooks.CreateSpeller();

    guarded([] { TConfigBox::LoadConfig(); });
    RefreshDictionaryState();
    MainPlacement = std::make_unique<TMainPlacement>(TMainPlacement::FromSettings());

    MRUFileList1->setFileMenu(UseMRUList ? Menus.action(QStringLiteral("Save1")) : nullptr);
    MRUFileList1->setMaximum(std::uint8_t(std::clamp(FilesToTrack, 0, 255)));
    UpdateButtons();

    playSound(100);

    if (MainPlacement->Maximized)
        WindowStateToUse = TShowState::Maximized;
    if (MainPlacement->Minimized)
        WindowStateToUse = TShowState::Minimized;
}

void TMainForm::writeStartSettings()
{
    // A failure is told here, once, as the batch tells it.
    StartSettings.reset();
}

void TMainForm::FormActivate()
{
    if (WindowStateToUse != TShowState::Minimized)
        return;
    writeStartSettings();
    StartedMinimized = true;
    WindowStateToUse = TShowState::Normal;
    if (Hooks.CreateToolWindows)
        Hooks.CreateToolWindows();
    UpdateButtons();
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

// ---- First paint ------------------------------------------------------------------------------

bool TMainForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        Hint = static_cast<QStatusTipEvent *>(event)->tip();
        AppOnHint();
        return true;
    case QEvent::Paint:
        if (FirstPaintPending && !FirstPaintQueued) {
            // Files open and boxes show after the paint, never inside it.
            FirstPaintQueued = true;
            Later(0, [this] { FormPaint(); });
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MainMenu1) {
        if (event->type() == QEvent::StatusTip && !static_cast<QStatusTipEvent *>(event)->tip().isEmpty())
            panelsBackWithoutMenu(*this);
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Paint && FirstPaintPending && !FirstPaintQueued) {
        FirstPaintQueued = true;
        Later(0, [this] { FormPaint(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormPaint()
{
    FirstPaintQueued = false;
    if (FirstPaintPending) {
        FirstPaintPending = false;
        // Next, even while a box the first paint opens is up.
        Later(0, [this] { writeStartSettings(); });
        keepFrameOnScreen();
        FirstPaint();
    }
    UpdateButtons();
}

void TMainForm::MakeDialog(std::function<void()> make)
{
    if (DeferDialogs)
        PendingDialogs.push_back(std::move(make));
    else
        make();
}

void TMainForm::MakePendingDialogs()
{
    // Taken out first: a dialog made here may run the event loop, and a command then may ask again.
    const std::vector<std::function<void()>> pending = std::exchange(PendingDialogs, {});
    for (const std::function<void()> &make : pending)
        guarded(make);
}

void TMainForm::FirstPaint()
{
    MakePendingDialogs();
    if (Hooks.CreateToolWindows)
        Hooks.CreateToolWindows();

    if (FirstRun && Hooks.OpenReadme && !ReadmeFile.isEmpty() && QFileInfo::exists(ReadmeFile))
        guarded([&] { Hooks.OpenReadme(ReadmeFile); });

    const TCommandLine cmd = ParseCommandLine(CommandLine);
    if (cmd.LoadSystemFiles && Hooks.LoadSystemFiles)
        guarded(Hooks.LoadSystemFiles);
    if (!cmd.FileName.isEmpty())
        guarded([&] { OpenCommandLineFile(cmd.FileName); });

    if (ReloadLastOpenFiles && Hooks.LoadAFile) {
        QStringList notFound;
        for (const QString &name : std::as_const(Lastfiles)) {
            bool opened = false;
            guarded([&] { opened = LoadAFile(name); });
            if (!opened)
                notFound << name;
        }
        if (!notFound.isEmpty() && Hooks.ShowFilesNotFound)
            guarded([&] { Hooks.ShowFilesNotFound(notFound); });
    }
    Lastfiles.clear();

    if (Hooks.ShowToolWindowsAgain)
        Hooks.ShowToolWindowsAgain();
}

void TMainForm::OpenCommandLineFile(const QString &fileName)
{
    if (!Hooks.LoadAFile)
        return;
    const QString name = QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
    if (QFileInfo(name).isDir()) {
        // A folder is no file to edit; saying so beats opening nothing without a word.
        Prompts().messageBox(QStringLiteral("Error"),
                             QDir::toNativeSeparators(name) + QStringLiteral(" is a folder, not a file!"), mtWarning,
                             mbOK, mbNone, this);
        return;
    }
    if (!CreateCommandLineFile(name, this))
        return;
    LoadAFile(name);
}

bool TMainForm::LoadAFile(const QString &fileName)
{
    return Hooks.LoadAFile && Hooks.LoadAFile(fileName);
}

void TMainForm::MRUFileList1MRUItemClick(QObject *, const QString &fileName)
{
    if (!Hooks.LoadAFile)
        return;
    if (!LoadAFile(fileName) && Hooks.ShowFilesNotFound)
        Hooks.ShowFilesNotFound({fileName});
}

// ---- Resize, hints, minimize and restore ------------------------------------------------------

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    if (!Panel1)
        return;
    const int left = width() - 38;
    const int top = Panel1->geometry().top() - 38;
    Panel8->move(left, top);
    Panel9->move(left, top);
}

void TMainForm::AppOnHint()
{
    if (!Hint.isEmpty())
        Panel1->showMessage(Hint); // hides the six panels while it shows
    else
        Panel1->clearMessage();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        if (minimized && !WasMinimized) {
            WasMinimized = true;
            AppOnMinimize();
        } else if (!minimized && WasMinimized) {
            WasMinimized = false;
            AppOnRestore();
        }
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TMainForm::AppOnMinimize()
{
    playSound(270);
    if (Hooks.MinimizeToolWindows)
        Hooks.MinimizeToolWindows();
    if (Hooks.MinimizeToolbars)
        Hooks.MinimizeToolbars(StartedMinimized);
    StartedMinimized = false;
    SkipNextShow = true;
    const bool animate = DoBark == 2 || (DoBark == 1 && !AnimShownOnce);
    if (animate && Hooks.MinimizeAnimation) {
        AnimShownOnce = true;
        Hooks.MinimizeAnimation();
    }
}

void TMainForm::AppOnRestore()
{
    if (Hooks.RestoreToolWindows)
        Hooks.RestoreToolWindows();
    if (Hooks.RestoreToolbars)
        Hooks.RestoreToolbars();
}

void TMainForm::playSound(int number)
{
    if (Hooks.PlaySystemSound)
        Hooks.PlaySystemSound(number);
}

// ---- Close ------------------------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    ClosingFiles.reset();
    // A running search refuses before any document is asked, so a refusal closes nothing.
    if (Hooks.SearchRefusesClose && Hooks.SearchRefusesClose())
        return false;
    // Closing a document takes it out of the frame at once: the names to reopen are taken first.
    QStringList names = OpenDocumentNames();
    if (Hooks.DocumentsCloseQuery && !Hooks.DocumentsCloseQuery())
        return false;
    ClosingFiles = std::move(names);
    if (Hooks.FreeSpeller)
        Hooks.FreeSpeller();
    return true;
}

QStringList TMainForm::OpenDocumentNames() const
{
    QStringList names;
    // Bottom of the stacking order first, so the active document reopens last, on top.
    for (QMdiSubWindow *sub : MDIArea->subWindowList(QMdiArea::StackingOrder)) {
        QString name = sub->windowFilePath();
        QString title = sub->windowTitle();
        if (QWidget *w = sub->widget()) {
            if (name.isEmpty())
                name = w->windowFilePath();
            if (title.isEmpty())
                title = w->windowTitle();
        }
        if (name.isEmpty() || title.startsWith(QLatin1String("noname"))
            || QFileInfo(name).suffix() == QLatin1String("trd"))
            continue;
        names << name;
    }
    return names;
}

void TMainForm::FormClose()
{
    // A window that was never started holds no settings of its own: saving them would overwrite
    // the configuration with defaults.
    if (!StartupDone)
        return;
    writeStartSettings();
    QStringList lastFiles;
    // The tool windows, toolbars and settings are one save for the user: written together, and a
    // store that cannot be written is told once, not by each part.
    TRegIniStore::TBatch settingsSave;

    if (Hooks.CloseToolWindows)
        guarded(Hooks.CloseToolWindows);
    if (Hooks.SaveToolbars)
        guarded(Hooks.SaveToolbars);

    if (!MainPlacement)
        MainPlacement = std::make_unique<TMainPlacement>(TMainPlacement::FromSettings());
    const bool minimized = isMinimized();
    // The rectangle the window has when neither maximized nor minimized, so that a move made
    // before a minimize or maximize is not lost.
    const QRect r = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? normalGeometry() : geometry();
    if (r.isValid()) {
        MainPlacement->Left = r.left();
        MainPlacement->Top = r.top();
        MainPlacement->Right = r.left() + r.width();
        MainPlacement->Bottom = r.top() + r.height();
    }
    MainPlacement->Minimized = minimized;
    MainPlacement->Maximized = !minimized && isMaximized();

    lastFiles = ClosingFiles ? *ClosingFiles : OpenDocumentNames();
    ClosingFiles.reset();
    Lastfiles = lastFiles;

    MainPlacement->ToSettings();
    guarded([] { TConfigBox::SaveConfig(); });
    guarded([&] { settingsSave.Commit(); });
    playSound(110);

    MainPlacement.reset();
    DeleteTempViewFiles(ConfigDir);
}

void TMainForm::FormDestroy()
{
    // Signals of the application and of the children must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(MDIArea, nullptr, this, nullptr);
    MDIArea->viewport()->removeEventFilter(this);
    setAcceptDrops(false);
    ConfigHooks.MRUMaxFiles = {};
    MRUFileList1.reset(); // saves itself
}

// ---- Dropped files and the hand-over -----------------------------------------------------------

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    FormDragOver(event);
}

void TMainForm::dropEvent(QDropEvent *event)
{
    FormDragDrop(event);
}

void TMainForm::FormDragOver(QDragEnterEvent *event)
{
    const QString list = event->source() ? event->source()->objectName() : QString();
    if (Hooks.ListDragged && !list.isEmpty() && Hooks.ListDragged(list, false))
        event->acceptProposedAction();
    else if (Hooks.LoadAFile && !DroppedFileNames(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::FormDragDrop(QDropEvent *event)
{
    const QString list = event->source() ? event->source()->objectName() : QString();
    if (Hooks.ListDragged && !list.isEmpty() && Hooks.ListDragged(list, false)) {
        event->acceptProposedAction();
        Later(0, [this, list] {
            if (Hooks.ListDragged)
                Hooks.ListDragged(list, true);
        });
        return;
    }
    const QStringList names = DroppedFileNames(event->mimeData());
    if (names.isEmpty() || !Hooks.LoadAFile) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opening may ask questions; the drag source must not wait for them.
    Later(0, [this, names] { FilesDropped(names); });
}

void TMainForm::FilesDropped(const QStringList &fileNames)
{
    for (const QString &name : fileNames)
        guarded([&] { LoadAFile(name); });
    BringForward();
}

void TMainForm::BringForward()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainForm::HandOver(const QString &fileName)
{
    BringForward();
    if (fileName.isEmpty())
        return;
    // A folder, a pipe or a device goes on too, to be refused with a word (as File > Open does)
    // rather than dropped unseen.
    if (QFileInfo::exists(fileName)) {
        guarded([&] { LoadAFile(fileName); });
        return;
    }
    // A name that does not exist is what a first start does with it: the file is made and opened,
    // or the user is told why it cannot be.
    guarded([&] {
        if (CreateCommandLineFile(fileName, this))
            LoadAFile(fileName);
    });
}
