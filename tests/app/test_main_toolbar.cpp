// The main window's toolbar in the running window: dock areas on all four sides of the MDI area,
// "Default" docked at the top, dragged to a side and into the open, double-clicked back, its
// buttons running the menu handlers, and its place kept across runs of the configuration.
#include "../platform/scopedenv.h"
#include "components/DToolBar.h"
#include "config/settings.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/maintoolbar.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainToolbarTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScopedEnv reg{"ZORVEK_REGISTRY", dir.filePath(QStringLiteral("user.reg")).toUtf8()};
    ScopedEnv home{"ZORVEK_HOME", dir.filePath(QStringLiteral("home")).toUtf8()};
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        ProgramDir = dir.filePath(QStringLiteral("home"));
        ConfigName = QStringLiteral("ZORVEK");
        ConfigDir = ProgramDir + QStringLiteral("/ZORVEK");
        QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
        ResetSettings();
        UseSounds = false;
        Open();
    }
    void Open()
    {
        form = std::make_unique<TMainForm>();
        form->InstallDocuments();
        form->InstallCommands();
        form->Hooks.PlaySystemSound = [](int) {};
        form->Documents->Services.PlaySystemSound = [](int) {};
        form->resize(800, 600);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void Close()
    {
        for (TMDIChild *child : form->Documents->Children())
            child->Editor().SetModified(false);
        form->Documents->Closeall1Click();
        form.reset();
    }
    void TearDown() override
    {
        if (form)
            Close();
        ResetSettings();
        ProgramDir.clear();
        ConfigDir.clear();
        EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
    }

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
    Close();
    const TRegIniStore store;
    EXPECT_EQ(store.ReadString(TDToolBar::PositionsKey(QStringLiteral("ZORVEK")) + QStringLiteral("\\TMainForm.Default"),
                               QStringLiteral("Status"), QString()),
              QStringLiteral("2"));
    Open();
    EXPECT_EQ(MainToolbar(*form)->DockStatus(), dsBottom);
    EXPECT_TRUE(MainToolbar(*form)->BottomDockArea()->Rows().Contains(MainToolbar(*form)));
}

} // namespace
