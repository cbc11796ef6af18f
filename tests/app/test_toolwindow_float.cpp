// A tool window's toolbar floated by the user (a double click) goes away with its window and comes
// back above it when the window is opened again, where it can be seen and clicked, and stays above
// it when the window is brought to the front. The stacking is the window manager's, so the checks
// ask the window system which window is under a point of the toolbar (xcb run, xcb-tests.txt).
#include "app/mainform_run.h"
#include "components/DToolBar.h"
#include "components/toolwindow.h"
#include "platform/windowframe.h"
#include "components/windowmgr.h"
#include "tools/powfinder.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct FloatCase
{
    const char *name;
    std::function<TToolWindow *()> window;
    // How the user opens it: a key on the main window, or (without a key) its menu command.
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *command;
};

void PrintTo(const FloatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FloatingToolbarTest : public MainFormRunTest, public ::testing::WithParamInterface<FloatCase>
{
protected:
    void open(TMainForm &f)
    {
        const FloatCase &c = GetParam();
        // The keys reach the main window once it is the active one (as after the user's click).
        ASSERT_TRUE(ActivateWindowAsUser(f));
        if (c.key)
            QTest::keyClick(&f, Qt::Key(c.key), c.modifiers);
        else
            f.RunHandler(QString::fromLatin1(c.command));
    }

    // The window the window system shows at the toolbar's middle, once it has settled (deadline).
    static bool onTopAtItsMiddle(TDToolBar &bar)
    {
        return QTest::qWaitFor(
            [&] { return QApplication::topLevelAt(OuterGeometry(bar).center()) == &bar; }, 5000);
    }
};

TEST_P(FloatingToolbarTest, ComesBackAboveItsWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the stacking of windows is the window manager's (xcb run)";
    configKey().WriteBool({}, QStringLiteral("PCMsg"), true); // the clipboard's one-time notice was seen
    TMainForm &f = start();
    open(f);
    TToolWindow *w = GetParam().window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TDToolBar &bar = *w->ToolBar;

    // A double click on the toolbar's free end floats it; the user drags it over the window.
    const QPoint free(bar.width() - 3, bar.height() / 2);
    ASSERT_EQ(bar.childAt(free), nullptr);
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, free);
    ASSERT_EQ(bar.DockStatus(), dsFloat);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.move(OuterGeometry(*w).center() - QPoint(bar.width() / 2, bar.height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OuterGeometry(*w).contains(OuterGeometry(bar).center()); }, 5000));
    EXPECT_TRUE(onTopAtItsMiddle(bar)) << "floated, not above its window";

    // Closed with its caption's close button, the toolbar goes with it.
    clickCaption(*w, w->CloseBtn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible() && !bar.isVisible(); }, 5000));

    // Opened again: the toolbar is back above it, and stays above it when the window comes to the
    // front over the main window.
    open(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OuterGeometry(*w).contains(OuterGeometry(bar).center()); }, 5000))
        << "opened again, the toolbar is away from its window";
    EXPECT_TRUE(onTopAtItsMiddle(bar)) << "opened again, the toolbar is under its window";

    f.raise();
    f.activateWindow();
    w->raise();
    w->activateWindow();
    EXPECT_TRUE(onTopAtItsMiddle(bar)) << "the window came to the front without its toolbar";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FloatingToolbarTest,
    ::testing::Values(
        FloatCase{"WindowManager", [] { return static_cast<TToolWindow *>(WinMgr); }, Qt::Key_M, Qt::ControlModifier, ""},
        FloatCase{"FileTracker", [] { return static_cast<TToolWindow *>(Filetracker); }, Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier, ""},
        FloatCase{"PrivateClipboard", [] { return static_cast<TToolWindow *>(PrivateClip); }, Qt::Key_O,
                  Qt::ControlModifier | Qt::ShiftModifier, ""},
        FloatCase{"Results", [] { return static_cast<TToolWindow *>(FinderResults); }, 0, {}, "Findresults1Click"}),
    [](const ::testing::TestParamInfo<FloatCase> &info) { return std::string(info.param.name); });

} // namespace
