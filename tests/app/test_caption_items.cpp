// Presses on caption-bar items: clicks and double clicks, toggles, drags off and back, popups,
// disabled items; moving and sizing the frame where the window system leaves it to the frame.
#include "components/QJCapItm.h"
#include "components/toolwindowframe.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Counts
{
    int Clicks = 0, DblClicks = 0, Downs = 0, Ups = 0;
};

// A shown frame with one extra button "B" at the left of the bar, counting its events.
class CaptionItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Frame.AddStandardItems(QStringLiteral("Results"));
        Button = Bar().AddItem<TQJCaptionBarButton>();
        Button->setCaption(QStringLiteral("B"));
        Button->setWidth(20);
        Button->setHeight(14);
        Button->OnClick = [this](TQJCaptionBarComponent *) { ++Count.Clicks; };
        Button->OnMouseDown = [this](TQJCaptionBarComponent *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ++Count.Downs;
        };
        Button->OnMouseUp = [this](TQJCaptionBarComponent *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ++Count.Ups;
        };
        Frame.setGeometry(100, 100, 300, 150);
        Frame.show();
        Bar().LayoutItems();
    }
    TQJCaptionBar &Bar() { return *Frame.CaptionBar(); }
    QPoint on(TQJCaptionBarComponent *item) { return Frame.mapToGlobal(Bar().ItemRect(item).center()); }
    QPoint off() { return Frame.mapToGlobal(QPoint(150, 80)); } // in the client area
    // Real mouse events on the widget the bar is drawn on, at a point given in screen coordinates.
    QWidget *View() { return Bar().View(); }
    QPoint local(QPoint global) { return View()->mapFromGlobal(global); }
    void press(TQJCaptionBarComponent *item) { QTest::mousePress(View(), Qt::LeftButton, {}, local(on(item))); }
    void moveTo(QPoint global) { QTest::mouseMove(View(), local(global)); }
    void release(QPoint global) { QTest::mouseRelease(View(), Qt::LeftButton, {}, local(global)); }
    void click(TQJCaptionBarComponent *item)
    {
        press(item);
        release(on(item));
    }

    TToolWindowFrame Frame;
    TQJCaptionBarButton *Button = nullptr;
    Counts Count;
};

} // namespace

TEST_F(CaptionItemsTest, ClickComesAtOnceOrAfterTheDoubleClickWait)
{
    // Without a double-click handler the click comes with the release.
    click(Button);
    EXPECT_EQ(Count.Clicks, 1);
    EXPECT_FALSE(Bar().ClickPending());
    EXPECT_EQ(Count.Downs, 1);
    EXPECT_EQ(Count.Ups, 1);

    // With one, the click waits for a second press that may never come.
    Button->OnDblClick = [this](TQJCaptionBarComponent *) { ++Count.DblClicks; };
    click(Button);
    EXPECT_EQ(Count.Clicks, 1);
    EXPECT_TRUE(Bar().ClickPending());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Count.Clicks == 2; }, 2000));
    EXPECT_EQ(Count.DblClicks, 0);

    // The second press before the wait ends: a double click instead of the click.
    click(Button);
    EXPECT_TRUE(Bar().DoubleClick(on(Button)));
    EXPECT_FALSE(Bar().ClickPending());
    EXPECT_EQ(Count.DblClicks, 1);
    QTest::qWait(2 * TQJCaptionBar::ClickDelay);
    EXPECT_EQ(Count.Clicks, 2);
}

TEST_F(CaptionItemsTest, ToggleFlipsOnlyWhenReleasedOverIt)
{
    struct Case { bool downBefore, releaseInside, downAfter; int clicks; } cases[] = {
        {false, true, true, 1}, {true, true, false, 1}, {false, false, false, 0}, {true, false, true, 0},
    };
    Button->setButtonType(cctToggleButton);
    for (const Case &c : cases) {
        Count = {};
        Button->setDown(c.downBefore);
        press(Button);
        EXPECT_TRUE(Button->Down()); // pressed
        const QPoint at = c.releaseInside ? on(Button) : off();
        moveTo(at);
        release(at);
        EXPECT_EQ(Button->Down(), c.downAfter) << c.downBefore << c.releaseInside;
        EXPECT_EQ(Count.Clicks, c.clicks) << c.downBefore << c.releaseInside;
    }
}

TEST_F(CaptionItemsTest, PushButtonRisesWhenDraggedOffAndClicksOnceBackOnIt)
{
    press(Button);
    EXPECT_TRUE(Button->Down());
    moveTo(off());
    EXPECT_FALSE(Button->Down());
    moveTo(on(Button));
    EXPECT_TRUE(Button->Down());
    release(on(Button));
    EXPECT_FALSE(Button->Down());
    EXPECT_EQ(Count.Clicks, 1);

    // Released away from it: no click, and it stays up.
    press(Button);
    Bar().MouseMove(off());
    EXPECT_FALSE(Bar().MouseUp(off()));
    EXPECT_FALSE(Button->Down());
    EXPECT_EQ(Count.Clicks, 1);
}

TEST_F(CaptionItemsTest, ItemWithAMenuOpensItAtThePressAndRaisesNoClick)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Options"));
    Button->setPopupMenu(&menu);
    EXPECT_FALSE(Button->AllowDragging());
    press(Button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(Button->Down());
    release(on(Button));
    EXPECT_EQ(Count.Clicks, 0);
    menu.hide();
}

TEST_F(CaptionItemsTest, DisabledItemIgnoresPressesWithoutDragging)
{
    Button->setEnabled(false);
    EXPECT_EQ(Button->Engine().State(), gsDisabled);
    const QPoint start = Frame.pos();
    // The press is taken (no drag) but does nothing.
    EXPECT_TRUE(Bar().MouseDown(on(Button)));
    EXPECT_EQ(Count.Downs, 0);
    EXPECT_FALSE(Bar().Capture());
    EXPECT_FALSE(Bar().MouseUp(on(Button)));
    EXPECT_EQ(Count.Clicks, 0);
    EXPECT_EQ(Frame.pos(), start);
}

TEST_F(CaptionItemsTest, FrameMovesByItsTitleAndBand)
{
    // Offscreen the window system refuses to move the window, so the frame follows the pointer.
    QWidget *view = Bar().View();
    for (TQJCaptionBarComponent *grip : {static_cast<TQJCaptionBarComponent *>(Frame.TitleGlyph),
                                        static_cast<TQJCaptionBarComponent *>(nullptr)}) {
        const QPoint start = Frame.pos();
        const QPoint at = grip ? view->mapFromGlobal(on(grip)) : QPoint(160, 8);
        ASSERT_EQ(Bar().ItemAt(view->mapTo(&Frame, at)), grip);
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        EXPECT_TRUE(Frame.ManualDrag());
        QTest::mouseMove(view, at + QPoint(30, 20));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(30, 20));
        EXPECT_EQ(Frame.pos(), start + QPoint(30, 20));
        EXPECT_FALSE(Frame.ManualDrag());
    }
}

TEST_F(CaptionItemsTest, FrameSizesFromItsEdgesAndCorners)
{
    const QRect start = Frame.geometry();
    const QPoint corner(start.width() - 2, start.height() - 2);
    QTest::mousePress(&Frame, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&Frame, corner + QPoint(40, 30));
    QTest::mouseRelease(&Frame, Qt::LeftButton, {}, corner + QPoint(40, 30));
    EXPECT_EQ(Frame.geometry(), QRect(start.topLeft(), start.size() + QSize(40, 30)));
}

TEST(ToolWindowFrame, DragGeometryKeepsTheMinimumSize)
{
    const QRect r(100, 100, 200, 150);
    const QSize min(80, 40);
    struct Case { const char *name; Qt::Edges edges; QPoint travel; QRect result; } cases[] = {
        {"move", {}, {-30, 15}, {70, 115, 200, 150}},
        {"right edge", Qt::RightEdge, {25, 99}, {100, 100, 225, 150}},
        {"right edge stops at the minimum", Qt::RightEdge, {-500, 0}, {100, 100, 80, 150}},
        {"left edge keeps the right one", Qt::LeftEdge, {50, 0}, {150, 100, 150, 150}},
        {"left edge stops at the minimum", Qt::LeftEdge, {500, 0}, {220, 100, 80, 150}},
        {"top-left corner", Qt::TopEdge | Qt::LeftEdge, {-10, -20}, {90, 80, 210, 170}},
        {"bottom edge stops at the minimum", Qt::BottomEdge, {0, -200}, {100, 100, 200, 40}},
        {"bottom-right corner", Qt::BottomEdge | Qt::RightEdge, {40, 30}, {100, 100, 240, 180}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DragGeometry(r, c.edges, c.travel, min), c.result) << c.name;
}

TEST_F(CaptionItemsTest, DoubleClickOnTheBandMaximizesAndRestores)
{
    // On the band (no item): the form's own handling, which maximizes and restores.
    EXPECT_FALSE(Bar().DoubleClick(Frame.mapToGlobal(QPoint(164, 12))));
    Frame.CaptionDoubleClick();
    EXPECT_TRUE(Frame.isMaximized());
    Frame.CaptionDoubleClick();
    EXPECT_FALSE(Frame.isMaximized());
}
