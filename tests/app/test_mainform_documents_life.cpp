// The main window with its real document windows, through a whole run: closing and reopening the
// files, the document font, the pop-ups, copies, the history file, the menu state and recent files.
#include "../platform/scopedenv.h"
#include "mainform_run.h"

#include "components/MRUList.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/editcommands.h"
#include "engine/editorwidget.h"
#include "mainwin/blockdlg.h"
#include "mainwin/childwin.h"
#include "components/docfiles.h"
#include "mainwin/documents.h"
#include "mainwin/dtformat.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/searchcmds.h"
#include "mainwin/zoreditm.h"
#include "platform/help.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "tools/basicfind.h"
#include "tools/basicreplace.h"
#include "tools/filefinddlg.h"
#include "tools/notfound.h"
#include "tools/filehistory.h"
#include "tools/search/bgsearch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RealMainFormTest : public MainFormRunTest
{
protected:
    void SetUp() override
    {
        ConfigHooks = {};
        configKey().WriteBool({}, QStringLiteral("ReloadLastOpenFiles"), true);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        MainFormRunTest::TearDown();
        ConfigHooks = {};
    }

    QList<TMDIChild *> children() const { return form->Documents->Children(); }
    QStringList storedLastfiles() const
    {
        QStringList names = configKey().ReadSectionValues(QStringLiteral("Lastfiles"));
        for (QString &n : names)
            n = n.mid(n.indexOf(QLatin1Char('=')) + 1);
        return names;
    }
    QList<TFileHistoryLine> historyOf(const QString &name) const
    {
        QList<TFileHistoryLine> lines;
        TFileHistory(TFileHistory::FileNameFor(ConfigDir, ConfigName)).LinesOf(name, lines);
        return lines;
    }
    bool enabled(const char *item) const
    {
        const QAction *a = form->Menus.action(QString::fromLatin1(item));
        return a && a->isEnabled();
    }
    static void type(TMDIChild *child, const QByteArray &text)
    {
        for (char c : text)
            child->Editor().ProcessCommand(ccChar, c);
    }
    static void flush()
    {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

// ---- closing the main window ------------------------------------------------------------------

struct CloseCase
{
    const char *name;
    bool searchRefuses;
    bool cancelFirstFile; // the first file is modified and its save question is cancelled
    bool closes;
};

class MainFormCloseTest : public RealMainFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainFormCloseTest, OpenFilesAreRecordedOrNothingCloses)
{
    const CloseCase &c = GetParam();
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\n");
    const QString b = write(QStringLiteral("b.txt"), "beta\r\n");
    start();
    TMDIChild *first = open(a);
    open(b);
    if (c.cancelFirstFile) {
        type(first, "x");
        prompts.pushButton(mbCancel);
    }
    if (c.searchRefuses)
        form->Hooks.SearchRefusesClose = [] { return true; };

    EXPECT_EQ(form->close(), c.closes);
    flush();
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
    if (c.closes) {
        form.reset();
        EXPECT_EQ(storedLastfiles(), (QStringList{a, b}));
        start();
        ASSERT_EQ(children().size(), 2); // both reopened, the active one last
        EXPECT_EQ(form->Documents->ActiveChild()->Editor().FileName(), b);
        return;
    }
    // A refusal closes no document, not even one asked before it.
    EXPECT_EQ(children().size(), 2);
    EXPECT_EQ(prompts.asked().size(), c.cancelFirstFile && !c.searchRefuses ? 1 : 0);
    EXPECT_TRUE(storedLastfiles().isEmpty());
    form->Hooks.SearchRefusesClose = {};
}

INSTANTIATE_TEST_SUITE_P(Cases, MainFormCloseTest,
                         ::testing::Values(CloseCase{"AllClose", false, false, true},
                                           CloseCase{"DocumentRefuses", false, true, false},
                                           CloseCase{"SearchRefusesBeforeAnyQuestion", true, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RealMainFormTest, DestroyedWithDocumentsOpenFreesThemBeforeTheController)
{
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\n");
    start();
    TMDIChild *child = open(a);
    type(child, "changed");
    child->ToggleSplit();
    form.reset(); // no close: the sanitizer sees any use of the freed controller
    SUCCEED();
}

// ---- the document font --------------------------------------------------------------------------

TEST_F(RealMainFormTest, ChosenFontAndColourReachTheHistoryAndComeBack)
{
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\n");
    start();
    open(a);
    QFont chosen = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    chosen.setPointSize(17);
    chosen.setBold(true);
    chosen.setUnderline(true);
    prompts.pushFontWithColor(std::pair{chosen, QColor(0x12, 0x34, 0x56)});
    form->RunHandler(QStringLiteral("Font1Click"));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().Kind, TPromptKind::Font);
    EXPECT_EQ(prompts.asked().first().Text, QStringLiteral("fixed pitch, with colour"));

    form->RunHandler(QStringLiteral("Close1Click"));
    flush();
    const QList<TFileHistoryLine> lines = historyOf(a);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().FontAttr, QStringToAnsi(chosen.family()) + ",$00563412,17,d,bu");

    TMDIChild *again = open(a);
    EXPECT_EQ(again->DocumentFont.Size, 17);
    EXPECT_TRUE(again->DocumentFont.Bold);
    EXPECT_TRUE(again->DocumentFont.Underline);
    EXPECT_EQ(again->DocumentFont.Color, TColor(0x563412));
    EXPECT_EQ(again->Editor().FixedFont().pointSize(), 17);
}

// ---- pop-ups ------------------------------------------------------------------------------------

TEST_F(RealMainFormTest, RightClickShowsTheDocumentPopupInADocumentAndTheFramePopupElsewhere)
{
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\n");
    start();
    TMDIChild *child = open(a);
    struct Target
    {
        QWidget *widget;
        QMenu *expected;
        QMenu *other;
    };
    for (const Target &t : {Target{child->Editor1->viewport(), form->MDIPopupMenu1, form->MainPopupMenu1},
                            Target{form->MDIArea->viewport(), form->MainPopupMenu1, form->MDIPopupMenu1}}) {
        const QPoint pos(2, 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, t.widget->mapToGlobal(pos));
        QApplication::sendEvent(t.widget, &event);
        EXPECT_TRUE(t.expected->isVisible());
        EXPECT_FALSE(t.other->isVisible());
        t.expected->hide();
    }
    // The document pop-up shows what applies to the document.
    EXPECT_TRUE(form->Menus.action(QStringLiteral("Close2"))->isVisible());
}

// ---- editable copies ----------------------------------------------------------------------------

TEST_F(RealMainFormTest, SaveAsOfACopyNamesTheCopy)
{
    const QString a = write(QStringLiteral("sub/ro.txt"), "alpha\r\n");
    start();
    form->Documents->OpenAsCopy(CopyCaption(a), a, QFileInfo(a).size(), false);
    flush();
    prompts.pushFiles({});
    form->RunHandler(QStringLiteral("SaveAs1Click"));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().File.Title, QStringLiteral("Save Copy of ro.txt As"));
}

// ---- history lines of files that are gone -------------------------------------------------------

enum class Gone { Missing, Renamed, Deleted };

struct GoneCase
{
    const char *name;
    Gone how;
};

class GoneFileHistoryTest : public RealMainFormTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneFileHistoryTest, LinesLeaveTheHistorySoANewFileStartsClean)
{
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\nbeta\r\n");
    start();
    TMDIChild *child = open(a);
    child->Editor().SetBookmarkAt(3, 2, 2);
    form->RunHandler(QStringLiteral("Close1Click"));
    flush();
    ASSERT_EQ(historyOf(a).size(), 1);

    switch (GetParam().how) {
    case Gone::Missing:
        QFile::remove(a);
        EXPECT_FALSE(form->LoadAFile(a));
        break;
    case Gone::Renamed:
        open(a);
        prompts.pushInput(QStringLiteral("b.txt"));
        form->RunHandler(QStringLiteral("Renamecurrentfile1Click"));
        break;
    case Gone::Deleted:
        UseRecycle = false;
        AskMe = false;
        open(a);
        form->RunHandler(QStringLiteral("Deletecurrentfile1Click"));
        flush();
        break;
    }
    EXPECT_TRUE(historyOf(a).isEmpty());
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();

    // Another file of the same name and size takes nothing of the old one.
    stop();
    write(QStringLiteral("a.txt"), "gamma\r\ndelta\r\n");
    start();
    TMDIChild *fresh = open(a);
    EXPECT_FALSE(fresh->Editor().BookmarkIsSet(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoneFileHistoryTest,
                         ::testing::Values(GoneCase{"Missing", Gone::Missing}, GoneCase{"Renamed", Gone::Renamed},
                                           GoneCase{"Deleted", Gone::Deleted}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- menu state ---------------------------------------------------------------------------------

TEST_F(RealMainFormTest, MarkersFindBoxSearchAndMailReachTheMenus)
{
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\nbeta\r\n");
    start();
    TMDIChild *child = open(a);
    form->BindHandler(QStringLiteral("Send1Click"), [] {});
    bool mail = false;
    form->Hooks.MailLayerAvailable = [&] { return mail; };

    form->UpdateButtons();
    EXPECT_FALSE(enabled("Clearallmarkers1"));
    EXPECT_FALSE(enabled("Findnext1"));
    EXPECT_TRUE(enabled("Powerfinder1"));

    child->Editor().SetBookmarkAt(0, 2, 1);
    // Text in the Find dialog's box, a multi-file search running, the mail layer there.
    BasicFindDlg->FindBox->setEditText(QStringLiteral("alpha"));
    PFSearching = true;
    mail = true;
    form->RunHandler(QStringLiteral("File1Click")); // the File menu asks for the mail layer
    form->UpdateButtons();
    EXPECT_TRUE(enabled("Clearallmarkers1"));
    EXPECT_TRUE(enabled("Findnext1"));
    EXPECT_FALSE(enabled("Powerfinder1"));
    EXPECT_TRUE(enabled("Send1"));

    form->RunHandler(QStringLiteral("Clearallmarkers1Click"));
    EXPECT_FALSE(enabled("Clearallmarkers1"));
    PFSearching = false;
    form->Hooks.MailLayerAvailable = {};
}

TEST_F(RealMainFormTest, KeystrokesReadNeitherTheClipboardNorTheDictionaryFile)
{
    const QString thesaurus = write(QStringLiteral("th/th.dat"), "UTF-8\n");
    const QString index = write(QStringLiteral("th/th.idx"), "UTF-8\n0\n");
    ScopedEnv thesaurusFile("ZORVEK_THESAURUS", QFile::encodeName(index));
    const QString a = write(QStringLiteral("a.txt"), "alpha\r\n");
    start();
    form->BindHandler(QStringLiteral("Thesaurus1Click"), [] {});
    TMDIChild *child = open(a);
    EXPECT_TRUE(enabled("Thesaurus1"));
    EXPECT_FALSE(enabled("Paste1"));

    // The clipboard's state comes with its change, before any keystroke.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    flush();
    EXPECT_TRUE(form->ClipboardHasText);
    EXPECT_TRUE(enabled("Paste1"));

    // The dictionary's state is the start-up's until it is asked for again.
    QFile::remove(thesaurus);
    type(child, "typed");
    EXPECT_TRUE(enabled("Thesaurus1"));
    form->RefreshDictionaryState();
    form->UpdateButtons();
    EXPECT_FALSE(enabled("Thesaurus1"));
}

// ---- recent files -------------------------------------------------------------------------------

TEST_F(RealMainFormTest, RecentFilesTellNamesApartByCaseAndReopenTheRightOne)
{
    const QString upper = write(QStringLiteral("d/Notes.txt"), "upper\r\n");
    const QString lower = write(QStringLiteral("d/notes.txt"), "lower\r\n");
    start();
    for (const QString &name : {upper, lower}) {
        open(name);
        form->RunHandler(QStringLiteral("Close1Click"));
        flush();
    }
    EXPECT_EQ(form->MRUFileList1->Items(), (QStringList{lower, upper}));

    form->MRUFileList1MRUItemClick(nullptr, form->MRUFileList1->Items().first());
    flush();
    ASSERT_EQ(children().size(), 1);
    EXPECT_EQ(children().first()->Editor().FileName(), lower);

    // A listed file that has gone is reported, not opened.
    QStringList notFound;
    form->Hooks.ShowFilesNotFound = [&](const QStringList &names) { notFound = names; };
    QFile::remove(upper);
    form->MRUFileList1MRUItemClick(nullptr, upper);
    EXPECT_EQ(notFound, QStringList{upper});
    form->Hooks.ShowFilesNotFound = {};
}

// ---- first run ----------------------------------------------------------------------------------

// What the start-up writes to the store (here the keys a configuration's settings are read from)
// reaches it after the window's first paint, so that no synced rewrite holds the window back; and
// it reaches it all the same when the window closes before it ever painted.
// The program's start shows its window before it makes the dialogs the window does not show; a
// command that comes before the first paint (a key pressed at once) still finds its dialog, and a
// window closed unpainted goes without them.
TEST_F(RealMainFormTest, DialogsTheWindowDoesNotShowComeAfterItsFirstPaint)
{
    // The search indicator's pictures belong with them: its panels show only while a search runs.
    const auto pictures = [] { return SearchIndicator && !SearchIndicator->Image1->pixmap().isNull(); };
    const auto made = [&] {
        return BasicFindDlg && BasicReplaceDlg && dtform && PowerFinder && FNFDlg && PageSetup && BlockDlg && pictures();
    };
    const auto none = [&] {
        return !BasicFindDlg && !BasicReplaceDlg && !dtform && !PowerFinder && !FNFDlg && !PageSetup && !BlockDlg
            && !pictures();
    };
    enum class TThen { Paint, Command, Close };
    for (const TThen then : {TThen::Paint, TThen::Command, TThen::Close}) {
        form = std::make_unique<TMainForm>(QStringList{});
        form->Hooks.PlaySystemSound = [](int) {};
        form->DeferDialogs = true;
        form->InstallDocuments();
        form->InstallCommands();
        form->show();
        EXPECT_TRUE(none()) << "made before the first paint";
        switch (then) {
        case TThen::Paint:
            form->FormPaint();
            EXPECT_TRUE(made()) << "not made at the first paint";
            break;
        case TThen::Command:
            // Edit > Find with no document: the command ends at once, its dialog is there.
            form->RunHandler(QStringLiteral("Find1Click"));
            EXPECT_TRUE(made()) << "not made for a command before the first paint";
            break;
        case TThen::Close:
            break;
        }
        form->close();
        settle();
        form.reset();
        settle();
        ResetSettings();
        EXPECT_TRUE(none()) << "left behind by the window";
    }
}

TEST_F(RealMainFormTest, TheStartUpsSettingsReachTheStoreAfterTheFirstPaintOrAtTheClose)
{
    const QString findRep = ConfigKeyPath(ConfigName) + QStringLiteral("\\FindRep");
    // The file itself: a handle opened meanwhile would see what waits to be written.
    const auto stored = [] {
        QFile file(TRegIniStore::FilePath());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("\\FindRep]");
    };
    for (const bool painted : {true, false}) {
        TRegIniStore().DeleteKey(findRep);
        ASSERT_FALSE(stored());
        form = std::make_unique<TMainForm>(QStringList{});
        form->Hooks.PlaySystemSound = [](int) {};
        form->InstallDocuments();
        form->InstallCommands();
        form->show(); // the start-up reads the settings
        EXPECT_FALSE(stored()) << "written before the first paint";
        if (painted) {
            form->FormPaint();
            settle();
            EXPECT_TRUE(stored()) << "not written after the first paint";
        }
        form->close();
        settle();
        form.reset();
        settle();
        ResetSettings();
        EXPECT_TRUE(stored()) << "lost by a window that closed unpainted";
    }
}

TEST_F(RealMainFormTest, OnlyTheFirstStartOfAConfigurationIsItsFirstRunAndOpensTheReadMe)
{
    const QString readme = ShippedReadme();
    ASSERT_EQ(QFileInfo(readme).dir(), QDir(QFileInfo(HelpDir()).dir()));
    ASSERT_TRUE(QFileInfo::exists(readme)) << readme.toStdString();
    this->readme = readme; // as the program's entry sets it
    start();
    EXPECT_TRUE(form->FirstRun);
    EXPECT_TRUE(QFileInfo::exists(ConfigDir + QStringLiteral("/ZorBar.dat")));
    ASSERT_EQ(children().size(), 1);
    EXPECT_EQ(children().first()->Editor().FileName(), readme);
    int length = 0;
    const char *first = children().first()->Editor().GetPara(1, length);
    EXPECT_EQ(QByteArray(first, length), QByteArray("ZORVEK EDIT - READ ME FIRST"));
    start();
    EXPECT_FALSE(form->FirstRun);
}

} // namespace
