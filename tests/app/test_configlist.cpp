// The configuration list: clone, delete and the desktop shortcut of a configuration.
#include "config_fixture.h"

#include "config/configlist.h"
#include "config/password.h"
#include "config/spellconfig.h"
#include "mainwin/configcmds.h"
#include "mainwin/startup.h"
#include "platform/inifile.h"

#include <QCoreApplication>

namespace {

class ConfigListTest : public ConfigFixture
{
protected:
    // A configuration WORK with values, lists, toolbar positions, recent files, sounds and files.
    void makeWork(bool reloadLastFiles)
    {
        // An empty section name writes values at the top level of WORK's key.
        TRegIniStore s(QStringLiteral("C_USERS"), ConfigKeyPath(QStringLiteral("WORK")));
        s.WriteInteger(QString(), QStringLiteral("WrapColumn"), 120);
        s.WriteString(QString(), QStringLiteral("DefFont"), QStringLiteral("Courier New,clRed,12,f,b"));
        s.WriteBool(QString(), QStringLiteral("ReloadLastOpenFiles"), reloadLastFiles);
        SaveList(s, QStringLiteral("Lastfiles"), {QStringLiteral("/docs/a.txt")});
        SaveList(s, QStringLiteral("LastFind"), {QStringLiteral("needle")});
        s.WriteString(QStringLiteral("FindRep"), QStringLiteral("FindString"), QStringLiteral("hay"));
        s.WriteString(QStringLiteral("Toolbars"), QStringLiteral("TBMode"), QStringLiteral("M"));
        s.WriteInteger(QStringLiteral("Toolbars\\Positions\\Main"), QStringLiteral("Left"), 42);
        // Written to check that the clone leaves out the toolbar visibility key.
        s.WriteInteger(QStringLiteral("Toolbars\\VisArray"), QStringLiteral("0"), 1);
        s.WriteString(QStringLiteral("MRU Items"), QStringLiteral("Zed"), QStringLiteral("/docs/z.txt"));
        s.WriteString(QStringLiteral("Sounds"), QStringLiteral("Sound10"), QStringLiteral("/snd/start.wav"));
        const QString dir = folder(QStringLiteral("WORK"));
        // These files are placed in WORK's folder for the clone to copy.
        write(dir + QStringLiteral("/ZorBar.dat"), "bar");
        write(dir + QStringLiteral("/workfilehistory.ft"), "history");
        write(dir + QStringLiteral("/clips/one.clp"), "clip");
        write(dir + QStringLiteral("/searchresults/r1.psr"), "hits");
    }
};

TEST_F(ConfigListTest, CloneCopiesValuesPasswordAndFilesAndLeavesTheSourceAlone)
{
    makeWork(false);
    // Typed as "Test2", the clone exists under the name TEST2.
    ASSERT_TRUE(CloneConfigAs(QStringLiteral("WORK"), QStringLiteral("Test2"), QStringLiteral("pw")));

    TRegIniStore c(QStringLiteral("C_USERS"), ConfigKeyPath(QStringLiteral("TEST2")));
    EXPECT_EQ(c.ReadInteger(QString(), QStringLiteral("WrapColumn"), 0), 120);
    EXPECT_EQ(c.ReadString(QString(), QStringLiteral("DefFont"), {}), QStringLiteral("Courier New,clRed,12,f,b"));
    // A value missing from the source is written to the clone with its default.
    EXPECT_EQ(c.ReadInteger(QString(), QStringLiteral("TabSize"), 0), 8); // a default for a missing value
    EXPECT_EQ(c.ReadString(QStringLiteral("FindRep"), QStringLiteral("FindString"), {}), QStringLiteral("hay"));
    EXPECT_EQ(LoadList(c, QStringLiteral("LastFind")), QStringList{QStringLiteral("needle")});
    // The source does not reload its last files, so its Lastfiles list is not copied.
    EXPECT_FALSE(c.KeyExists(QStringLiteral("Lastfiles")));
    EXPECT_EQ(c.ReadString(QStringLiteral("Toolbars"), QStringLiteral("TBMode"), {}), QStringLiteral("M"));
    EXPECT_EQ(c.ReadString(QStringLiteral("Toolbars\\Positions\\Main"), QStringLiteral("Left"), {}), QStringLiteral("42"));
    EXPECT_FALSE(c.KeyExists(QStringLiteral("Toolbars\\VisArray")));
    // MRU items come over under new names, starting with F0, whatever their name in the source.
    EXPECT_EQ(c.ReadString(QStringLiteral("MRU Items"), QStringLiteral("F0"), {}), QStringLiteral("/docs/z.txt"));
    EXPECT_EQ(c.ReadString(QStringLiteral("Sounds"), QStringLiteral("Sound10"), {}), QStringLiteral("/snd/start.wav"));
    EXPECT_TRUE(c.KeyExists(QStringLiteral("Grep")));
    // The password is stored as a digest and checked with case sensitivity.
    EXPECT_TRUE(IsPasswordDigest(ReadStoredPassword(QStringLiteral("TEST2"))));
    EXPECT_TRUE(CheckConfigPassword(QStringLiteral("TEST2"), QStringLiteral("pw")));
    EXPECT_FALSE(CheckConfigPassword(QStringLiteral("TEST2"), QStringLiteral("PW")));
    EXPECT_TRUE(ConfigExists(QStringLiteral("TEST2")));

    const QString dir = folder(QStringLiteral("TEST2"));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/ZorBar.dat")));
    // The file-history file is renamed after the new configuration, in lower case.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/test2filehistory.ft")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/clips/one.clp")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/searchresults/r1.psr")));

    // The source keeps no password and keeps its own history file.
    EXPECT_TRUE(ReadStoredPassword(QStringLiteral("WORK")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder(QStringLiteral("WORK")) + QStringLiteral("/workfilehistory.ft")));
    EXPECT_TRUE(Script.asked().isEmpty());
}

TEST_F(ConfigListTest, CloneKeepsLastFilesOnlyWhenTheSourceReloadsThem)
{
    makeWork(true);
    ASSERT_TRUE(CloneConfigAs(QStringLiteral("WORK"), QStringLiteral("KEEP"), QStringLiteral("pw")));
    TRegIniStore c(QStringLiteral("C_USERS"), ConfigKeyPath(QStringLiteral("KEEP")));
    EXPECT_EQ(LoadList(c, QStringLiteral("Lastfiles")), QStringList{QStringLiteral("/docs/a.txt")});
}

TEST_F(ConfigListTest, CloneOfAConfigurationWithoutFolderCreatesTheFolders)
{
    // With no configuration folders on disk, the clone must create its own folder and both
    // subfolders.
    QDir(ConfigDir).removeRecursively();
    ASSERT_TRUE(CloneConfigAs(QStringLiteral("ZORVEK"), QStringLiteral("FRESH"), QStringLiteral("pw")));
    EXPECT_TRUE(QFileInfo(folder(QStringLiteral("FRESH")) + QStringLiteral("/clips")).isDir());
    EXPECT_TRUE(QFileInfo(folder(QStringLiteral("FRESH")) + QStringLiteral("/searchresults")).isDir());
    EXPECT_TRUE(ConfigExists(QStringLiteral("FRESH")));
}

TEST_F(ConfigListTest, CloneRefusesUnsafeAndExistingNamesAndMakesNothing)
{
    makeWork(false);
    // A folder without a key still counts as an existing configuration.
    QDir().mkpath(folder(QStringLiteral("ONLYDIR")));
    struct Case
    {
        const char *Name;
        const char *Message;
    } cases[] = {
        {"../escape", "Error!  Invalid Config Name!  Please try again!"},
        {"a/b", "Error!  Invalid Config Name!  Please try again!"},
        {"..", "Error!  Invalid Config Name!  Please try again!"},
        {"work", "The config named work already exists!"},
        {"OnlyDir", "The config named OnlyDir already exists!"},
    };
    for (const Case &c : cases) {
        // Each refused name shows one message, which is answered with OK.
        Script.pushButton(mbOK);
        EXPECT_FALSE(CloneConfigAs(QStringLiteral("WORK"), QString::fromLatin1(c.Name), QStringLiteral("pw"))) << c.Name;
        ASSERT_FALSE(Script.asked().isEmpty());
        EXPECT_EQ(Script.asked().last().Text, QString::fromLatin1(c.Message));
    }
    // Nothing was created by any of the refused names.
    EXPECT_EQ(ConfigNames(), (QStringList{QStringLiteral("ZORVEK"), QStringLiteral("WORK")}));
    // The name "../escape" must not create anything outside the configuration folders.
    EXPECT_FALSE(QFileInfo::exists(Env.Home + QStringLiteral("/ESCAPE")));
    EXPECT_TRUE(ReadStoredPassword(QStringLiteral("WORK")).isEmpty());
}

TEST_F(ConfigListTest, CloneAsksForTheNameThenOffersAShortcut)
{
    makeWork(false);
    // The login answers with the new name and password, and the Yes that follows accepts the
    // shortcut offer.
    answerLogin(QStringLiteral("PLAY"), QStringLiteral("secret"));
    Script.pushButton(mbYes);
    EXPECT_EQ(CloneConfig(QStringLiteral("WORK")), QStringLiteral("PLAY"));
    EXPECT_EQ(texts().last(), QStringLiteral("Would you like to create a Desktop Icon to run the PLAY config?"));
    QFile f(ConfigShortcutFile(QStringLiteral("PLAY")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    // A configuration with a password gets "-i:NAME" with no colon, and the password never appears
    // in the file.
    EXPECT_TRUE(text.contains(QStringLiteral(" -i:PLAY\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));

    Script.pushModal([](QDialog &d) { d.reject(); });
    // A cancelled login clones nothing and returns an empty name.
    EXPECT_TRUE(CloneConfig(QStringLiteral("WORK")).isEmpty());
}

TEST_F(ConfigListTest, ShortcutArgumentsNeverCarryAPassword)
{
    struct Case
    {
        const char *Name;
        bool HasPassword;
        QStringList Arguments;
    } cases[] = {
        {"ZORVEK", false, {}},
        {"zorvek", true, {}},
        {"WORK", true, {QStringLiteral("-i:WORK")}},
        {"WORK", false, {QStringLiteral("-i:WORK:")}},
        {"My Work", false, {QStringLiteral("-i:My Work:")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConfigShortcutArguments(QString::fromLatin1(c.Name), c.HasPassword), c.Arguments) << c.Name;
}

TEST_F(ConfigListTest, ShortcutFileStartsTheProgramWithTheConfiguration)
{
    makeWork(false);
    Script.pushButton(mbYes);
    EXPECT_TRUE(OfferConfigShortcutFor(QStringLiteral("WORK"), ConfigHasPassword(QStringLiteral("WORK")),
                                       ShortcutQuestion(QStringLiteral("WORK"))));
    EXPECT_EQ(Script.asked().last().Caption, QStringLiteral("Create Zorvek Shortcut?"));
    const QString file = ConfigShortcutFile(QStringLiteral("WORK"));
    // The shortcut is a .desktop file on the desktop, named after the configuration.
    EXPECT_EQ(file, desktop() + QString::fromUtf8("/Zorvek Edit\u00B3\u00B2 1.9 WORK Config.desktop"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=") + QCoreApplication::applicationFilePath() + QStringLiteral(" -i:WORK:\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=") + Env.Home + QLatin1Char('\n')));
    // The file starts the program from its own path with the arguments and runs from the home
    // folder. It must be executable.
    EXPECT_TRUE(QFileInfo(file).isExecutable());

    Script.pushButton(mbNo);
    QFile::remove(file);
    // Answering No creates no file and returns false.
    EXPECT_FALSE(OfferConfigShortcutFor(QStringLiteral("WORK"), false, ShortcutQuestion(QStringLiteral("WORK"))));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ConfigListTest, StartUpOfferNamesTheNewConfigurationWithoutItsPassword)
{
    InstallConfigShortcutOffer();
    ConfigName = QStringLiteral("NEWONE");
    // The password typed at start-up counts as a password, so the file gets "-i:NEWONE" without a
    // colon.
    ConfigPassword = QStringLiteral("typed");
    Script.pushButton(mbYes);
    OfferConfigShortcut(QStringLiteral("NEWONE"));
    EXPECT_EQ(texts().last(), QStringLiteral("Would you like to create a Desktop Icon to run this Zorvek config?"));
    QFile f(ConfigShortcutFile(QStringLiteral("NEWONE")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(" -i:NEWONE\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("typed")));
}

TEST_F(ConfigListTest, DeleteButtonRuleAndPasswordQuestion)
{
    ConfigName = QStringLiteral("Run");
    // ZORVEK and the running configuration cannot be deleted, compared without regard to case;
    // "RUN" matches "Run".
    EXPECT_FALSE(CanDeleteConfig(QStringLiteral("ZORVEK")));
    EXPECT_FALSE(CanDeleteConfig(QStringLiteral("zorvek")));
    EXPECT_FALSE(CanDeleteConfig(QStringLiteral("RUN")));
    EXPECT_TRUE(CanDeleteConfig(QStringLiteral("OTHER")));
    ConfigPassword = QStringLiteral("typed");
    // Only the running configuration reports a password, taken from ConfigPassword, whatever the
    // case of the name asked about.
    EXPECT_TRUE(ConfigHasPassword(QStringLiteral("run")));
    EXPECT_FALSE(ConfigHasPassword(QStringLiteral("OTHER")));
    EXPECT_FALSE(ConfigHasPassword(QStringLiteral("ZORVEK")));
}

TEST_F(ConfigListTest, DeleteWithPasswordRemovesKeyFoldersSpellerSectionAndShortcut)
{
    makeWork(false);
    SetConfigPassword(QStringLiteral("WORK"), QStringLiteral("secret"));
    // Speller sections are saved for both configurations, so the delete can be seen to remove only
    // WORK's section.
    SpellConfig().Save(QStringLiteral("WORK"));
    SpellConfig().Save(QStringLiteral("ZORVEK"));
    WriteConfigShortcut(QStringLiteral("WORK"), true);
    const QString shortcut = ConfigShortcutFile(QStringLiteral("WORK"));
    ASSERT_TRUE(QFileInfo::exists(shortcut));

    // A wrong password changes nothing, whatever the running configuration's password.
    ConfigPassword = QStringLiteral("secret-of-zorvek");
    Script.pushButton(mbYes);
    // The password is checked against WORK's stored one, and case counts.
    answerLogin(QStringLiteral("WORK"), QStringLiteral("SECRET"));
    Script.pushButton(mbOK);
    EXPECT_FALSE(DeleteConfig(QStringLiteral("WORK")));
    EXPECT_EQ(texts().last(), QStringLiteral("Error!  Invalid Password!  Please try again!"));
    EXPECT_TRUE(ConfigNames().contains(QStringLiteral("WORK")));

    Script.pushButton(mbYes);
    answerLogin(QStringLiteral("WORK"), QStringLiteral("secret"));
    // Yes to deleting the clips folder, yes to the searchresults folder, then OK on the final
    // notice.
    Script.pushButton(mbYes).pushButton(mbYes).pushButton(mbOK);
    EXPECT_TRUE(DeleteConfig(QStringLiteral("WORK")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Are you sure you want to delete the clips directory for the WORK configuration?")));
    EXPECT_TRUE(texts().contains(
        QStringLiteral("Are you sure you want to delete the searchresults directory for the WORK configuration?")));
    EXPECT_EQ(texts().last(), QStringLiteral("The config named WORK has been removed!"));
    EXPECT_EQ(ConfigNames(), QStringList{QStringLiteral("ZORVEK")});
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("WORK"))));
    EXPECT_FALSE(QFileInfo::exists(shortcut));
    // Only ZORVEK's section is left in the speller file.
    TIniFile ini(SpellConfig::FilePath());
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("ZORVEK")});
    // The folder that holds all configurations stays.
    EXPECT_TRUE(QFileInfo(ConfigDir).isDir());
}

TEST_F(ConfigListTest, DeleteKeepingClipsLeavesTheFolderAndSaysSo)
{
    makeWork(false);
    // WORK has no password, so there is no login. The answers are: yes to delete, no to the clips
    // folder, yes to searchresults, then OK on the folder message and OK on the removal notice.
    Script.pushButton(mbYes).pushButton(mbNo).pushButton(mbYes).pushButton(mbOK).pushButton(mbOK);
    EXPECT_TRUE(DeleteConfig(QStringLiteral("WORK")));
    const QStringList asked = texts();
    EXPECT_FALSE(asked.join('|').contains(QStringLiteral("password")));
    EXPECT_TRUE(asked.contains(QStringLiteral("Could not remove directory ") + folder(QStringLiteral("WORK"))
                               + QStringLiteral("!\n\rYou will have to remove this directory manually!")));
    // The kept clips stay, while the other files in the folder are removed.
    EXPECT_TRUE(QFileInfo::exists(folder(QStringLiteral("WORK")) + QStringLiteral("/clips/one.clp")));
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("WORK")) + QStringLiteral("/ZorBar.dat")));
    EXPECT_FALSE(ConfigNames().contains(QStringLiteral("WORK")));

    // No answers the first question: nothing goes.
    makeWork(false);
    Script.pushButton(mbNo);
    // The delete returns false and leaves the configuration listed.
    EXPECT_FALSE(DeleteConfig(QStringLiteral("WORK")));
    EXPECT_TRUE(ConfigNames().contains(QStringLiteral("WORK")));
}

} // namespace
