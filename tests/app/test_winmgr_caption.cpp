// The window manager's caption bar in a real main window: its title and buttons, the toolbar size,
// on-top above the main window, roll-up kept across a close, maximize, and moving by the title.
#include "mainwindow_fixture.h"
#include "components/coollist1.h"
#include "components/windowmgr.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with the window manager shown over a main window holding one new untitled
// document, at a placement stored before it opened.
class WinMgrCaptionTest : public MainWindowTest
{
protected:
    WinMgrCaptionTest() { ExpectAllAnswered = false; }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        settle();
        // The tests below expect a geometry of (30, 40, 400, 300) from these, so the stored width
        // and height run 30 and 40 larger than the window's own.
        WMLastX = 30, WMLastY = 40, WMLastCX = 430, WMLastCY = 340;
        // The untitled document gives the list its one row before the window manager is opened.
        form->RunHandler(QStringLiteral("New1Click"));
        form->RunHandler(QStringLiteral("WindowManager1Click"));
        settle();
        ASSERT_NE(WinMgr, nullptr);
        ASSERT_TRUE(WinMgr->isVisible());
    }

    // A press and release on a caption item, through the bar's widget.
    static void click(TQJCaptionBarComponent *item)
    {
        // Items are laid out first so their rects match the bar's current size, for example after
        // a roll-up. ItemRect is in the window's coordinates and is mapped into the view's before
        // the click.
        TQJCaptionBar &bar = *WinMgr->CaptionBar();
        bar.LayoutItems();
        QWidget *view = bar.View();
        const QPoint at = view->mapFrom(WinMgr, bar.ItemRect(item).center());
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        // The click's effects, such as a close or a new geometry, are let through before the
        // caller checks them.
        settle();
    }
};

} // namespace

TEST_F(WinMgrCaptionTest, CaptionCarriesTheTitleAndTheButtonsInTheirOrder)
{
    TQJCaptionBar &bar = *WinMgr->CaptionBar();
    QStringList names;
    for (int i = 0; i < bar.ItemCount(); ++i)
        names << bar.Item(i)->Name;
    // Two system buttons, then roll-up, toolbar size and on-top, then the title glyph.
    EXPECT_EQ(names, QStringList({"QJCaptionBarSystemButton1", "QJCaptionBarSystemButton2", "RollupBtn",
                                  "TBSizeBtn", "OnTopBtn", "QJCaptionBarGlyph1"}));
    EXPECT_EQ(bar.Title()->Caption(), QStringLiteral("Window Manager"));
    EXPECT_EQ(WinMgr->TBSizeBtn->Caption(), QStringLiteral("TB"));
    EXPECT_EQ(WinMgr->WMList->Items().Count(), 1); // the new document's row, under the bar
}

TEST_F(WinMgrCaptionTest, ToolbarSizeAndOnTopButtonsRunTheWindowsOperations)
{
    const QString mode = WMTBMode;
    // A second click must bring back the mode from before, so the button toggles between two
    // modes.
    click(WinMgr->TBSizeBtn);
    EXPECT_NE(WMTBMode, mode);
    click(WinMgr->TBSizeBtn);
    EXPECT_EQ(WMTBMode, mode);

    click(WinMgr->OnTopBtn);
    EXPECT_TRUE(WinMgr->OnTop());
    // On-top is made by making the main window the transient parent, and WMOnTop keeps it across a
    // close and the next open.
    EXPECT_EQ(WinMgr->windowHandle()->transientParent(), form->windowHandle());
    WinMgr->close();
    EXPECT_TRUE(WMOnTop);
    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_EQ(WinMgr->windowHandle()->transientParent(), form->windowHandle());
    click(WinMgr->OnTopBtn);
    EXPECT_FALSE(WinMgr->OnTop());
    EXPECT_EQ(WinMgr->windowHandle()->transientParent(), nullptr);
}

TEST_F(WinMgrCaptionTest, RolledUpAcrossACloseRollsDownToTheHeightFromBefore)
{
    ASSERT_EQ(WinMgr->geometry(), QRect(30, 40, 400, 300));
    click(WinMgr->RollupBtn);
    EXPECT_TRUE(WinMgr->RolledUp());
    // Rolled up, only the caption is left: two frame widths plus the caption bar's height.
    EXPECT_EQ(WinMgr->height(), 2 * WinMgr->FrameWidth() + WinMgr->CaptionBar()->Height());
    EXPECT_FALSE(WinMgr->WMList->isVisible());

    click(WinMgr->CloseBtn);
    EXPECT_FALSE(WinMgr->isVisible());
    EXPECT_TRUE(WMRolledUp);
    // The stored placement keeps the size from before the roll-up, not the rolled-up height.
    EXPECT_EQ(QList<int>({WMLastX, WMLastY, WMLastCX, WMLastCY}), QList<int>({30, 40, 430, 340}));

    form->RunHandler(QStringLiteral("WindowManager1Click"));
    settle();
    EXPECT_TRUE(WinMgr->RolledUp());
    click(WinMgr->RollupBtn);
    EXPECT_FALSE(WinMgr->RolledUp());
    EXPECT_EQ(WinMgr->geometry(), QRect(30, 40, 400, 300));
    EXPECT_TRUE(WinMgr->WMList->isVisible());
}

TEST_F(WinMgrCaptionTest, MaximizesAndMovesByItsCaption)
{
    click(WinMgr->MaximizeBtn);
    EXPECT_TRUE(WinMgr->isMaximized());
    click(WinMgr->MaximizeBtn);
    EXPECT_FALSE(WinMgr->isMaximized());

    const QPoint start = WinMgr->pos();
    TQJCaptionBar &bar = *WinMgr->CaptionBar();
    QWidget *view = bar.View();
    // Dragging by the title glyph moves the window by exactly the mouse's offset of 25 by 35.
    const QPoint at = view->mapFrom(WinMgr, bar.ItemRect(WinMgr->TitleGlyph).center());
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(25, 35));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(25, 35));
    EXPECT_EQ(WinMgr->pos(), start + QPoint(25, 35));
}
