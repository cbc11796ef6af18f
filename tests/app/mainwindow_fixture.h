// A real main window with its documents and commands over a temporary home and store, shown and
// active, with the prompts service the test gives it and the system sounds it asked for. Scripted
// prompts must have found every answer when the test ends.
#pragma once

#include "testhome.h"
#include "windowsettle.h"

#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

template <class Prompts>
class MainWindowTestOf : public HomeTestOf<Prompts>
{
protected:
    using HomeTestOf<Prompts>::prompts;
    std::unique_ptr<TMainForm> form;
    QList<int> sounds;
    // Whether an answer still queued at the end fails the test.
    bool ExpectAllAnswered = true;

    // The test's own settings and state, before the main window is made.
    virtual void BeforeStart() {}

    void SetUp() override
    {
        UseSounds = false;
        Maximize = false;
        BeforeStart();
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        if constexpr (std::is_base_of_v<TScriptedPrompts, Prompts>) {
            EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
            if (ExpectAllAnswered) {
                EXPECT_EQ(prompts.pending(), 0);
            }
        }
    }

    // The main window made, shown and active.
    void openWindow()
    {
        form = std::make_unique<TMainForm>();
        form->InstallDocuments();
        form->InstallCommands();
        form->Hooks.PlaySystemSound = [this](int n) { sounds << n; };
        form->Documents->Services.PlaySystemSound = [this](int n) { sounds << n; };
        form->resize(800, 600);
        form->show();
        // The window manager frames it and gives it the keys, as after the user's click on it.
        ASSERT_TRUE(WaitForWindowSettled(*form));
        ASSERT_TRUE(ActivateWindowAsUser(*form));
    }

    // The main window gone, its documents closed unsaved.
    void closeWindow()
    {
        if (!form)
            return;
        for (TMDIChild *child : form->Documents->Children())
            child->Editor().SetModified(false);
        form->Documents->Closeall1Click();
        settle();
        form.reset();
        settle();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Where the window system sends the keys: an open menu, else the main window.
    QWindow *keyWindow() const
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        return form->windowHandle();
    }

    // A key with its modifiers, or a character, typed as the user does; what it does settled.
    void press(QKeyCombination k)
    {
        QTest::keyClick(keyWindow(), k.key(), k.keyboardModifiers());
        settle();
    }
    void type(char c)
    {
        QTest::keyClick(keyWindow(), c);
        settle();
    }

    // The caret to the end of a line of the text with the focus, moved with the keys a user
    // presses (Ctrl+Home, Down, End).
    void caretToEndOfLine(int line)
    {
        press(Qt::ControlModifier | Qt::Key_Home);
        for (int i = 1; i < line; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_End);
    }

    // The main window activated as a user activates it, the keys back with the document's pane;
    // false when the window manager did not activate it.
    [[nodiscard]] bool activateAsUser(TMDIChild &child)
    {
        if (!ActivateWindowAsUser(*form))
            return false;
        child.Editor1->setFocus();
        settle();
        return true;
    }

    // A new document holding the marked text, its pane focused, the buttons brought up to date.
    TMDIChild *newDocument(const std::string &marked)
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        EXPECT_NE(child, nullptr);
        if (child) {
            edtest::Load(child->Editor(), marked);
            child->Editor1->setFocus();
        }
        settle();
        form->UpdateButtons();
        return child;
    }

    std::string shown() { return edtest::Show(form->ActiveChild()->Editor()); }
};

using MainWindowTest = MainWindowTestOf<TScriptedPrompts>;

// The main window with files opened in the background, as a large file is; a load still running
// at the end is stopped before the window goes. Its questions need not all be answered.
class BackgroundOpenTest : public MainWindowTest
{
protected:
    BackgroundOpenTest() { ExpectAllAnswered = false; }

    void BeforeStart() override { BackgroundOpen = true; }

    void TearDown() override
    {
        if (form)
            for (TMDIChild *child : form->Documents->Children())
                child->Editor().StopLoading();
        MainWindowTest::TearDown();
    }
};
