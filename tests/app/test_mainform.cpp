/*
 * Drives the main window through its lifetime: construction, menus and status panels, the first
 * paint with command-line arguments, creating a named missing file, shutdown, and a second start
 * that reads back what the first one saved. Each form is built by makeForm with hooks that append
 * to one shared log instead of showing tools, playing sounds or loading files, so a test can
 * compare the exact order of steps. Settings go through a store on the config key, so values a
 * test writes there before makeForm are read at startup. The prompts object answers with queued
 * buttons and records what was asked.
 */
#include "testhome.h"

#include "common/unprivileged.h"

#include "components/MRUList.h"
#include "config/settings.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A run of the main window in temporary folders: every hook records what it was asked to do,
// in one sequence, so that the order of the steps shows.
class MainFormTest : public HomeTestOf<>
{
protected:
    QStringList log;
    QStringList missingOnPurpose; // names LoadAFile fails for

    void SetUp() override
    {
        // Clearing the config hooks before and after each test keeps one test's replacements from
        // reaching the next.
        ConfigHooks = {};
        // Reopening of last files is switched on here so that the first-paint tests see the
        // Lastfiles section read; a test that wants it off clears ReloadLastOpenFiles itself.
        configKey().WriteBool({}, QStringLiteral("ReloadLastOpenFiles"), true);
    }
    void TearDown() override { ConfigHooks = {}; }

    QString path(const QString &name) const { return dir.filePath(name); }
    void touch(const QString &file) const
    {
        QFile f(file);
        // Opening for writing creates an empty file or truncates an existing one; a failed open
        // fails the test but returns only from this helper.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // With canOpen false, LoadAFile stays unset, and the recent-files test uses that to see the
    // Reopen item disabled.
    std::unique_ptr<TMainForm> makeForm(const QStringList &args = {}, bool canOpen = true)
    {
        auto form = std::make_unique<TMainForm>(args);
        TMainForm *f = form.get();
        TMainFormHooks &h = form->Hooks;
        h.PlaySystemSound = [this](int n) { log << QStringLiteral("sound %1").arg(n); };
        h.CreateToolWindows = [this] { log << QStringLiteral("create tools"); };
        h.ShowToolWindowsAgain = [this] { log << QStringLiteral("show tools"); };
        h.CloseToolWindows = [this] { log << QStringLiteral("close tools"); };
        h.SaveToolbars = [this] { log << QStringLiteral("save toolbars"); };
        h.LoadSystemFiles = [this] { log << QStringLiteral("system files"); };
        h.ShowFilesNotFound = [this](const QStringList &names) {
            log << QStringLiteral("not found ") + names.join(QLatin1Char(','));
        };
        if (canOpen)
            h.LoadAFile = [this, f](const QString &name) {
                log << QStringLiteral("open ") + name;
                if (missingOnPurpose.contains(name) || !QFileInfo::exists(name))
                    return false;
                openDocument(*f, name);
                return true;
            };
        return form;
    }
    // Adds a plain subwindow whose file path is name; an empty name with a title stands for an
    // unsaved view, which the shutdown test expects to be left out of Lastfiles.
    static QMdiSubWindow *openDocument(TMainForm &form, const QString &name, const QString &title = {})
    {
        auto *sub = form.MDIArea->addSubWindow(new QWidget);
        sub->setWindowFilePath(name);
        sub->setWindowTitle(title.isEmpty() ? QFileInfo(name).fileName() : title);
        sub->show();
        return sub;
    }
    // Shows the form and runs its first paint as the event loop would.
    static void start(TMainForm &form)
    {
        form.show();
        form.FormActivate();
        form.FormPaint();
    }
    // Each call makes a new store on the same key; the tests write through one in its own block
    // before building a form.
    static TRegIniStore configKey() { return TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName)); }
};

TEST_F(MainFormTest, TitleMenusAndStatusPanels)
{
    auto form = makeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zorvek Edit\u00b3\u00b2 1.9.10"));
    // The global MainForm points at the live form and goes back to null when the form is
    // destroyed.
    EXPECT_EQ(MainForm, form.get());
    EXPECT_EQ(form->Panel1->height(), 25);
    for (QLabel *p : {form->Panel2, form->Panel3, form->Panel4, form->Panel5, form->Panel6, form->Panel7})
        EXPECT_EQ(p->parentWidget(), form->Panel1);
    form.reset();
    EXPECT_EQ(MainForm, nullptr);
}

TEST_F(MainFormTest, StatusPanelsShareTheBarWithoutWideningTheWindow)
{
    auto form = makeForm();
    form->resize(600, 400);
    form->show();
    QApplication::processEvents();
    // Long panel texts and repeated resizes must leave the window its width.
    form->Panel2->setText(QString(300, QLatin1Char('x')));
    for (int i = 0; i < 3; ++i) {
        form->resize(600, 400 + i);
        QApplication::processEvents();
        EXPECT_EQ(form->width(), 600);
    }
    // Panel3 gives the reference width; the other five must match it within two pixels, so the
    // long text in Panel2 does not make it wider than the rest.
    const int w = form->Panel3->width();
    EXPECT_GT(w, 0);
    for (QLabel *p : {form->Panel2, form->Panel4, form->Panel5, form->Panel6, form->Panel7})
        EXPECT_NEAR(p->width(), w, 2);
}

TEST_F(MainFormTest, ItemsWithoutHandlerStayDisabledAndBoundOnesRunGuarded)
{
    auto form = makeForm();
    // New1 and New3 both depend on the New1Click handler, while Exit1 has a handler from the
    // start.
    QAction *newItem = form->Menus.action(QStringLiteral("New1"));
    QAction *exitItem = form->Menus.action(QStringLiteral("Exit1"));
    QAction *popupNew = form->Menus.action(QStringLiteral("New3"));
    ASSERT_TRUE(newItem && exitItem && popupNew);
    EXPECT_FALSE(newItem->isEnabled());
    EXPECT_FALSE(popupNew->isEnabled());
    EXPECT_TRUE(exitItem->isEnabled());
    // Opening the menu refreshes it and must not bring an unbuilt command back.
    emit form->Menus.menu(QStringLiteral("File1"))->aboutToShow();
    EXPECT_FALSE(newItem->isEnabled());

    int runs = 0;
    // Binding the handler enables every item tied to it; the exception it throws is caught and
    // shown as an error prompt carrying its message, which the queued OK answers.
    form->BindHandler(QStringLiteral("New1Click"), [&] {
        ++runs;
        throw std::runtime_error("disk full");
    });
    EXPECT_TRUE(newItem->isEnabled());
    EXPECT_TRUE(popupNew->isEnabled());
    prompts.pushButton(mbOK);
    newItem->trigger();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().at(0).Text, QStringLiteral("disk full"));
    EXPECT_EQ(prompts.asked().at(0).Type, mtError);
}

TEST_F(MainFormTest, HintHidesTheSixPanelsWhileShown)
{
    auto form = makeForm();
    form->show();
    // A status tip with text shows in Panel1 and hides the other panels; an empty tip clears the
    // message and shows them again.
    QStatusTipEvent tip(QStringLiteral("Open file"));
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->Panel1->currentMessage(), QStringLiteral("Open file"));
    EXPECT_FALSE(form->Panel2->isVisible());
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(form.get(), &none);
    EXPECT_TRUE(form->Panel1->currentMessage().isEmpty());
    EXPECT_TRUE(form->Panel2->isVisible());
}

TEST_F(MainFormTest, StartupLoadsSettingsPlacementAndRecentFiles)
{
    {
        // LastCX and LastCY hold the right and bottom edges, not the size: 640 minus 40 and 530
        // minus 30 give the 600 by 500 expected below.
        TRegIniStore store = configKey();
        store.WriteInteger({}, QStringLiteral("LastX"), 40);
        store.WriteInteger({}, QStringLiteral("LastY"), 30);
        store.WriteInteger({}, QStringLiteral("LastCX"), 640);
        store.WriteInteger({}, QStringLiteral("LastCY"), 530);
        store.WriteInteger({}, QStringLiteral("FilesToTrack"), 7);
        store.WriteString(QStringLiteral("MRU Items"), QStringLiteral("F0"), QStringLiteral("/r/one.txt"));
        store.WriteString(QStringLiteral("MRU Items"), QStringLiteral("F1"), QStringLiteral("/r/two.txt"));
    }
    auto form = makeForm();
    start(*form);
    EXPECT_EQ(form->geometry(), QRect(40, 30, 600, 500)); // its frame inside the 800 by 600 test screen
    EXPECT_EQ(form->MRUFileList1->Maximum(), 7);
    EXPECT_EQ(form->MRUFileList1->Items(), (QStringList{"/r/one.txt", "/r/two.txt"}));
    QMenu *file = form->Menus.menu(QStringLiteral("File1"));
    const QList<QAction *> items = file->actions();
    // The Reopen submenu sits just before Save1 in the File menu; it is enabled here because
    // LoadAFile is set and there are recent items.
    const qsizetype save = items.indexOf(form->Menus.action(QStringLiteral("Save1")));
    ASSERT_GT(save, 0);
    EXPECT_EQ(items.at(save - 1)->text(), QStringLiteral("&Reopen"));
    EXPECT_TRUE(items.at(save - 1)->isEnabled());
    // Startup plays sound 100 before any other hook runs.
    EXPECT_EQ(log.first(), QStringLiteral("sound 100"));
}

TEST_F(MainFormTest, RecentFilesCannotBeChosenWhileNothingOpensFiles)
{
    {
        TRegIniStore store = configKey();
        store.WriteString(QStringLiteral("MRU Items"), QStringLiteral("F0"), QStringLiteral("/r/one.txt"));
    }
    // Without LoadAFile the recent item has nothing to open with, so Reopen stays disabled even
    // though the list has an entry.
    auto form = makeForm({}, false);
    start(*form);
    const QList<QAction *> items = form->Menus.menu(QStringLiteral("File1"))->actions();
    const qsizetype save = items.indexOf(form->Menus.action(QStringLiteral("Save1")));
    EXPECT_FALSE(items.at(save - 1)->isEnabled());
}

// One command line and the steps expected between creating the tool windows and reopening the last
// files.
struct OrderCase
{
    const char *name;
    QStringList args;  // %1 stands for the temporary folder
    QStringList steps; // after "create tools"; %1 as above
};

class FirstPaintOrderTest : public MainFormTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FirstPaintOrderTest, OpensInOrder)
{
    const QString root = dir.path();
    touch(path(QStringLiteral("a b")));
    touch(path(QStringLiteral("last1.txt")));
    // Emptying the global list makes only the two entries written below count; gone.txt is never
    // created, so its open fails and is reported as not found.
    Lastfiles.clear();
    {
        TRegIniStore store = configKey();
        store.WriteString(QStringLiteral("Lastfiles"), QStringLiteral("0"), path(QStringLiteral("last1.txt")));
        store.WriteString(QStringLiteral("Lastfiles"), QStringLiteral("1"), path(QStringLiteral("gone.txt")));
    }
    QStringList args;
    for (const QString &a : GetParam().args)
        args << QString(a).replace(QLatin1String("%1"), root);
    auto form = makeForm(args);
    // Clearing after construction leaves only what the first paint logs.
    log.clear();
    start(*form);
    QStringList expected{QStringLiteral("create tools")};
    for (const QString &s : GetParam().steps)
        expected << QString(s).replace(QLatin1String("%1"), root);
    // Every case ends the same way: the last files in their stored order, the missing one reported
    // by name, then the tool windows shown again.
    expected << QStringLiteral("open %1/last1.txt").arg(root) << QStringLiteral("open %1/gone.txt").arg(root)
             << QStringLiteral("not found %1/gone.txt").arg(root) << QStringLiteral("show tools");
    // Sound 100 is dropped so that the comparison covers only the order of the other steps.
    log.removeAll(QStringLiteral("sound 100"));
    EXPECT_EQ(log, expected);
    // The global list is empty once the last files have been tried.
    EXPECT_TRUE(Lastfiles.isEmpty());
}

// Plain arguments are joined with one blank into a single name, so %1/a and b open the file named
// "a b"; -C or -c loads the system files first, and other switches such as -i and -x are dropped,
// wherever they stand, without leaving a trailing blank.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, FirstPaintOrderTest,
    ::testing::Values(
        OrderCase{"NoArguments", {}, {}},
        OrderCase{"SystemFilesBeforeTheFile", {"%1/a", "b", "-C"}, {"system files", "open %1/a b"}},
        OrderCase{"SwitchBeforeTwoPlainArguments", {"-i:ZORVEK:", "%1/a", "b"}, {"open %1/a b"}},
        OrderCase{"SwitchAfterLeavesNoTrailingBlank", {"%1/a", "b", "-x"}, {"open %1/a b"}},
        OrderCase{"LowerCaseSystemSwitch", {"-c"}, {"system files"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct CreateCase
{
    const char *name;
    const char *file;       // below the temporary folder
    bool opened;
    const char *warning;    // %1: the temporary folder; empty when none
};

class CreateWhenMissingTest : public MainFormTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateWhenMissingTest, CommandLineFile)
{
    const CreateCase &c = GetParam();
    touch(path(QStringLiteral("exists.txt")));
    const QString name = path(QString::fromLatin1(c.file));
    // With reopening off, no last files are tried, so only the command-line file can appear in the
    // log.
    ReloadLastOpenFiles = false;
    auto form = makeForm({name});
    // An empty warning means no prompt is expected, so no button is queued.
    if (*c.warning)
        prompts.pushButton(mbOK);
    start(*form);
    EXPECT_EQ(log.contains(QStringLiteral("open ") + name), c.opened);
    // The file exists afterwards exactly when it was opened, either because it was already there
    // or because it was created.
    EXPECT_EQ(QFileInfo::exists(name), c.opened);
    if (*c.warning) {
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked().at(0).Caption, QStringLiteral("Error creating ") + name);
        EXPECT_EQ(prompts.asked().at(0).Text, QString::fromLatin1(c.warning).arg(dir.path()));
        EXPECT_EQ(prompts.asked().at(0).Type, mtWarning);
    } else {
        EXPECT_TRUE(prompts.asked().isEmpty());
    }
    EXPECT_TRUE(prompts.errors().isEmpty());
}

// Only one missing folder level is made: sub/new.txt succeeds, while sub/deeper/new.txt needs two
// levels and is reported as a directory that could not be created.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateWhenMissingTest,
    ::testing::Values(
        CreateCase{"ExistingFileOpens", "exists.txt", true, ""},
        CreateCase{"MissingFileCreatedEmpty", "new.txt", true, ""},
        CreateCase{"OneMissingFolderLevelCreated", "sub/new.txt", true, ""},
        CreateCase{"DeeperMissingFolderReported", "sub/deeper/new.txt", false,
                   "Unable to create directory %1/sub/deeper!"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainFormTest, UncreatableFileIsReportedAndNotOpened)
{
    const QString locked = path(QStringLiteral("locked"));
    QDir().mkdir(locked);
    // Read and execute without write keeps the folder listable but blocks creating a file in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString name = locked + QStringLiteral("/new.txt");
    RunUnprivileged({dir.path()}, [&] {
        prompts.pushButton(mbOK);
        EXPECT_FALSE(CreateCommandLineFile(name, nullptr));
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked().at(0).Text, QStringLiteral("Unable to create file ") + name + QStringLiteral("!"));
    });
    EXPECT_FALSE(QFileInfo::exists(name));
    // Restoring write permission lets the temporary folder be removed afterwards.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MainFormTest, ShutdownSavesInOrderAndDeletesTemporaryViews)
{
    // On close the .trd files in the config folder are deleted, while other files there stay.
    touch(ConfigDir + QStringLiteral("/0.trd"));
    touch(ConfigDir + QStringLiteral("/7.trd"));
    touch(ConfigDir + QStringLiteral("/keep.txt"));
    auto form = makeForm();
    start(*form);
    form->setGeometry(50, 60, 900, 700);
    openDocument(*form, path(QStringLiteral("first.txt")));
    // The untitled view and the .trd view under the config folder are left out of Lastfiles, which
    // ends up holding first.txt and second.txt in opening order.
    openDocument(*form, QString(), QStringLiteral("noname1"));
    openDocument(*form, ConfigDir + QStringLiteral("/3.trd"));
    openDocument(*form, path(QStringLiteral("second.txt")));
    form->MRUFileList1->AddFile(QStringLiteral("/recent.txt"));
    log.clear();

    EXPECT_TRUE(form->close());
    // Closing logs exactly three steps: the tools are closed, the toolbars saved, then sound 110
    // plays.
    EXPECT_EQ(log, (QStringList{"close tools", "save toolbars", "sound 110"}));
    EXPECT_FALSE(QFileInfo::exists(ConfigDir + QStringLiteral("/0.trd")));
    EXPECT_FALSE(QFileInfo::exists(ConfigDir + QStringLiteral("/7.trd")));
    EXPECT_TRUE(QFileInfo::exists(ConfigDir + QStringLiteral("/keep.txt")));
    form.reset();

    TRegIniStore store = configKey();
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastX"), -1), 50);
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastY"), -1), 60);
    // 900 wide from x 50 gives a right edge of 950, and 700 high from y 60 a bottom edge of 760.
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastCX"), -1), 950);
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastCY"), -1), 760);
    EXPECT_FALSE(store.ReadBool({}, QStringLiteral("StartMinimized"), true));
    QStringList lastfiles = store.ReadSectionValues(QStringLiteral("Lastfiles"));
    StripValueNames(lastfiles);
    EXPECT_EQ(lastfiles, (QStringList{path(QStringLiteral("first.txt")), path(QStringLiteral("second.txt"))}));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("FindRep")));
    EXPECT_EQ(store.ReadString(QStringLiteral("MRU Items"), QStringLiteral("F0"), {}), QStringLiteral("/recent.txt"));
}

TEST_F(MainFormTest, SecondRunReopensTheLastFilesTopmostLast)
{
    touch(path(QStringLiteral("a.txt")));
    touch(path(QStringLiteral("b.txt")));
    {
        auto first = makeForm();
        start(*first);
        // b is opened first and a last, so a is on top when the form closes; the second run must
        // open b before a and leave a active.
        first->LoadAFile(path(QStringLiteral("b.txt")));
        first->LoadAFile(path(QStringLiteral("a.txt")));
        first->close();
    }
    log.clear();
    auto second = makeForm();
    start(*second);
    EXPECT_TRUE(log.contains(QStringLiteral("open ") + path(QStringLiteral("a.txt"))));
    const qsizetype b = log.indexOf(QStringLiteral("open ") + path(QStringLiteral("b.txt")));
    const qsizetype a = log.indexOf(QStringLiteral("open ") + path(QStringLiteral("a.txt")));
    ASSERT_GE(b, 0);
    EXPECT_LT(b, a);
    EXPECT_EQ(second->MDIArea->activeSubWindow()->windowFilePath(), path(QStringLiteral("a.txt")));
}

TEST_F(MainFormTest, CloseWhileMinimizedKeepsTheNormalRectangleAndStartsMinimizedNext)
{
    {
        auto first = makeForm();
        start(*first);
        first->setGeometry(20, 25, 900, 700);
        // Minimizing plays sound 270, and the saved rectangle stays the normal one, so LastCX is
        // 20 plus 900.
        first->showMinimized();
        ASSERT_TRUE(first->isMinimized());
        EXPECT_TRUE(log.contains(QStringLiteral("sound 270")));
        first->close();
    }
    TRegIniStore store = configKey();
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastX"), -1), 20);
    EXPECT_EQ(store.ReadInteger({}, QStringLiteral("LastCX"), -1), 920);
    EXPECT_TRUE(store.ReadBool({}, QStringLiteral("StartMinimized"), false));

    log.clear();
    auto second = makeForm();
    // Only show and FormActivate run, with no paint, so the tools are created but not yet shown
    // again.
    second->show();
    second->FormActivate();
    EXPECT_TRUE(second->isMinimized());
    EXPECT_EQ(log.count(QStringLiteral("create tools")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("show tools"))); // the first paint waits for the restore
}

TEST_F(MainFormTest, RefusedCloseSavesNothing)
{
    auto form = makeForm();
    start(*form);
    // A search that refuses to close stops the shutdown before any file is deleted or any setting
    // is written.
    form->Hooks.SearchRefusesClose = [] { return true; };
    touch(ConfigDir + QStringLiteral("/1.trd"));
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(QFileInfo::exists(ConfigDir + QStringLiteral("/1.trd")));
    EXPECT_FALSE(configKey().ValueExists({}, QStringLiteral("LastX")));
}

TEST_F(MainFormTest, WindowNeverShownWritesNoSettings)
{
    {
        auto form = makeForm();
        // A form that was never started writes neither its placement nor its recent files when
        // closed.
        form->close();
    }
    EXPECT_FALSE(configKey().ValueExists({}, QStringLiteral("LastX")));
    EXPECT_FALSE(configKey().KeyExists(QStringLiteral("MRU Items")));
}

TEST_F(MainFormTest, DroppedFilesOpenInOrder)
{
    touch(path(QStringLiteral("d1.txt")));
    auto form = makeForm();
    start(*form);
    log.clear();
    QMimeData mime;
    // The web URL is skipped; d2.txt does not exist, yet both local names are passed to LoadAFile
    // in drop order.
    mime.setUrls({QUrl::fromLocalFile(path(QStringLiteral("d1.txt"))), QUrl(QStringLiteral("https://example.invalid/x")),
                  QUrl::fromLocalFile(path(QStringLiteral("d2.txt")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    form->FormDragOver(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    form->FormDragDrop(&drop);
    EXPECT_TRUE(drop.isAccepted());
    // Events are processed before the log is checked, so any opens the drop posts to the event
    // loop have run by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"open " + path(QStringLiteral("d1.txt")), "open " + path(QStringLiteral("d2.txt"))}));
}

// A name handed over by a later start opens as the first start's own would: a missing file is
// made and opened; no name only brings the window forward.
TEST_F(MainFormTest, HandOverOpensAsAFirstStartDoes)
{
    touch(path(QStringLiteral("h.txt")));
    auto form = makeForm();
    start(*form);
    log.clear();
    form->HandOver(path(QStringLiteral("missing.txt")));
    form->HandOver(path(QStringLiteral("h.txt")));
    form->HandOver(QString());
    EXPECT_EQ(log, (QStringList{"open " + path(QStringLiteral("missing.txt")), "open " + path(QStringLiteral("h.txt"))}));
    // missing.txt was created on disk as an ordinary file before it was opened.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("missing.txt"))).isFile());
}

} // namespace
