// One test's program folder, registry store and data folder (the trash) in a temporary folder,
// with the configuration "ZORVEK" in it and the settings from their defaults; the settings and
// folders are put back when it goes.
#pragma once

#include "../platform/scopedenv.h"

#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

    QTemporaryDir Dir;

private:
    ScopedEnv Registry{"ZORVEK_REGISTRY", QFile::encodeName(Dir.filePath(QStringLiteral("user.reg")))};
    ScopedEnv Home{"ZORVEK_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("home")))};
    ScopedEnv Data{"XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data")))};
};
