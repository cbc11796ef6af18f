// The window manager in a real main window: its rows follow open, change, save, rename and close
// of two files of one name in different folders; its buttons, the save that leaves the mark to the
// document, the speed search, the menu command and the placement kept in the settings.
#include "mainwindow_fixture.h"
#include "components/coollist1.h"
#include "components/speedsearch.h"
#include "components/windowmgr.h"
#include "config/settings.h"
#include "engine/editcommands.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WinMgrTest : public MainWindowTest
{
protected:
    WinMgrTest() { ExpectAllAnswered = false; }

    void BeforeStart() override
    {
        SyncScrollOn = false;
        BackgroundOpen = false;
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        settle(); // the first paint makes the tool windows
        ASSERT_NE(WinMgr, nullptr);
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        EXPECT_EQ(WinMgr, nullptr);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = dir.filePath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return p;
    }

    static QByteArray read(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TMDIChild *open(const QString &p)
    {
        EXPECT_TRUE(form->LoadAFile(p));
        settle();
        const QList<TMDIChild *> found = form->Documents->FindChildren(p);
        return found.value(0);
    }

    static TCoolListModel &rows() { return WinMgr->WMList->Items(); }
    static int rowOf(TMDIChild *child) { return rows().FindData(child); }
    // Caption, path, size and mark of a window's row.
    static QStringList row(TMDIChild *child)
    {
        const int r = rowOf(child);
        if (r < 0)
            return {};
        return QStringList{rows().Row(r).Caption} + rows().Row(r).SubItems;
    }
    static QString folder(const QString &sub) { return QDir::toNativeSeparators(sub).toLower(); }
};

TEST_F(WinMgrTest, RowsFollowTwoFilesOfOneName)
{
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    ASSERT_TRUE(WinMgr->isVisible());
    EXPECT_TRUE(sounds.contains(TWinMgr::ShowSound));

    TMDIChild *a = open(write("A/Notes.txt", "from a\r\n"));
    TMDIChild *b = open(write("b/notes.txt", "b\n"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(rows().Count(), 2);
    EXPECT_EQ(row(a), QStringList({"notes.txt", folder(dir.filePath("A")), "8", " no"}));
    // The editor's text length counts a line end as two bytes, whatever the file's kind.
    EXPECT_EQ(row(b), QStringList({"notes.txt", folder(dir.filePath("b")), "3", " no"}));
    EXPECT_EQ(rows().Row(rowOf(b)).ImageIndex, 2); // Unix
    EXPECT_EQ(WinMgr->Panels[1]->text(), "Files Open: 2");

    // A change shows in its own row only. (Editors take no commands while the window manager is
    // the active window.)
    QApplication::setActiveWindow(form.get());
    b->Editor().ProcessCommand(ccChar, 'x');
    EXPECT_EQ(row(b).mid(2), QStringList({"4", "yes"}));
    EXPECT_EQ(row(a).mid(2), QStringList({"8", " no"}));

    // Save selected: the mark comes back from the saved document.
    WinMgr->WMList->SelectRow(rowOf(b));
    EXPECT_TRUE(WinMgr->SaveBtn->isEnabled());
    WinMgr->SaveBtn->click();
    settle();
    EXPECT_EQ(read(dir.filePath("b/notes.txt")), "xb\n");
    EXPECT_EQ(row(b).mid(2), QStringList({"4", " no"}));
    EXPECT_FALSE(WinMgr->SaveBtn->isEnabled());

    // Rename the first: only its row takes the new name.
    form->Documents->BringForward(*a);
    prompts.pushInput(QStringLiteral("Renamed.TXT"));
    form->RunHandler(QStringLiteral("Renamecurrentfile1Click"));
    EXPECT_EQ(row(a).first(), "renamed.txt");
    EXPECT_EQ(row(b).first(), "notes.txt");

    // Close the second from the window manager: its row goes, the other stays.
    WinMgr->WMList->SelectRow(rowOf(b));
    WinMgr->s_CloseBtn->click();
    settle();
    ASSERT_EQ(rows().Count(), 1);
    EXPECT_EQ(rows().Row(0).Data, a);
    EXPECT_EQ(WinMgr->Panels[1]->text(), "Files Open: 1");
    EXPECT_FALSE(WinMgr->s_CloseBtn->isEnabled() && WinMgr->WMList->SelectedRow() < 0);
}

TEST_F(WinMgrTest, CancelledSaveKeepsTheMark)
{
    form->RunHandler(QStringLiteral("New1Click"));
    TMDIChild *child = form->ActiveChild();
    ASSERT_TRUE(child);
    child->Editor().ProcessCommand(ccChar, 'q');
    ASSERT_EQ(row(child).value(3), "yes");
    EXPECT_EQ(row(child).value(1), ""); // an untitled text has no folder

    WinMgr->WMList->SelectRow(rowOf(child));
    prompts.pushFiles({}); // the Save As dialog is cancelled
    WinMgr->SaveBtnClick();
    settle();
    EXPECT_EQ(row(child).value(3), "yes");
    EXPECT_TRUE(WinMgr->SaveBtn->isEnabled());
}

TEST_F(WinMgrTest, SpeedSearchWrapsAndReportsNoMatch)
{
    for (const char *name : {"alpha.txt", "beta.txt", "bravo.txt", "charlie.txt"})
        open(write(QString::fromLatin1(name), "x\r\n"));
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    TCoolListView *list = WinMgr->WMList;
    list->SelectRow(3); // charlie (rows sort by name)
    ASSERT_EQ(rows().Row(3).Caption, "charlie.txt");

    list->setFocus();
    QTest::keyClick(list, Qt::Key_B);
    ASSERT_TRUE(WinMgr->SpeedSearch->isVisible());
    EXPECT_EQ(WinMgr->SpeedSearch->SS->text(), "b");
    QTest::keyClicks(WinMgr->SpeedSearch->SS, "R");
    QTest::keyClick(WinMgr->SpeedSearch->SS, Qt::Key_Return);
    EXPECT_FALSE(WinMgr->SpeedSearch->isVisible());
    EXPECT_EQ(rows().Row(list->SelectedRow()).Caption, "bravo.txt"); // wrapped past the end
    EXPECT_TRUE(WinMgr->SpeedSearch->SS->text().isEmpty());

    prompts.pushButton(mbOK);
    QTest::keyClick(list, Qt::Key_Z);
    QTest::keyClick(WinMgr->SpeedSearch->SS, Qt::Key_Return);
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().Caption, "Speed Search");
    EXPECT_EQ(prompts.asked().last().Text, "No Match Found!");
    EXPECT_EQ(prompts.asked().last().Type, mtInformation);
    EXPECT_EQ(rows().Row(list->SelectedRow()).Caption, "bravo.txt");

    // Escape closes the box and leaves the selection.
    QTest::keyClick(list, Qt::Key_A);
    QTest::keyClick(WinMgr->SpeedSearch->SS, Qt::Key_Escape);
    EXPECT_FALSE(WinMgr->SpeedSearch->isVisible());
    EXPECT_EQ(rows().Row(list->SelectedRow()).Caption, "bravo.txt");
}

TEST_F(WinMgrTest, ButtonsFollowTheDocumentsAndActivateBringsOneForward)
{
    EXPECT_FALSE(WinMgr->s_SaveAllBtn->isEnabled());
    EXPECT_FALSE(WinMgr->s_CloseAllBtn->isEnabled());
    EXPECT_TRUE(WinMgr->OpenBtn->isEnabled());
    TMDIChild *a = open(write("one.txt", "1\r\n"));
    TMDIChild *b = open(write("two.txt", "2\r\n"));
    EXPECT_TRUE(WinMgr->s_SaveAllBtn->isEnabled());
    ASSERT_EQ(form->ActiveChild(), b);

    WinMgr->WMList->SelectRow(rowOf(a));
    WinMgr->WMListDblClick();
    EXPECT_EQ(form->ActiveChild(), a);

    // The hint line: a button's status text, else the selected row's name.
    QStatusTipEvent tip(QStringLiteral("Open file"));
    QApplication::sendEvent(WinMgr->OpenBtn, &tip);
    EXPECT_EQ(WinMgr->Panels[0]->text(), "Open file");
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(WinMgr->OpenBtn, &none);
    EXPECT_EQ(WinMgr->Panels[0]->text(), "one.txt");

    // The sort order shows in the third panel once the window is shown.
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_EQ(WinMgr->Panels[2]->text(), "Sort: Name - (A-Z)");
    WinMgr->WMList->ColumnClick(2);
    WinMgr->WMList->ColumnClick(2);
    EXPECT_EQ(WinMgr->Panels[2]->text(), "Sort: Size - (9-0)");

    // F1 asks for the window manager's help page.
    QList<int> contexts;
    ToolWindowHelp = [&](int context, QWidget *) { contexts << context; };
    QTest::keyClick(WinMgr->WMList, Qt::Key_F1);
    ToolWindowHelp = nullptr;
    EXPECT_EQ(contexts, QList<int>{1172});

    // Close all from the window manager empties it.
    WinMgr->s_CloseAllBtn->click();
    settle();
    EXPECT_EQ(rows().Count(), 0);
    EXPECT_FALSE(WinMgr->s_CloseAllBtn->isEnabled());
}

TEST_F(WinMgrTest, MenuCommandWaitsForTheToolbarBuilder)
{
    form->ToolbarBuilderMode = true;
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_FALSE(WinMgr->isVisible());
    form->ToolbarBuilderMode = false;
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_TRUE(WinMgr->isVisible());
}

TEST_F(WinMgrTest, PlacementColumnsAndModeAreKeptForTheNextRun)
{
    WMLastX = 30;
    WMLastY = 40;
    WMLastCX = 430;
    WMLastCY = 340;
    WMCol[1] = 9999;
    WMCol[2] = 77;
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_EQ(WinMgr->geometry(), QRect(30, 40, 400, 300));
    EXPECT_EQ(WinMgr->WMList->columnWidth(1), 100);
    EXPECT_EQ(WinMgr->WMList->columnWidth(2), 77);
    WinMgr->TBSizeBtnClick();
    WinMgr->setGeometry(60, 70, 300, 200);
    WinMgr->WMList->setColumnWidth(0, 120);

    // The main window closes it at exit: its state goes with the settings.
    form->close();
    settle();
    EXPECT_TRUE(WMVisible);
    EXPECT_EQ(QList<int>({WMLastX, WMLastY, WMLastCX, WMLastCY}), QList<int>({60, 70, 360, 270}));
    ResetSettings();
    LoadConfigSettings();
    LoadToolWindowModes();
    EXPECT_TRUE(WMVisible);
    EXPECT_EQ(QList<int>({WMLastX, WMLastY, WMLastCX, WMLastCY}), QList<int>({60, 70, 360, 270}));
    EXPECT_EQ(WMCol[0], 120);
    EXPECT_EQ(WMTBMode, "M");
}

} // namespace

namespace {

// Only an on-top window closes when the program is minimized, and it comes back at the restore.
TEST_F(WinMgrTest, MinimizeClosesOnlyAnOnTopWindow)
{
    for (const bool onTop : {true, false}) {
        form->RunHandler(QStringLiteral("WindowManager1Click"));
        settle();
        WinMgr->SetOnTop(onTop);
        ASSERT_TRUE(WinMgr->isVisible());
        form->showMinimized();
        settle();
        EXPECT_EQ(WinMgr->isVisible(), !onTop) << onTop;
        form->showNormal();
        settle();
        EXPECT_TRUE(WinMgr->isVisible()) << onTop;
        EXPECT_EQ(WinMgr->OnTop(), onTop);
    }
}

// Opened by its key (Ctrl+M) with ten documents, never placed: the window shows every column and
// every status panel's text whole ("Files Open: 10", the sort), also after the selection changed
// and at a narrower width the user gave it.
TEST_F(WinMgrTest, OpensShowingEveryColumnAndEveryPanelWhole)
{
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(open(write(QStringLiteral("doc%1.txt").arg(n), "text\r\n")));
    press(Qt::ControlModifier | Qt::Key_M);
    ASSERT_TRUE(QTest::qWaitFor([] { return WinMgr->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WinMgr));
    settle();
    // The text after the framed label's indent (half an "x") fits its contents.
    const auto whole = [](const QLabel *panel) {
        const QFontMetrics metrics = panel->fontMetrics();
        return panel->contentsRect().width() - metrics.horizontalAdvance(QLatin1Char('x')) / 2 >=
               metrics.horizontalAdvance(panel->text());
    };
    const auto expectPanelsWhole = [&](const char *when) {
        SCOPED_TRACE(when);
        settle();
        EXPECT_EQ(WinMgr->Panels[1]->text(), QStringLiteral("Files Open: 10"));
        EXPECT_EQ(WinMgr->Panels[2]->text(), QStringLiteral("Sort: Name - (A-Z)"));
        for (const QLabel *panel : WinMgr->Panels) {
            EXPECT_TRUE(panel->isVisible());
            EXPECT_TRUE(whole(panel)) << "\"" << panel->text().toStdString() << "\" in "
                                      << panel->contentsRect().width() << " pixels";
            EXPECT_LE(panel->geometry().right(), WinMgr->StatusBar->width()) << panel->text().toStdString();
        }
    };
    int columns = 0;
    for (int c = 0; c < WinMgr->WMList->header()->count(); ++c)
        columns += WinMgr->WMList->columnWidth(c);
    EXPECT_LE(columns, WinMgr->WMList->viewport()->width()) << "columns cut by a window " << WinMgr->width()
                                                             << " wide";
    expectPanelsWhole("as opened");
    // Down in the list selects the next row: its name shows in the first panel.
    QTest::keyClick(WinMgr->WMList, Qt::Key_Down);
    expectPanelsWhole("a row selected");
    WinMgr->resize(300, WinMgr->height());
    expectPanelsWhole("made narrower");
}

// A window manager that was open at the last exit opens again at the first paint.
TEST_F(WinMgrTest, OpenAtTheLastExitOpensAgain)
{
    closeWindow();
    {
        TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));
        store.WriteBool({}, QStringLiteral("WMVisible"), true);
        store.WriteString(QStringLiteral("Toolbars"), QStringLiteral("WMTBMode"), QStringLiteral("M"));
    }
    openWindow();
    settle();
    ASSERT_NE(WinMgr, nullptr);
    EXPECT_TRUE(WinMgr->isVisible());
    // Large buttons with their large glyphs.
    for (QToolButton *button : {WinMgr->OpenBtn, WinMgr->ExitBtn}) {
        EXPECT_EQ(button->maximumSize(), QSize(38, 38));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
    }
}

} // namespace

namespace {

// A file read in the background is listed with its whole length once the load has ended.
TEST_F(WinMgrTest, BackgroundLoadRebuildsTheRows)
{
    BackgroundOpen = true;
    QByteArray text;
    while (text.size() < 1200000)
        text += "a line of the large file\r\n";
    TMDIChild *child = open(write("large.txt", text));
    ASSERT_TRUE(child);
    QPointer<TMDIChild> guard(child);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->LoadingInBackground(); }, 60000));
    ASSERT_TRUE(guard);
    settle();
    ASSERT_EQ(rows().Count(), 1);
    EXPECT_EQ(row(child).value(2), QString::number(child->Editor().TextLength()));
    EXPECT_GE(child->Editor().TextLength(), text.size());
}

} // namespace
