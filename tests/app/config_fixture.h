// Configurations in a temporary program folder and registry store, with the user's desktop,
// data and config folders there too; questions are answered by a script.
#pragma once

#include "startenv.h"

#include "config/login.h"
#include "config/settings.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

class ConfigFixture : public ::testing::Test
{
protected:
    // Points HOME and the XDG config and data folders at a user folder under Env.Dir, then routes
    // every prompt through Script for the fixture's lifetime.
    ConfigFixture()
        : EnvUserHome("HOME", QFile::encodeName(Env.Dir.filePath(QStringLiteral("user")))),
          EnvConfig("XDG_CONFIG_HOME", QFile::encodeName(Env.Dir.filePath(QStringLiteral("user/.config")))),
          EnvData("XDG_DATA_HOME", QFile::encodeName(Env.Dir.filePath(QStringLiteral("user/.local/share")))),
          Scope(Script)
    {
        // Settings start from their defaults, and the destructor resets them again so no test
        // inherits another's.
        ResetSettings();
        UseSounds = false;
        ProgramDir = Env.Home;
        ConfigName = QStringLiteral("ZORVEK");
        ConfigPassword.clear();
        // The config named "ZORVEK" gets its folder and store key, holding a "FindRep" subkey,
        // before any test runs.
        ConfigDir = folder(ConfigName);
        QDir().mkpath(ConfigDir);
        TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName)).CreateKey(QStringLiteral("FindRep"));
    }
    ~ConfigFixture() override { ResetSettings(); }

    // The name is upper-cased, so "zorvek" gives Env.Home + "/ZORVEK".
    QString folder(const QString &name) const { return Env.Home + QLatin1Char('/') + name.toUpper(); }
    QString desktop() const { return Env.Dir.filePath(QStringLiteral("user/Desktop")); }

    static void write(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // On failure the ASSERT returns from write, so nothing is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // The login dialog filled in and confirmed.
    void answerLogin(const QString &config, const QString &pass)
    {
        Script.pushModal([config, pass](QDialog &d) {
            // The next modal dialog must be the login dialog; the cast does not check it.
            auto &login = static_cast<TZorvekLogin &>(d);
            login.Config->setText(config);
            login.Pass->setText(pass);
            login.OKBtnClick();
        });
    }

    QStringList texts() const
    {
        QStringList out;
        for (const TPromptRecord &r : Script.asked())
            out << r.Text;
        return out;
    }

    // Env is declared first because the ScopedEnv initializers read Env.Dir.
    TStartEnv Env;
    ScopedEnv EnvUserHome, EnvConfig, EnvData;
    TScriptedPrompts Script;
    TPromptsScope Scope;
};
