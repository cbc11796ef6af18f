// A window hidden and shown again while the window manager is still letting it go comes back on
// the screen (it used to stay unmapped for good: a modal dialog nobody could see).
#include "platform/windowremap.h"
#include "stoppedwm.h"
#include "windowsettle.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <signal.h>

namespace {

TEST(WindowRemapTest, ADialogHiddenAndShownAgainWhileTheManagerIsBehindComesBack)
{
    const QByteArray wm = qgetenv("ZORVEK_TEST_WM_PID");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || wm.isEmpty())
        GTEST_SKIP() << "needs the window manager of the X window tests";
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(WaitForWindowSettled(owner));
    // Hidden once the manager has framed it, or right after the first show, before the manager
    // came to it; modeless, or made modal in between as a dialog's exec does.
    for (const bool framedFirst : {true, false})
        for (const bool modal : {false, true}) {
            SCOPED_TRACE(std::string(framedFirst ? "framed" : "new") + (modal ? ", modal" : ", modeless"));
            QDialog dialog(&owner);
            dialog.resize(240, 120);
            if (framedFirst) {
                dialog.show();
                ASSERT_TRUE(WaitForWindowSettled(dialog));
                ASSERT_TRUE(WindowHeldByManager(*dialog.windowHandle()));
            }
            {
                TStoppedWindowManager manager(pid_t(wm.toInt()));
                ASSERT_TRUE(manager.Stopped);
                if (!framedFirst)
                    dialog.show();
                dialog.hide();
                // The manager comes to the hide only now, while the dialog is being shown again.
                manager.ResumeAfter(std::chrono::milliseconds(300));
                dialog.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
                dialog.show();
            }
            // On the screen and the manager's again (framed, with its state), not left unmapped
            // or mapped on the root window where no manager moves, stacks or focuses it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, 10000)) << "the dialog never came back";
            EXPECT_TRUE(QTest::qWaitFor([&] { return WindowHeldByManager(*dialog.windowHandle()); }, 10000))
                << "the window manager let the dialog go";
            EXPECT_TRUE(WaitForWindowSettled(dialog));
        }
}

} // namespace
