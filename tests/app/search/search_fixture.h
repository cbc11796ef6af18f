// Helpers of the search tests: a temporary tree, scripted prompts, settings from their defaults,
// and waiting for a search thread to end its run on this thread.
#pragma once

#include "config/settings.h"
#include "platform/prompts.h"
#include "tools/search/bgsearch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

class SearchFixture : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TScriptedPrompts Script;
    TPromptsScope Scope{Script};

    SearchFixture()
    {
        ResetSettings();
        ConfigDir = Dir.filePath("config");
        QDir().mkpath(ConfigDir);
        PFSearching = false;
        PFErrorsLogged = false;
    }

    ~SearchFixture() override
    {
        EXPECT_EQ(BGSearch, nullptr);
        PFSearching = false;
        ResetSettings();
        ConfigDir.clear();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = Dir.filePath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    // Lets the running search deliver its steps until its end step has run.
    static bool waitForSearchEnd(int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (BGSearch && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !BGSearch;
    }

    // Delivers the search's steps for a while (it may be paused meanwhile).
    static void pump(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};
