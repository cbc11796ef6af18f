// The main window's toolbar in the running window: dock areas on all four sides of the MDI area,
// "Default" docked at the top, dragged to a side and into the open, double-clicked back, its
// buttons running the menu handlers, and its place kept across runs of the configuration.
#include "mainwindow_fixture.h"

#include "components/DToolBar.h"
#include "mainwin/maintoolbar.h"
#include "platform/registry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainToolbarTest : public MainWindowTest
{
protected:
    static void Send(QWidget *w, QEvent::Type type, QPoint global)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void Drag(TDToolBar *bar, QPoint pressAt, QPoint to)
    {
        const QPoint from = bar->mapToGlobal(pressAt);
        Send(bar, QEvent::MouseButtonPress, from);
        Send(bar, QEvent::MouseMove, from + QPoint(1, 1));
        Send(bar, QEvent::MouseMove, to);
        Send(bar, QEvent::MouseButtonRelease, to);
    }
};

TEST_F(MainToolbarTest, DefaultDocksAboveTheDocumentsAndIsDraggedAround)
{
    TDToolBar *bar = MainToolbar(*form);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->DockStatus(), dsTop);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(form->MDIArea->parentWidget()->objectName(), QStringLiteral("DockSite"));
    EXPECT_EQ(form->MDIArea->y(), bar->TopDockArea()->Thickness());

    // A button runs its menu handler: "Open" asks for files.
    QWidget *openButton = bar->ControlOrder().value(0);
    ASSERT_NE(openButton, nullptr);
    EXPECT_EQ(openButton->property("Hint").toString(), QStringLiteral("Open|Open file"));
    prompts.pushFiles({});
    QTest::mouseClick(openButton, Qt::LeftButton);
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().Kind, TPromptKind::OpenFiles);

    // To the right side of the documents.
    QWidget *site = form->MDIArea->parentWidget();
    Drag(bar, QPoint(2, 12), site->mapToGlobal(QPoint(site->width() - 1, site->height() / 2)));
    EXPECT_EQ(bar->DockStatus(), dsRight);
    EXPECT_EQ(form->MDIArea->y(), 0);
    EXPECT_EQ(form->MDIArea->x() + form->MDIArea->width(), site->width() - bar->RightDockArea()->Thickness());
    // Into the open, then back by double click.
    Drag(bar, QPoint(bar->width() / 2, 12), site->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(bar->DockStatus(), dsFloat);
    EXPECT_TRUE(bar->isWindow());
    EXPECT_EQ(form->MDIArea->geometry(), site->rect());
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
    EXPECT_EQ(bar->DockStatus(), dsRight);
}

TEST_F(MainToolbarTest, PlaceIsKeptForTheNextRun)
{
    TDToolBar *bar = MainToolbar(*form);
    QWidget *site = form->MDIArea->parentWidget();
    Drag(bar, QPoint(2, 12), site->mapToGlobal(QPoint(site->width() / 2, site->height() - 1)));
    ASSERT_EQ(bar->DockStatus(), dsBottom);
    closeWindow();
    const TRegIniStore store;
    EXPECT_EQ(store.ReadString(TDToolBar::PositionsKey(QStringLiteral("ZORVEK")) + QStringLiteral("\\TMainForm.Default"),
                               QStringLiteral("Status"), QString()),
              QStringLiteral("2"));
    openWindow();
    EXPECT_EQ(MainToolbar(*form)->DockStatus(), dsBottom);
    EXPECT_TRUE(MainToolbar(*form)->BottomDockArea()->Rows().Contains(MainToolbar(*form)));
}

} // namespace
