// A start-up's surroundings in a temporary folder: program folder, registry store, Windows
// folder, runtime folder and instance key, plus the run's process-wide values, all put back
// after the test.
#pragma once

#include "platform/scopedenv.h"

#include "components/zorvekvar.h"
#include "config/login.h"
#include "config/settings.h"
#include "mainwin/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>

class TStartEnv {
public:
    TStartEnv()
        : Home(Dir.filePath("home")), Registry(Dir.filePath("user.reg")),
          WinDir(Dir.filePath("wine/drive_c/windows")), Runtime(Dir.filePath("run")),
          EnvHome("ZORVEK_HOME", QFile::encodeName(Home)),
          EnvRegistry("ZORVEK_REGISTRY", QFile::encodeName(Registry)),
          EnvWinDir("ZORVEK_WINDIR", QFile::encodeName(WinDir)),
          EnvRuntime("XDG_RUNTIME_DIR", QFile::encodeName(Runtime)),
          EnvKey("ZORVEK_INSTANCE_KEY", "startup-test"),
          Saved{ProgramDir, ConfigName, ConfigDir, ConfigPassword, LoginAccepted, Splash, UseSounds,
                LastPath, WinVersion, VRNDir, AutoSaveFolder, DaysToKeepAutoSavedMessages}
    {
        QDir().mkpath(Home);
        QDir().mkpath(WinDir);
        QDir().mkpath(Runtime);
        QFile::setPermissions(Runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~TStartEnv()
    {
        ProgramDir = Saved.ProgramDir;
        ConfigName = Saved.ConfigName;
        ConfigDir = Saved.ConfigDir;
        ConfigPassword = Saved.ConfigPassword;
        LoginAccepted = Saved.LoginAccepted;
        Splash = Saved.Splash;
        UseSounds = Saved.UseSounds;
        LastPath = Saved.LastPath;
        WinVersion = Saved.WinVersion;
        VRNDir = Saved.VRNDir;
        AutoSaveFolder = Saved.AutoSaveFolder;
        DaysToKeepAutoSavedMessages = Saved.DaysToKeepAutoSavedMessages;
        InstanceReceiver = {};
        OfferConfigShortcut = nullptr;
    }
    TStartEnv(const TStartEnv &) = delete;
    TStartEnv &operator=(const TStartEnv &) = delete;

    bool valid() const { return Dir.isValid(); }

    QTemporaryDir Dir;
    const QString Home;
    const QString Registry;
    const QString WinDir;
    const QString Runtime;

private:
    ScopedEnv EnvHome, EnvRegistry, EnvWinDir, EnvRuntime, EnvKey;
    struct {
        QString ProgramDir, ConfigName, ConfigDir, ConfigPassword;
        bool LoginAccepted, Splash, UseSounds;
        QString LastPath, WinVersion, VRNDir, AutoSaveFolder, DaysToKeepAutoSavedMessages;
    } Saved;
};

// A second start on its own thread, while this thread runs the first instance's event loop, as
// two processes would.
inline TStartResult SecondStart(const QStringList &args, const QString &currentDir, int waitMs = 5000)
{
    auto result = std::async(std::launch::async, [=] {
        TSingleInstance second;
        return second.CheckSingleInstance(args, currentDir, waitMs);
    });
    const QDeadlineTimer deadline(30000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return result.get();
}

// This process as the running first instance, over a private runtime folder of its own and its
// own instance key (both put back after the test): the names later starts hand over go to open.
class TFirstInstance {
public:
    TFirstInstance(const QString &runtime, const char *key)
        : RuntimeMade(MakeRuntime(runtime)),
          EnvRuntime("XDG_RUNTIME_DIR", QFile::encodeName(runtime)), EnvKey("ZORVEK_INSTANCE_KEY", key)
    {
    }
    TFirstInstance(const TFirstInstance &) = delete;
    TFirstInstance &operator=(const TFirstInstance &) = delete;

    // Starts in currentDir as the program's entry does, finds no other instance and answers
    // later starts.
    testing::AssertionResult Start(const QString &currentDir, std::function<void(const QString &)> open)
    {
        if (!RuntimeMade)
            return testing::AssertionFailure() << "the runtime folder could not be made";
        if (First.CheckSingleInstance({}, currentDir, 0) != TStartResult::GoOn)
            return testing::AssertionFailure() << "the first start did not go on";
        First.MainWindowCreated();
        InstanceReceiver.OpenFile = std::move(open);
        return testing::AssertionSuccess();
    }

private:
    // The folder for the lock and socket, its owner's alone; false when it could not be made.
    static bool MakeRuntime(const QString &runtime)
    {
        if (!QDir().mkpath(runtime))
            return false;
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }

    const bool RuntimeMade;
    ScopedEnv EnvRuntime, EnvKey;
    TSingleInstance First;
};
