#include "testhome.h"
#include "windowsettle.h"

#include "components/mProgressForm.h"
#include "config/settings.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int progressWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmProgress *>(w))
            ++n;
    return n;
}

TEST(ProgressWindow, ShowTwiceMakesOneWindowAndHideWithoutShowDoesNothing)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    TmProgressWnd wnd(&owner);
    wnd.Hide();
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(progressWindows(), 0);

    wnd.Min = 1;
    wnd.Max = 7;
    wnd.Width = 300;
    wnd.Show();
    wnd.Show();
    EXPECT_EQ(progressWindows(), 1);
    ASSERT_NE(wnd.Form(), nullptr);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(wnd.Form()->isEnabled());
    EXPECT_EQ(wnd.Form()->windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(wnd.Form()->width(), 300);
    EXPECT_EQ(wnd.Form()->ProgressBar->minimum(), 1);
    EXPECT_EQ(wnd.Form()->ProgressBar->maximum(), 7);
    EXPECT_EQ(wnd.Form()->ProgressBar->geometry().left(), 20);
    EXPECT_EQ(wnd.Form()->ProgressBar->width(), 260);
    wnd.SetPosition(4);
    EXPECT_EQ(wnd.Form()->ProgressBar->value(), 4);
    // The user cannot close it.
    wnd.Form()->close();
    EXPECT_TRUE(wnd.Form()->isVisible());
    // While shown a caption only retitles the window.
    wnd.setCaption(QStringLiteral("Loading"));
    EXPECT_EQ(wnd.Form()->windowTitle(), QStringLiteral("Loading"));
    EXPECT_EQ(wnd.Caption(), QStringLiteral("Progress"));

    wnd.Hide();
    EXPECT_EQ(progressWindows(), 0);
    EXPECT_TRUE(owner.isEnabled());
    wnd.SetPosition(5);  // hidden: nothing
}

TEST(ProgressWindow, CentredOverItsOwnerUnlessTheHandlerMovesIt)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(WaitForWindowSettled(owner)); // framed: the frame the window is centred over stays
    TmProgressWnd wnd(&owner);
    wnd.Show();
    const QRect o = OuterGeometry(owner);
    EXPECT_EQ(wnd.Form()->pos(), QPoint(o.left() + o.width() / 2 - wnd.Form()->width() / 2,
                                         o.top() + o.height() / 2 - wnd.Form()->height() / 2));
    wnd.Hide();
    wnd.OnPositionWindow = [](QObject *, int &left, int &top) {
        left = 7;
        top = 9;
    };
    wnd.Show();
    EXPECT_EQ(wnd.Form()->pos(), QPoint(7, 9));
}

// A command of the main window that fails while its progress window is shown: the guard shows
// the error and the main window is usable again.
TEST(ProgressWindow, MainWindowIsEnabledAgainAfterAFailedCommand)
{
    TTestHome home;
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
    {
        TMainForm form(QStringList{});
        form.show();
        TmProgressWnd progress(&form);
        bool disabledInside = false;
        form.BindHandler(QStringLiteral("New1Click"), [&] {
            TProgressShowing showing(progress);
            progress.SetPosition(50);
            disabledInside = !form.isEnabled();
            throw std::runtime_error("results file damaged");
        });
        prompts.pushButton(mbOK);
        form.Menus.action(QStringLiteral("New1"))->trigger();
        EXPECT_TRUE(disabledInside);
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked().at(0).Text, QStringLiteral("results file damaged"));
        EXPECT_TRUE(form.isEnabled());
        EXPECT_FALSE(progress.Shown());
        EXPECT_EQ(progressWindows(), 0);
    }
}

TEST(ProgressWindow, DestroyingTheComponentEnablesTheOwner)
{
    QWidget owner;
    owner.show();
    {
        TmProgressWnd wnd(&owner);
        wnd.Show();
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(progressWindows(), 0);
}

} // namespace
