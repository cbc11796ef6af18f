// A frame with a document manager over temporary folders: program folder, registry store and
// data folder (the trash) live in one temporary folder, the settings start from their defaults,
// and every question is answered by a script.
#pragma once

#include "testhome.h"

#include "components/toolevents.h"
#include "components/zorvekvar.h"
#include "config/settings.h"
#include "engine/editcontroller.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// What the tool windows hear, kept by window as the window manager keeps its rows.
class TRecordingRows : public TToolWindowListener
{
public:
    void DocumentOpened(TMDIChild &child) override { Rows << &child; }
    void DocumentChanged(TMDIChild &child) override { Updated << &child; }
    void DocumentSaved(TMDIChild &child, const QString &name) override { Updated << &child; Saved << name; }
    void DocumentRenamed(TMDIChild &child, const QString &old) override { Updated << &child; Renamed << old; }
    void DocumentClosed(TMDIChild &child) override { Rows.removeAll(&child); }
    void DocumentDeleted(const QString &name) override { Deleted << name; }
    void DocumentsReloaded() override { ++Reloads; }
    void FileMissing(const QString &name) override { Missing << name; }
    QList<TMDIChild *> Rows;
    QList<TMDIChild *> Updated;
    QStringList Saved, Renamed, Deleted, Missing;
    int Reloads = 0;
};

class DocumentsTest : public ::testing::Test
{
protected:
    DocumentsTest()
        : Scope(Script)
    {
        UseSounds = false;
        LastPath = Dir.path();
        SyncScrollOn = false;

        Frame.resize(800, 600);
        Area = new QMdiArea(&Frame);
        Frame.setCentralWidget(Area);
        Controller = CreateMainController();
        Docs = std::make_unique<TDocumentManager>(*Area, Numbers);
        Docs->MainController = Controller.get();
        Docs->Listeners = &Rows;
        Docs->Services.PlaySystemSound = [this](int n) { Sounds << n; };
        Docs->Services.RecentFilesAdd = [this](const QString &n) { RecentAdded << n; };
        Docs->Services.RecentFilesRemove = [this](const QString &n) { RecentRemoved << n; };
        Frame.show();
    }

    ~DocumentsTest() override
    {
        // Windows go without questions, before the manager and the frame; the tests' hooks
        // refer to their locals, which are gone by now.
        Docs->Services = TDocumentServices();
        Docs->Services.PlaySystemSound = [](int) {};
        for (TMDIChild *child : Docs->Children())
            child->Editor().SetModified(false);
        Docs->Closeall1Click();
        flush();
        Docs.reset();
    }

    QString path(const QString &name) const { return QDir::toNativeSeparators(Dir.filePath(name)); }

    QString write(const QString &name, const QByteArray &bytes) const { return Home.write(name, bytes); }

    static QByteArray read(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Deferred deletions of closed windows.
    static void flush()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets a loader thread run to its end (its steps are answered by the event loop).
    static bool waitForLoad(TMDIChild *child)
    {
        QPointer<TMDIChild> guard(child);
        QDeadlineTimer deadline(60000);
        while (guard && guard->LoadingInBackground() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !guard || !guard->LoadingInBackground();
    }

    QStringList titles() const
    {
        QStringList t;
        for (TMDIChild *child : Docs->Children())
            t << child->windowTitle();
        return t;
    }

    // Typed, as the keyboard types (change events included).
    static void type(TMDIChild *child, const QByteArray &text)
    {
        for (char c : text)
            child->Editor().ProcessCommand(ccChar, c);
    }

    TTestHome Home;
    const QTemporaryDir &Dir = Home.Dir;
    TScriptedPrompts Script;
    TPromptsScope Scope;
    QMainWindow Frame;
    QMdiArea *Area = nullptr;
    TNonameNumbers Numbers;
    std::unique_ptr<TEditController> Controller;
    TRecordingRows Rows;
    std::unique_ptr<TDocumentManager> Docs;
    QList<int> Sounds;
    QStringList RecentAdded, RecentRemoved;
};
