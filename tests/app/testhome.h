// One test's program folder, registry store and data folder (the trash) in a temporary folder,
// with the configuration "ZORVEK" in it and the settings from their defaults; the settings and
// folders are put back when it goes. HomeTestOf is a test over it with a prompts service.
#pragma once

#include "../platform/scopedenv.h"

#include "config/settings.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TTestHome
{
public:
    TTestHome()
    {
        ProgramDir = Dir.filePath(QStringLiteral("home"));
        ConfigName = QStringLiteral("ZORVEK");
        ConfigDir = ProgramDir + QStringLiteral("/ZORVEK");
        QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
        QDir().mkpath(Dir.filePath(QStringLiteral("data")));
        ResetSettings();
    }
    ~TTestHome()
    {
        ResetSettings();
        ProgramDir.clear();
        ConfigDir.clear();
    }
    TTestHome(const TTestHome &) = delete;
    TTestHome &operator=(const TTestHome &) = delete;

    // A file of these bytes below the temporary folder, its folders made; its full name.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = Dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
        return path;
    }

    QTemporaryDir Dir;

private:
    ScopedEnv Registry{"ZORVEK_REGISTRY", QFile::encodeName(Dir.filePath(QStringLiteral("user.reg")))};
    ScopedEnv Home{"ZORVEK_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("home")))};
    ScopedEnv Data{"XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data")))};
};

// A test in its own temporary home, its questions answered by the prompts service given.
template <class Prompts = TScriptedPrompts>
class HomeTestOf : public ::testing::Test
{
protected:
    TTestHome testHome;
    const QTemporaryDir &dir = testHome.Dir;
    Prompts prompts;
    TPromptsScope scope{prompts};

    QString write(const QString &name, const QByteArray &bytes) const { return testHome.write(name, bytes); }
};
