// A real main window with its documents, commands and tool windows over temporary folders, started
// and stopped as the program does it, so that tests can restart it and see what a user sees.
#pragma once

#include "testhome.h"
#include "windowsettle.h"

#include "components/toolwindow.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MainFormRunTest : public HomeTestOf<>
{
protected:
    std::unique_ptr<TMainForm> form;
    // The read-me the program's entry hands the window, where a test wants one.
    QString readme;

    void TearDown() override
    {
        stop();
        EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
    }

    // The program's start as the entry runs it, with these command-line words: settings loaded at
    // the first show, tool windows made at the first paint.
    TMainForm &start(const QStringList &commandLine = {})
    {
        stop();
        form = std::make_unique<TMainForm>(commandLine, nullptr, TMainForm::TStatusBarTime::AfterCommands);
        form->Hooks.PlaySystemSound = [](int) {};
        form->DeferDialogs = true; // made at the first paint, as the program's start has it
        if (!readme.isEmpty())
            form->ReadmeFile = readme;
        form->InstallDocuments();
        form->InstallCommands();
        form->BuildStatusBar();
        form->show();
        // On a real display the window manager frames the window before the user sees it, and the
        // first paint places it again by that frame.
        EXPECT_TRUE(WaitForWindowSettled(*form)) << "the main window was never framed and placed";
        form->FormActivate();
        form->FormPaint();
        settle();
        EXPECT_TRUE(WaitForWindowSettled(*form)) << "the main window was never placed by its frame";
        return *form;
    }
    // The program's end: the main window closes, its settings are saved.
    void stop()
    {
        if (!form)
            return;
        for (TMDIChild *child : form->Documents->Children())
            child->Editor().SetModified(false);
        form->close();
        settle();
        form.reset();
        settle();
        ResetSettings(); // the next start reads everything back from the store
    }
    // Once the real file dialog the next command opens is up: `act` on it and its name box, as the
    // user types there. A dialog without the box is rejected.
    static void withFileNameBox(std::function<void(QFileDialog &, QLineEdit &)> act)
    {
        QTimer::singleShot(0, [act = std::move(act)] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!box) {
                dialog->reject();
                return;
            }
            act(*dialog, *box);
        });
    }
    // File > Open by its key, Ctrl+O, on the active main window; `act` runs in the real file dialog
    // it brings up (a dialog still up after it is cancelled).
    static void ctrlOWithDialog(TMainForm &f, std::function<void(QFileDialog &, QLineEdit &)> act)
    {
        withFileNameBox([act = std::move(act)](QFileDialog &dialog, QLineEdit &box) {
            act(dialog, box);
            if (dialog.isVisible())
                dialog.reject();
        });
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
        settle();
    }
    // The texts of the messages shown so far, in order.
    QStringList shown() const
    {
        QStringList texts;
        for (const TPromptRecord &r : prompts.asked())
            if (r.Kind == TPromptKind::Message)
                texts << r.Text;
        return texts;
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TRegIniStore configKey() const { return TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName)); }
    TMDIChild *open(const QString &name)
    {
        EXPECT_TRUE(form->LoadAFile(name)) << name.toStdString();
        settle();
        return form->Documents->ActiveChild();
    }
    // Opens the file in the started window and types text into its editor with the keys, as a
    // user does; the document window, or null.
    TMDIChild *openAndType(const QString &name, const QString &text)
    {
        TMDIChild *child = open(name);
        if (!child)
            return nullptr;
        QApplication::setActiveWindow(form.get());
        child->Editor1->setFocus();
        QTest::keyClicks(child->Editor1->viewport(), text);
        settle();
        return child;
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A press and release on a caption button, through the bar's widget, as the mouse does it.
    static void clickCaption(TToolWindow &window, TQJCaptionBarComponent *item)
    {
        TQJCaptionBar &bar = *window.CaptionBar();
        bar.LayoutItems();
        QWidget *view = bar.View();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->mapFrom(&window, bar.ItemRect(item).center()));
        settle();
    }
};
