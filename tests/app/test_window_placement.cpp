// Where windows open: the placement rules over screen and workspace rectangles, then the main
// window, its document windows and the tool windows across restarts of a real main window.
#include "app/mainform_run.h"
#include "components/DToolBar.h"
#include "components/coollist1.h"
#include "components/placement.h"
#include "components/speedsearch.h"
#include "components/toolwindow.h"
#include "components/windowmgr.h"
#include "config/settings.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "tools/powfinder.h"
#include "tools/search/searchengine.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

// ---- the rules ----------------------------------------------------------------------------------

struct FitCase
{
    const char *name;
    QRect r, area, expected;
};

class FitInsideTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInsideTest, LiesWhollyInsideTheArea)
{
    EXPECT_EQ(FitInside(GetParam().r, GetParam().area), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, FitInsideTest,
    ::testing::Values(
        FitCase{"InsideStays", {100, 100, 300, 200}, {0, 0, 1280, 1000}, {100, 100, 300, 200}},
        FitCase{"AboveTheTopComesDown", {50, -20, 600, 450}, {0, 0, 1280, 1000}, {50, 0, 600, 450}},
        FitCase{"PastTheRightEdgeMovesLeft", {1000, 10, 700, 500}, {0, 0, 1280, 1000}, {580, 10, 700, 500}},
        FitCase{"PastTheBottomMovesUp", {10, 800, 700, 500}, {0, 0, 1280, 1000}, {10, 500, 700, 500}},
        FitCase{"LargerThanTheAreaShrinks", {-50, -50, 2000, 1500}, {0, 24, 1280, 1000}, {0, 24, 1280, 1000}},
        FitCase{"AreaWithAnOffsetPanel", {0, 0, 300, 200}, {0, 30, 1280, 994}, {0, 30, 300, 200}},
        FitCase{"WorkspaceOfChildWindows", {420, 300, 700, 500}, {0, 0, 1000, 640}, {300, 140, 700, 500}},
        FitCase{"EmptyAreaLeavesItAlone", {-5, -5, 10, 10}, {}, {-5, -5, 10, 10}}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

struct FrameCase
{
    const char *name;
    std::optional<QRect> stored;
    QList<QRect> areas;
    QRect expected;
};

class PlaceFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PlaceFrameTest, CaptionStaysReachable)
{
    const FrameCase &c = GetParam();
    EXPECT_EQ(PlaceFrame(c.stored ? &*c.stored : nullptr, c.areas, QSize(600, 450)), c.expected);
}

const QRect LeftScreen(0, 0, 1280, 1024), RightScreen(1280, 0, 1920, 1080);

INSTANTIATE_TEST_SUITE_P(
    Frames, PlaceFrameTest,
    ::testing::Values(
        FrameCase{"FirstStartIsCentred", std::nullopt, {LeftScreen}, {340, 287, 600, 450}},
        FrameCase{"FirstStartOnTheFirstScreen", std::nullopt, {RightScreen, LeftScreen}, {1940, 315, 600, 450}},
        FrameCase{"FirstStartOnASmallScreenFits", std::nullopt, {{0, 0, 500, 400}}, {0, 0, 500, 400}},
        FrameCase{"NoSizeStoredIsAFirstStart", QRect(10, 10, 0, 0), {LeftScreen}, {340, 287, 600, 450}},
        FrameCase{"StoredOnScreenIsKept", QRect(40, 30, 900, 700), {LeftScreen}, {40, 30, 900, 700}},
        FrameCase{"StoredOffEveryScreenComesBack", QRect(-3000, 5000, 600, 450), {LeftScreen},
                  {0, 574, 600, 450}},
        FrameCase{"StoredOnTheSecondScreenStaysThere", QRect(2000, 100, 800, 600), {LeftScreen, RightScreen},
                  {2000, 100, 800, 600}},
        FrameCase{"StoredAcrossTwoScreensGoesToTheOneItMostlyCovers", QRect(1100, 100, 800, 600),
                  {LeftScreen, RightScreen}, {1280, 100, 800, 600}},
        FrameCase{"NoScreensLeaveTheStoredPlace", QRect(-10, -20, 600, 450), {}, {-10, -20, 600, 450}}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

struct OwnerCase
{
    const char *name;
    QRect owner;
    QRect expected;
};

class CentredOnTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(CentredOnTest, NeverPlacedWindowOpensOverItsOwner)
{
    EXPECT_EQ(CentredOn(QSize(360, 276), GetParam().owner, {LeftScreen, RightScreen}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, CentredOnTest,
    ::testing::Values(OwnerCase{"OwnerAtTheCorner", {0, 0, 600, 450}, {120, 87, 360, 276}},
                      OwnerCase{"OwnerCentred", {340, 287, 600, 450}, {460, 374, 360, 276}},
                      OwnerCase{"OwnerSmallerThanTheWindowAtTheEdge", {1180, 900, 100, 100}, {920, 748, 360, 276}},
                      OwnerCase{"OwnerOnTheSecondScreen", {1500, 100, 800, 600}, {1720, 262, 360, 276}}),
    [](const ::testing::TestParamInfo<OwnerCase> &info) { return std::string(info.param.name); });

struct NearCase
{
    const char *name;
    QRect owner;
    QList<QRect> taken;
    QRect expected;
};

class NearOwnerTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearOwnerTest, NeverPlacedWindowOpensNearItsOwnerClearOfTheOthers)
{
    const NearCase &c = GetParam();
    EXPECT_EQ(NearOwner(QSize(360, 276), c.owner, c.taken, {LeftScreen, RightScreen}), c.expected);
}

// Centred on the owner, then a window's width and 8 pixels to the right, to the left, a height
// and 8 below, above.
const QRect Owner(340, 287, 600, 450), Centred(460, 374, 360, 276);
INSTANTIATE_TEST_SUITE_P(
    Owners, NearOwnerTest,
    ::testing::Values(
        NearCase{"NothingOpenIsCentred", Owner, {}, Centred},
        NearCase{"OthersElsewhereLeaveItCentred", Owner, {{0, 0, 200, 200}, {1300, 0, 300, 300}}, Centred},
        NearCase{"CentreTakenGoesRight", Owner, {Centred}, {828, 374, 360, 276}},
        NearCase{"CentreAndRightTakenGoesLeft", Owner, {Centred, {828, 374, 360, 276}}, {92, 374, 360, 276}},
        NearCase{"ThreeTakenGoesBelow", Owner, {Centred, {828, 374, 360, 276}, {92, 374, 360, 276}},
                 {460, 658, 360, 276}},
        NearCase{"SameSpotTwiceIsStillTaken", Owner, {Centred, Centred}, {828, 374, 360, 276}},
        NearCase{"RightOffTheScreenIsPulledBackSoTheLeftIsTaken", {880, 287, 400, 450}, {{900, 374, 360, 276}},
                 {532, 374, 360, 276}},
        NearCase{"EverywhereTakenIsTheLeastCovered", Owner, {{0, 0, 1280, 700}}, {460, 658, 360, 276}}),
    [](const ::testing::TestParamInfo<NearCase> &info) { return std::string(info.param.name); });

struct BuilderCase
{
    const char *name;
    QRect owner;
    QSize frame;
    int controlHeight, lrSpace;
    QRect expected;
};

class BuilderFrameTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(BuilderFrameTest, OpensCentredAcrossAndBelowTheFirstToolbarRow)
{
    const BuilderCase &c = GetParam();
    EXPECT_EQ(BuilderFrame(c.frame, c.owner, c.controlHeight, c.lrSpace, {LeftScreen, RightScreen}), c.expected);
}

// Down by half the height difference + ControlHeight + 2 x LRSpace + 5; halves go to the even
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    Owners, BuilderFrameTest,
    ::testing::Values(
        BuilderCase{"SmallButtons", {340, 287, 600, 450}, {520, 400}, 24, 4, {380, 349, 520, 400}},
        BuilderCase{"LargeButtons", {340, 287, 600, 450}, {520, 400}, 38, 4, {380, 363, 520, 400}},
        BuilderCase{"OddDifferencesRoundToEven", {0, 0, 601, 451}, {500, 400}, 24, 4, {50, 63, 500, 400}},
        BuilderCase{"LargerThanTheOwner", {340, 287, 600, 450}, {700, 500}, 24, 4, {290, 299, 700, 500}},
        BuilderCase{"LargerByOddAmounts", {100, 100, 600, 450}, {601, 453}, 24, 4, {100, 135, 601, 453}},
        BuilderCase{"MaximizedOwner", {0, 0, 1280, 1024}, {700, 500}, 24, 4, {290, 299, 700, 500}},
        BuilderCase{"OwnerLowOnTheScreenKeepsItOnScreen", {300, 700, 600, 300}, {520, 400}, 24, 4,
                    {340, 624, 520, 400}},
        BuilderCase{"OwnerOnTheSecondScreen", {1500, 100, 800, 600}, {520, 400}, 24, 4, {1640, 237, 520, 400}}),
    [](const ::testing::TestParamInfo<BuilderCase> &info) { return std::string(info.param.name); });

// ---- a real main window across restarts -----------------------------------------------------------

using WindowPlacementTest = MainFormRunTest;

// Waits (with a deadline) until the window reports the place it was given: under X a move or a
// restored place is the window manager's to make, some time after it was asked for.
bool reaches(const QWidget &w, const QRect &place)
{
    return QTest::qWaitFor([&] { return w.geometry() == place; }, 10000);
}

TEST_F(WindowPlacementTest, FirstStartShowsTheWholeFrameInsideTheScreen)
{
    TMainForm &f = start();
    EXPECT_TRUE(available().contains(OuterGeometry(f))) << "frame off the available area";
    EXPECT_EQ(OuterGeometry(f).center(), available().center()); // centred, not at the corner
    stop();
    // The place the user had is the place the next start takes.
    TMainForm &again = start();
    EXPECT_TRUE(available().contains(OuterGeometry(again)));
    EXPECT_EQ(OuterGeometry(again).center(), available().center());
}

TEST_F(WindowPlacementTest, StoredPlaceComesBackAndOffScreenPlacesAreBroughtBack)
{
    const QRect screen = available();
    {
        TRegIniStore store = configKey();
        store.WriteInteger({}, QStringLiteral("LastX"), screen.left() + 40);
        store.WriteInteger({}, QStringLiteral("LastY"), screen.top() + 30);
        store.WriteInteger({}, QStringLiteral("LastCX"), screen.left() + 40 + 500);
        store.WriteInteger({}, QStringLiteral("LastCY"), screen.top() + 30 + 400);
    }
    TMainForm &f = start();
    EXPECT_EQ(f.geometry(), QRect(screen.topLeft() + QPoint(40, 30), QSize(500, 400)));
    f.setGeometry(QRect(screen.topLeft() + QPoint(70, 60), QSize(500, 400)));
    EXPECT_TRUE(reaches(f, QRect(screen.topLeft() + QPoint(70, 60), QSize(500, 400))));
    stop();
    EXPECT_EQ(configKey().ReadInteger({}, QStringLiteral("LastX"), 0), screen.left() + 70);
    EXPECT_EQ(start().geometry().topLeft(), screen.topLeft() + QPoint(70, 60)); // no creeping
    stop();

    // Stored at the corner, where the caption would be above the screen, or off every screen.
    for (const QRect stored : {QRect(screen.topLeft(), QSize(600, 450)), QRect(-4000, -20, 600, 450)}) {
        {
            TRegIniStore store = configKey();
            store.WriteInteger({}, QStringLiteral("LastX"), stored.left());
            store.WriteInteger({}, QStringLiteral("LastY"), stored.top());
            store.WriteInteger({}, QStringLiteral("LastCX"), stored.left() + stored.width());
            store.WriteInteger({}, QStringLiteral("LastCY"), stored.top() + stored.height());
        }
        TMainForm &off = start();
        EXPECT_TRUE(screen.contains(off.frameGeometry())) << "the frame is not wholly on the screen";
        EXPECT_EQ(off.size(), QSize(600, 450));
        stop();
    }
}

TEST_F(WindowPlacementTest, EveryNewDocumentWindowFitsInsideTheWorkspace)
{
    Maximize = false;
    TMainForm &f = start();
    f.resize(700, 500);
    ASSERT_TRUE(WaitForWindowSettled(f));
    settle();
    QMdiArea *area = f.findChild<QMdiArea *>();
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 5; ++i)
        f.RunHandler(QStringLiteral("New1Click"));
    settle();
    const QList<TMDIChild *> children = f.Documents->Children();
    ASSERT_EQ(children.size(), 5);
    for (TMDIChild *child : children)
        EXPECT_TRUE(area->viewport()->rect().contains(child->geometry()))
            << child->windowTitle().toStdString() << " at " << child->geometry().x() << ","
            << child->geometry().y() << " " << child->width() << "x" << child->height();
}

// Each tool window closed with its own close button stays closed at the next start; one left
// open comes back where it was.
TEST_F(WindowPlacementTest, ToolWindowsClosedByTheUserStayClosed)
{
    struct Tool
    {
        const char *command;
        std::function<TToolWindow *()> window;
        bool *visible;
    };
    const Tool tools[] = {
        {"WindowManager1Click", [] { return static_cast<TToolWindow *>(WinMgr); }, &WMVisible},
        {"FileTracker1Click", [] { return static_cast<TToolWindow *>(Filetracker); }, &FTVisible},
        {"Manageclipboardcontents1Click", [] { return static_cast<TToolWindow *>(PrivateClip); }, &PCVisible},
        {"Findresults1Click", [] { return static_cast<TToolWindow *>(FinderResults); }, &PFVisible},
    };
    const QString visibleNames[] = {"WMVisible", "FTVisible", "PCVisible", "PFVisible"};
    configKey().WriteBool({}, QStringLiteral("PCMsg"), true); // the clipboard's one-time notice was seen
    for (const Tool &tool : tools) {
        SCOPED_TRACE(tool.command);
        start().RunHandler(QString::fromLatin1(tool.command));
        settle();
        TToolWindow *w = tool.window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        // The window manager places a window as it maps it; a move asked for before that is
        // undone by the manager's own placement (and that place is then the one kept at exit).
        // So the move waits until the manager is done with the window (off X: at once).
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_TRUE(WaitForWindowSettled(*w)) << "the window manager did not settle the window";
        // Where the user puts it, inside the screen.
        const QRect placed(available().topLeft() + QPoint(120, 90), QSize(380, 260));
        w->setGeometry(placed);
        // Under X the window has its new place once the window manager has made the move.
        EXPECT_TRUE(reaches(*w, placed)) << "moved to " << w->geometry().x() << "," << w->geometry().y();
        ASSERT_TRUE(WaitForWindowSettled(*w));
        settle();
        stop();
        TToolWindow *back = (start(), tool.window());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isVisible()) << "open at exit, open again";
        // Under X the stored place is the one asked of the window manager as the window maps.
        EXPECT_TRUE(reaches(*back, placed)) << "back at " << back->geometry().x() << "," << back->geometry().y()
                                            << " " << back->geometry().width() << "x" << back->geometry().height();
        ASSERT_TRUE(WaitForWindowSettled(*back)) << "the window manager did not settle the window";
        EXPECT_EQ(back->geometry(), placed) << "the window manager moved it again";
        EXPECT_TRUE(available().contains(back->geometry()));

        // The close button is clicked where the window is on the screen.
        clickCaption(*back, back->CloseBtn);
        EXPECT_FALSE(back->isVisible());
        stop();
        start();
        EXPECT_FALSE(tool.window()->isVisible()) << "closed by the user, open again";
        stop();
    }
    for (const QString &name : visibleNames)
        EXPECT_FALSE(configKey().ReadBool({}, name, true)) << name.toStdString();
}

TEST_F(WindowPlacementTest, ToolWindowNeverPlacedOpensInsideTheScreenOffTheMenuBar)
{
    TMainForm &f = start();
    f.RunHandler(QStringLiteral("FileTracker1Click"));
    settle();
    ASSERT_NE(Filetracker, nullptr);
    EXPECT_TRUE(available().contains(Filetracker->geometry()));
    EXPECT_FALSE(Filetracker->geometry().intersects(f.menuBar()->geometry().translated(f.geometry().topLeft())));
}

// ---- never placed, and what the store holds --------------------------------------------------

struct ToolOf
{
    const char *prefix;
    std::function<TToolWindow *()> window;
};
const ToolOf ToolWindows[] = {
    {"WM", [] { return static_cast<TToolWindow *>(WinMgr); }},
    {"FT", [] { return static_cast<TToolWindow *>(Filetracker); }},
    {"PC", [] { return static_cast<TToolWindow *>(PrivateClip); }},
    {"PF", [] { return static_cast<TToolWindow *>(FinderResults); }},
};

// Waits (with a deadline) until the window is on the screen and its place is the one the window
// system settled on.
void waitPlaced(QWidget &w)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QRect last;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect now = w.frameGeometry();
            const bool same = now == last;
            last = now;
            return same;
        },
        5000));
}

// After a first run that never opened them, the tool windows still count as never placed: each
// opens near the main window and over none of the others, wherever the user has the main window.
TEST_F(WindowPlacementTest, ToolWindowsNeverPlacedOpenNearTheMainWindowClearOfEachOther)
{
    configKey().WriteBool({}, QStringLiteral("PCMsg"), true); // the clipboard's one-time notice was seen
    start();
    stop();
    for (const ToolOf &tool : ToolWindows) {
        const QString p = QString::fromLatin1(tool.prefix);
        EXPECT_EQ(QList<int>({configKey().ReadInteger({}, p + "LastX", -1), configKey().ReadInteger({}, p + "LastY", -1),
                              configKey().ReadInteger({}, p + "LastCX", -1), configKey().ReadInteger({}, p + "LastCY", -1)}),
                  QList<int>({0, 0, 360, 276}))
            << tool.prefix << " never shown, yet its place was stored";
    }

    // The results window, the window manager and the file tracker open wide enough for their
    // columns: here they are narrow, so that all four windows find room around the main window on a small screen.
    for (int c = 0; c < 5; ++c)
        configKey().WriteInteger({}, QStringLiteral("PFCol%1").arg(c), 50);
    for (int c = 0; c < 4; ++c)
        configKey().WriteInteger({}, QStringLiteral("WMCol%1").arg(c), 50);
    for (int c = 0; c < 5; ++c)
        configKey().WriteInteger({}, QStringLiteral("FTCol%1").arg(c), 50);
    TMainForm &f = start();
    // The user keeps the main window small, at the screen's top left. Under X the window manager
    // must hold the window first: a move asked of a window it has yet to frame is made by the
    // server at once, and then undone by the manager's own placement when it comes to the window.
    // The move is done when the manager has made it (the window reports its new place only then):
    // the tool windows are placed by where the main window is, and two equal readings in a row may
    // both precede the move on a busy machine.
    ASSERT_TRUE(WaitForWindowSettled(f)) << "the window manager did not settle the main window";
    const QRect wanted(available().topLeft() + QPoint(10, 40), QSize(390, 260));
    f.setGeometry(wanted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.geometry().topLeft() == wanted.topLeft(); }, 10000))
        << "the main window stayed at " << f.geometry().x() << "," << f.geometry().y();
    ASSERT_TRUE(WaitForWindowSettled(f)) << "the window manager did not settle the moved main window";
    waitPlaced(f);
    const QRect mainFrame = f.frameGeometry();
    QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    f.RunHandler(QStringLiteral("Findresults1Click"));
    QList<QRect> frames;
    for (const ToolOf &tool : ToolWindows) {
        SCOPED_TRACE(tool.prefix);
        TToolWindow *w = tool.window();
        ASSERT_NE(w, nullptr);
        waitPlaced(*w);
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(available().contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                 << frame.height();
        // Over the main window or beside it.
        EXPECT_TRUE(frame.intersects(mainFrame.adjusted(-32, -32, 32, 32)))
            << "far from the main window: " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " beside " << mainFrame.x() << "," << mainFrame.y() << " " << mainFrame.width()
            << "x" << mainFrame.height() << ", which is now at " << f.frameGeometry().x() << ","
            << f.frameGeometry().y();
        for (const QRect &other : std::as_const(frames))
            EXPECT_FALSE(frame.intersects(other)) << "over another tool window";
        frames << frame;
    }
}

// The tool windows with columns of their own, never placed and opened by their keys, show every
// column and every status panel's text whole.
TEST_F(WindowPlacementTest, ToolWindowsNeverPlacedShowEveryColumnAndPanelWhole)
{
    configKey().WriteBool({}, QStringLiteral("PCMsg"), true);
    TMainForm &f = start();
    waitPlaced(f);
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<TToolWindow *()> window;
    };
    const Case cases[] = {
        {"window manager", Qt::Key_M, Qt::ControlModifier, [] { return static_cast<TToolWindow *>(WinMgr); }},
        {"file tracker", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier,
         [] { return static_cast<TToolWindow *>(Filetracker); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ActivateWindowAsUser(f));
        QTest::keyClick(f.windowHandle(), c.key, c.modifiers);
        TToolWindow *w = c.window();
        ASSERT_NE(w, nullptr);
        waitPlaced(*w);
        const TCoolListView *list = w->List;
        int columns = 0;
        for (int col = 0; col < list->header()->count(); ++col)
            columns += list->columnWidth(col);
        EXPECT_LE(columns, list->viewport()->width()) << "columns cut by a window " << w->width() << " wide";
        for (const QLabel *panel : w->Panels) {
            const QFontMetrics metrics = panel->fontMetrics();
            EXPECT_GE(panel->contentsRect().width() - metrics.horizontalAdvance(QLatin1Char('x')) / 2,
                      metrics.horizontalAdvance(panel->text()))
                << "\"" << panel->text().toStdString() << "\" cut";
        }
    }
}

// File > File Finders > Last Didoz Azizid results, through the menu's keys; the results window
// shown.
void OpenLastResultsByKeys(TMainForm &f)
{
    QWidget *typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(typedInto, Qt::Key_F, Qt::AltModifier);
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_L}) {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
        QWidget *menu = QApplication::activePopupWidget();
        QTest::keyClick(menu, key);
        if (key == Qt::Key_F)
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != menu; }, 5000))
                << "no File Finders menu";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return FinderResults && FinderResults->isVisible(); }, 5000));
}

// The results window, never placed, opens wide enough to show every one of its columns whole:
// File > File Finders > Last Didoz Azizid results, through the menu's keys.
TEST_F(WindowPlacementTest, ResultsWindowNeverPlacedShowsEveryColumnWhole)
{
    configKey().WriteBool({}, QStringLiteral("PCMsg"), true);
    TMainForm &f = start();
    waitPlaced(f);
    ASSERT_NO_FATAL_FAILURE(OpenLastResultsByKeys(f));
    waitPlaced(*FinderResults);
    const TCoolListView *list = FinderResults->PFList;
    int columns = 0;
    for (int c = 0; c < list->header()->count(); ++c)
        columns += list->columnWidth(c);
    EXPECT_LE(columns, list->viewport()->width()) << "columns cut by a window " << FinderResults->width() << " wide";
}

// A search's hits come into the results window after it opened: on a fresh profile the window
// follows its columns as their rows make them wider, so that every column shows whole (up to the
// screen's width); a size the user left it at before is kept.
struct ResultsWidthCase
{
    const char *name;
    QRect stored; // the window's stored place; null: a fresh profile
};

class ResultsWidthTest : public MainFormRunTest, public ::testing::WithParamInterface<ResultsWidthCase> {};

TEST_P(ResultsWidthTest, HitsAfterOpeningShowEveryColumnOnAFreshProfileOnly)
{
    const ResultsWidthCase &c = GetParam();
    {
        TRegIniStore store = configKey();
        store.WriteBool({}, QStringLiteral("PCMsg"), true);
        if (!c.stored.isNull()) {
            store.WriteInteger({}, QStringLiteral("PFLastX"), c.stored.left());
            store.WriteInteger({}, QStringLiteral("PFLastY"), c.stored.top());
            store.WriteInteger({}, QStringLiteral("PFLastCX"), c.stored.left() + c.stored.width());
            store.WriteInteger({}, QStringLiteral("PFLastCY"), c.stored.top() + c.stored.height());
        }
    }
    TMainForm &f = start();
    waitPlaced(f);
    ASSERT_NO_FATAL_FAILURE(OpenLastResultsByKeys(f));
    waitPlaced(*FinderResults);
    ASSERT_TRUE(WaitForWindowSettled(*FinderResults));
    const QSize opened = FinderResults->size();

    // Hits in deep folders, as a search reports them.
    QList<TSearchHit> hits;
    for (int i = 0; i < 3; ++i) {
        TSearchHit hit;
        hit.Path = QStringLiteral("/home/someone/work/module%1/notes/report%1.txt").arg(i);
        hit.Size = 1234567;
        hit.Created = QStringLiteral("12/17/26 05:06:07");
        hit.Written = QStringLiteral("12/17/26 05:06:08");
        hits << hit;
    }
    FinderResults->AddItems(hits);
    const TCoolListView *list = FinderResults->PFList;
    const auto columns = [list] {
        int sum = 0;
        for (int column = 0; column < list->header()->count(); ++column)
            sum += list->columnWidth(column);
        return sum;
    };
    ASSERT_GT(columns(), opened.width()) << "the hits' columns fit the window as it opened";
    if (c.stored.isNull()) {
        const int room = QGuiApplication::primaryScreen()->availableGeometry().width();
        EXPECT_TRUE(QTest::qWaitFor([&] { return columns() <= list->viewport()->width(); }, 5000))
            << "columns " << columns() << " wide in a window " << FinderResults->width() << " wide";
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(OuterGeometry(*FinderResults)));
        EXPECT_LE(FinderResults->width(), room);
    } else {
        settle();
        EXPECT_EQ(FinderResults->size(), opened);
        EXPECT_EQ(FinderResults->size(), c.stored.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ResultsWidthTest,
                         ::testing::Values(ResultsWidthCase{"FreshProfile", QRect()},
                                           ResultsWidthCase{"StoredSize", QRect(120, 140, 480, 300)}),
                         [](const auto &info) { return std::string(info.param.name); });

// The windows open at the last exit come back at start, and the keys stay with the main window:
// Alt+F opens its File menu.
TEST_F(WindowPlacementTest, ToolWindowsOpenAtStartLeaveTheKeysWithTheMainWindow)
{
    {
        TRegIniStore store = configKey();
        store.WriteBool({}, QStringLiteral("PCMsg"), true);
        for (const char *name : {"WMVisible", "PFVisible", "FTVisible"})
            store.WriteBool({}, QString::fromLatin1(name), true);
    }
    TMainForm &f = start();
    ASSERT_TRUE(FinderResults && FinderResults->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != nullptr; }, 5000));
    EXPECT_EQ(QApplication::activeWindow(), &f);
    // The keys go where the window system sends them: the focused widget of the active window.
    QWidget *typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(typedInto, nullptr);
    QTest::keyClick(typedInto, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
        << "Alt+F opened no menu";
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, f.menuBar()->actions().value(0) ? f.menuBar()->actions().value(0)->menu() : nullptr)
        << "not the main window's File menu";
    EXPECT_TRUE(FinderResults->SpeedSearch->SS->text().isEmpty()) << "typed into the results window";
    QTest::keyClick(menu, Qt::Key_Escape);
}

// Whatever numbers the store holds for the main window, the four tool windows and their toolbars,
// every window opens inside the screen and nothing overflows on the way (the sanitizers stop the
// test at the first overflow). Edges a window cannot be used at (no size, beyond any screen,
// smaller than the window can be used at) count as none: each window opens as at a first start,
// the main window centred at its default size, the tool windows at theirs near it and clear of
// each other, never at the screen's corner one over the other.
struct StoredCase
{
    const char *name;
    int x, y, cx, cy;
    bool usable; // a place the windows can be used at
};

class StoredNumbersTest : public MainFormRunTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredNumbersTest, EveryWindowLandsOnTheScreen)
{
    const StoredCase &c = GetParam();
    {
        TRegIniStore store = configKey();
        store.WriteBool({}, QStringLiteral("PCMsg"), true);
        for (const QString &p : {QString(), QStringLiteral("WM"), QStringLiteral("FT"), QStringLiteral("PC"), QStringLiteral("PF")}) {
            store.WriteInteger({}, p + "LastX", c.x);
            store.WriteInteger({}, p + "LastY", c.y);
            store.WriteInteger({}, p + "LastCX", c.cx);
            store.WriteInteger({}, p + "LastCY", c.cy);
            if (!p.isEmpty())
                store.WriteBool({}, p + "Visible", true);
        }
        // Each tool window's toolbar floating at the same numbers.
        TRegIniStore positions;
        for (const char *bar : {"TWinMgr.WMTBSmall", "TFiletracker.FTTBSmall", "TPrivateClip.PCTBSmall",
                                "TFinderResults.PFTBSmall"}) {
            const QString section = TDToolBar::PositionsKey(ConfigName) + "\\" + QString::fromLatin1(bar);
            const auto put = [&](const char *name, int value) {
                positions.WriteString(section, QString::fromLatin1(name), QString::number(value));
            };
            put("FloatIndex", c.cx);
            put("FloatLeft", c.x);
            put("FloatTop", c.y);
            put("LastDockedStatus", c.cy);
            put("Status", dsFloat);
            put("DockLeft", c.cx);
            put("DockTop", c.cy);
        }
        positions.Flush();
    }
    TMainForm &f = start();
    EXPECT_TRUE(available().contains(f.frameGeometry())) << "main window";
    if (!c.usable) {
        EXPECT_EQ(f.size(), TMainPlacement::DefaultSize) << "main window";
        EXPECT_EQ(OuterGeometry(f).center(), available().center()) << "main window";
    }
    QList<QRect> frames;
    for (const ToolOf &tool : ToolWindows) {
        SCOPED_TRACE(tool.prefix);
        TToolWindow *w = tool.window();
        ASSERT_NE(w, nullptr);
        waitPlaced(*w);
        ASSERT_TRUE(WaitForWindowSettled(*w)); // the place the window system has settled on
        const QRect frame = OuterGeometry(*w);
        EXPECT_TRUE(available().contains(frame));
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_GE(frame.width(), least.width());
        EXPECT_GE(frame.height(), least.height());
        if (!c.usable) {
            const int width = std::max(int(TToolWindow::DefaultWidth), w->OpenWideForColumns ? w->ColumnsWidth() : 0);
            EXPECT_EQ(w->size(), QSize(width, TToolWindow::DefaultHeight).expandedTo(least));
            EXPECT_TRUE(frame.intersects(OuterGeometry(f).adjusted(-32, -32, 32, 32))) << "far from the main window";
            // Beside the others where the screen has room; on a small one, never over most of one.
            for (const QRect &other : std::as_const(frames)) {
                const QRect common = frame.intersected(other);
                EXPECT_LT(common.width() * common.height() * 2, frame.width() * frame.height())
                    << "over another tool window";
            }
        }
        frames << frame;
        TDToolBar *bar = w->ToolBar;
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
        EXPECT_EQ(bar->DockStatus(), dsFloat);
        EXPECT_TRUE(available().intersects(bar->frameGeometry()));
    }
}

constexpr int IntMin = std::numeric_limits<int>::min(), IntMax = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Stores, StoredNumbersTest,
    ::testing::Values(StoredCase{"LeftMinRightMax", IntMin, 0, IntMax, 276, false},
                      StoredCase{"AllMinToAllMax", IntMin, IntMin, IntMax, IntMax, false},
                      StoredCase{"AllMax", IntMax, IntMax, IntMax, IntMax, false},
                      StoredCase{"AllMin", IntMin, IntMin, IntMin, IntMin, false},
                      StoredCase{"RightBeforeLeft", 100, 100, 50, 50, false},
                      StoredCase{"Zero", 0, 0, 0, 0, false},
                      StoredCase{"SmallerThanUsable", 100, 100, 140, 130, false},
                      StoredCase{"OffTheLeft", -100000, 100, -99400, 600, true},
                      StoredCase{"OffTheRight", 100000, 100, 100600, 600, true},
                      StoredCase{"OffTheTop", 100, -100000, 700, -99500, true},
                      StoredCase{"OffTheBottom", 100, 100000, 700, 100500, true}),
    [](const ::testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

} // namespace
