/*
 * Tests startup: choosing a configuration from the command line, the network flag and the login
 * dialog; checking its stored password; and creating its folders. It also covers the configuration
 * keys and splash flag, the mail reader's ini values, and the application defaults. Each test
 * builds a TStartEnv, whose Home, WinDir and Dir the checks read back. The login dialog is
 * answered by handlers queued on TScriptedPrompts, one per showing, in order. Results are read
 * from globals such as ConfigName, ConfigPassword, ConfigDir and ProgramDir.
 */
#include "startenv.h"

#include "config/password.h"
#include "mainwin/formats.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// What the login dialog showed, and how it was answered.
struct Shown {
    // The dialog's message, name field and password field as they stood when it opened, before the
    // scripted answer was typed in.
    QString Msg, Config, Pass;
};
struct Answer {
    // Pass is read only when Config is set.
    const char *Config = nullptr; // nullptr: Cancel
    const char *Pass = nullptr;
};
constexpr Answer Cancel{};

// Queues one modal handler per answer, in order. shown is captured by reference, so it must
// outlive the prompts that run the handlers; each caller keeps both in the same scope.
void scriptLogin(TScriptedPrompts &prompts, const std::vector<Answer> &answers, std::vector<Shown> &shown)
{
    for (const Answer &a : answers)
        prompts.pushModal([a, &shown](QDialog &dialog) {
            // A reference dynamic_cast throws std::bad_cast if some other dialog is shown, so a
            // wrong dialog fails the test rather than being answered.
            auto &login = dynamic_cast<TZorvekLogin &>(dialog);
            shown.push_back({login.Msg->text(), login.Config->text(), login.Pass->text()});
            if (!a.Config) {
                login.CancelBtnClick();
                return;
            }
            login.Config->setText(a.Config);
            login.Pass->setText(a.Pass);
            login.OKBtnClick();
        });
}

// How WORK was left before the run: nothing at all; a key with no password; a password as a
// digest; as cipher text; as cipher text of HighPassword; or only a folder with no key.
enum class Stored { Nothing, NoPassword, Digest, CipherText, CipherTextHigh, FolderOnly };

// A password with characters of the 0x80-0x9F range, which only Windows-1252 has.
const QString HighPassword = QString::fromUtf8("s\u20accr\u017dt");

// The configuration "WORK" as an earlier run left it.
void prepareWork(Stored stored, const TStartEnv &env)
{
    if (stored == Stored::Nothing)
        return;
    if (stored == Stored::FolderOnly) {
        QDir().mkpath(env.Home + "/WORK");
        return;
    }
    {
        TRegIniStore store;
        // Creating a subkey is enough to make the configuration's key exist; for NoPassword that
        // is all, with no Password value.
        store.CreateKey(ConfigKeyPath("WORK") + "\\FindRep");
        if (stored == Stored::CipherText)
            store.WriteString(ConfigKeyPath("WORK"), "Password", EncipherPassword("secret"));
        if (stored == Stored::CipherTextHigh)
            store.WriteString(ConfigKeyPath("WORK"), "Password", EncipherPassword(HighPassword));
    }
    // The digest is written by SetConfigPassword, the same call that stores a password elsewhere
    // in the program.
    if (stored == Stored::Digest)
        SetConfigPassword(QString("WORK"), QString("secret"));
}

// The dialog's messages are compared exactly, including the double blanks after each "Error!".
const char *const AskName = "Please enter a config name and password for Zorvek!";
const char *const AskPassword = "You must enter a password to access this config!";
const char *const BadPassword = "Error!  Invalid Password!  Please try again!";
const char *const Duplicate = "Error!  Duplicate Config Name!  Please try again!";
const char *const BadName = "Error!  Invalid Config Name!  Please try again!";

struct ChoiceCase {
    const char *name;
    QStringList args;
    // Passed to SelectConfiguration as its second argument. Without a full -i switch it makes the
    // dialog open first with an empty name and the AskName message.
    bool network;
    Stored stored;
    std::vector<Answer> answers;
    std::vector<Shown> expectShown;
    bool goesOn;
    QString config;   // ConfigName when it goes on
    QString password; // ConfigPassword when it goes on
    QString offered;  // configuration offered a shortcut, if any
};

void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class ConfigurationChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ConfigurationChoice, ChoosesChecksAndCreates)
{
    const ChoiceCase &c = GetParam();
    TStartEnv env;
    ASSERT_TRUE(env.valid());
    prepareWork(c.stored, env);

    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    std::vector<Shown> shown;
    scriptLogin(prompts, c.answers, shown);
    QStringList offered;
    // Records each name offered a shortcut. In these cases a name is offered only when the chosen
    // configuration did not exist before and was not the default ZORVEK.
    OfferConfigShortcut = [&](const QString &name) { offered << name; };

    const TStartResult result = SelectConfiguration(c.args, c.network);

    EXPECT_EQ(result == TStartResult::GoOn, c.goesOn);
    // Zero left means every scripted answer was used, in the order given.
    EXPECT_EQ(prompts.pending(), 0) << "login dialog shown fewer times than scripted";
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join("; ").toStdString();
    ASSERT_EQ(shown.size(), c.expectShown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].Msg, c.expectShown[i].Msg) << i;
        EXPECT_EQ(shown[i].Config, c.expectShown[i].Config) << i;
        EXPECT_EQ(shown[i].Pass, c.expectShown[i].Pass) << i;
    }
    EXPECT_EQ(offered, c.offered.isEmpty() ? QStringList() : QStringList{c.offered});
    // ProgramDir is set in every case, also when the start ends.
    EXPECT_EQ(ProgramDir, env.Home);

    if (!c.goesOn) {
        // Nothing of a cancelled choice is left behind.
        EXPECT_EQ(QDir(env.Home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  c.stored == Stored::FolderOnly ? QStringList{"WORK"} : QStringList());
        return;
    }
    EXPECT_EQ(ConfigName, c.config);
    EXPECT_EQ(ConfigPassword, c.password);
    // The folder takes the upper-cased name, so "work" in NameComparesWithoutCase uses Home/WORK.
    EXPECT_EQ(ConfigDir, env.Home + "/" + c.config.toUpper());
    EXPECT_TRUE(QFileInfo(ConfigDir + "/clips").isDir());
    EXPECT_TRUE(QFileInfo(ConfigDir + "/searchresults").isDir());
}

// "-i:NAME:PASS" names the configuration and its password. With no second colon the dialog asks
// for the password, while "-i:WORK:" gives an empty password. A wrong password reopens the dialog
// with the tried name and password filled in. A name of "..", one with a "/", or an empty one is
// refused. An existing folder for a new name counts as a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Startup, ConfigurationChoice,
    testing::Values(
        ChoiceCase{"NoSwitchIsTheDefault", {}, false, Stored::Nothing, {}, {}, true, "ZORVEK", "", ""},
        ChoiceCase{"FileOnlyIsTheDefault", {"/tmp/a.txt"}, false, Stored::Nothing, {}, {}, true, "ZORVEK", "", ""},
        ChoiceCase{"NewWithPassword", {"-i:WORK:pw"}, false, Stored::Nothing, {}, {}, true, "WORK", "pw", "WORK"},
        ChoiceCase{"NewWithEmptyPassword", {"-i:WORK:"}, false, Stored::Nothing, {}, {}, true, "WORK", "", "WORK"},
        ChoiceCase{"SwitchWithoutPasswordAsks", {"-i:WORK"}, false, Stored::Digest,
                   {{"WORK", "secret"}}, {{AskPassword, "WORK", ""}}, true, "WORK", "secret", ""},
        ChoiceCase{"AskedPasswordCancelled", {"-i:WORK"}, false, Stored::Nothing,
                   {Cancel}, {{AskPassword, "WORK", ""}}, false, "", "", ""},
        ChoiceCase{"RightDigestPassword", {"-i:WORK:secret"}, false, Stored::Digest, {}, {}, true, "WORK", "secret", ""},
        ChoiceCase{"NameComparesWithoutCase", {"-i:work:secret"}, false, Stored::Digest, {}, {}, true, "work", "secret", ""},
        ChoiceCase{"OlderCipherTextPassword", {"-i:WORK:secret"}, false, Stored::CipherText, {}, {}, true, "WORK", "secret", ""},
        ChoiceCase{"OlderCipherTextWithWindowsCharacters", {"-i:WORK:s\u20accr\u017dt"}, false, Stored::CipherTextHigh,
                   {}, {}, true, "WORK", "s\u20accr\u017dt", ""},
        ChoiceCase{"WrongPasswordThenRight", {"-i:WORK:Secret"}, false, Stored::Digest,
                   {{"WORK", "secret"}}, {{BadPassword, "WORK", "Secret"}}, true, "WORK", "secret", ""},
        ChoiceCase{"WrongPasswordTwiceThenCancel", {"-i:WORK:x"}, false, Stored::CipherText,
                   {{"WORK", "y"}, Cancel}, {{BadPassword, "WORK", "x"}, {BadPassword, "WORK", "y"}}, false, "", "", ""},
        ChoiceCase{"EmptyPasswordIsWrongForAProtectedConfig", {"-i:WORK:"}, false, Stored::Digest,
                   {Cancel}, {{BadPassword, "WORK", ""}}, false, "", "", ""},
        ChoiceCase{"NoStoredPasswordAcceptsAny", {"-i:WORK:anything"}, false, Stored::NoPassword, {}, {}, true, "WORK", "anything", ""},
        ChoiceCase{"WrongPasswordThenAnotherConfig", {"-i:WORK:x"}, false, Stored::Digest,
                   {{"HOBBY", "h"}}, {{BadPassword, "WORK", "x"}}, true, "HOBBY", "h", "HOBBY"},
        ChoiceCase{"DuplicateNameThenAnother", {"-i:WORK:pw"}, false, Stored::FolderOnly,
                   {{"OTHER", "pw"}}, {{Duplicate, "WORK", "pw"}}, true, "OTHER", "pw", "OTHER"},
        ChoiceCase{"DuplicateNameCancelled", {"-i:work:pw"}, false, Stored::FolderOnly,
                   {Cancel}, {{Duplicate, "work", "pw"}}, false, "", "", ""},
        ChoiceCase{"NameLeavingTheFolderIsRefused", {"-i:..:pw"}, false, Stored::Nothing,
                   {Cancel}, {{BadName, "..", "pw"}}, false, "", "", ""},
        ChoiceCase{"NameWithSeparatorIsRefused", {"-i:a/b:pw"}, false, Stored::Nothing,
                   {{"AB", "pw"}}, {{BadName, "a/b", "pw"}}, true, "AB", "pw", "AB"},
        ChoiceCase{"EmptyNameIsRefused", {"-i::pw"}, false, Stored::Nothing,
                   {Cancel}, {{BadName, "", "pw"}}, false, "", "", ""},
        ChoiceCase{"NetworkStartAsks", {}, true, Stored::Digest,
                   {{"WORK", "secret"}}, {{AskName, "", ""}}, true, "WORK", "secret", ""},
        ChoiceCase{"NetworkStartWithFileAsks", {"/tmp/a.txt"}, true, Stored::Nothing,
                   {{"NET", "n"}}, {{AskName, "", ""}}, true, "NET", "n", "NET"},
        ChoiceCase{"NetworkStartCancelled", {}, true, Stored::Nothing, {Cancel}, {{AskName, "", ""}}, false, "", "", ""},
        ChoiceCase{"NetworkStartWrongPassword", {}, true, Stored::Digest,
                   {{"WORK", "bad"}, {"WORK", "secret"}}, {{AskName, "", ""}, {BadPassword, "WORK", "bad"}},
                   true, "WORK", "secret", ""},
        ChoiceCase{"NetworkStartWithFullSwitchDoesNotAsk", {"-I:WORK:secret"}, true, Stored::Digest, {}, {}, true, "WORK", "secret", ""},
        ChoiceCase{"NetworkStartWithNameOnlyAsksPassword", {"-i:WORK"}, true, Stored::Nothing,
                   {{"WORK", "p"}}, {{AskPassword, "WORK", ""}}, true, "WORK", "p", "WORK"}),
    [](const auto &info) { return std::string(info.param.name); });

// With no scripted answer the dialog closes rejected; the start ends rather than going on, and the
// dialog was shown once.
TEST(Startup, LoginThatEndsWithoutAnAnswerEndsTheStart)
{
    TStartEnv env;
    ASSERT_TRUE(env.valid());
    prepareWork(Stored::Digest, env);
    TScriptedPrompts prompts; // no answer: the dialog closes rejected without its Cancel
    TPromptsScope scope(prompts);
    EXPECT_EQ(SelectConfiguration({"-i:WORK:wrong"}, false), TStartResult::End);
    EXPECT_EQ(prompts.asked().size(), 1);
}

// With no stored Splash value the flag becomes true, and a stored value is taken as it is. Splash
// is first set to the opposite, so each case shows that EnsureConfigurationKeys sets it. A fresh
// TStartEnv per iteration keeps the stored keys apart.
TEST(Startup, ConfigurationKeysAndSplash)
{
    const struct {
        std::optional<bool> stored;
        bool splash;
    } cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const auto &c : cases) {
        TStartEnv env;
        ConfigName = "WORK";
        if (c.stored) {
            TRegIniStore store;
            store.WriteBool(ConfigKeyPath("WORK"), "Splash", *c.stored);
        }
        Splash = !c.splash;
        EnsureConfigurationKeys();
        EXPECT_EQ(Splash, c.splash);
        TRegIniStore store;
        EXPECT_TRUE(store.KeyExists("\\" + AppKey));
        EXPECT_TRUE(store.KeyExists(ConfigKeyPath("WORK")));
        // A key alone does not make the configuration an existing one.
        EXPECT_FALSE(ConfigExists("WORK"));
    }
}

// VRNQWK.INI is read from WinDir, with file, section and key names compared without case. A drive
// path maps into the wine prefix as drive_ plus the lowercase letter, so C:\VRN\Mail becomes
// prefix/drive_c/VRN/Mail. Empty or missing values give "" and "0", and a 300-character value is
// cut to 255.
TEST(Startup, MailReaderValues)
{
    const struct {
        const char *name;
        const char *fileName; // nullptr: no file
        QByteArray text;
        QString vrnDir; // relative to the prefix's folder
        QString autoSave;
        QString days;
    } cases[] = {
        {"NoFile", nullptr, "", "", "", "0"},
        {"AllValues", "VRNQWK.INI",
         "[VRNQwk]\r\nVRNDir=C:\\VRN\\Mail\r\nAutoSaveFolder=Saved\r\nDaysToKeepAutoSavedMessages=7\r\n",
         "/drive_c/VRN/Mail", "Saved", "7"},
        {"NameInAnotherCase", "vrnqwk.ini", "[vrnqwk]\nvrndir=D:\\Q\n", "/drive_d/Q", "", "0"},
        {"EmptyValuesKeepDefaults", "VRNQWK.INI", "[VRNQwk]\nVRNDir=\nDaysToKeepAutoSavedMessages=\n", "", "", "0"},
        {"OtherSection", "VRNQWK.INI", "[Other]\nVRNDir=C:\\X\n", "", "", "0"},
        {"LongValueCut", "VRNQWK.INI", "[VRNQwk]\nAutoSaveFolder=" + QByteArray(300, 'a') + "\n", "",
         QString(255, 'a'), "0"},
    };
    for (const auto &c : cases) {
        TStartEnv env;
        if (c.fileName) {
            QFile f(env.WinDir + "/" + c.fileName);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        // Set beforehand so that the no-file case shows ReadVRNQwkValues clearing it rather than
        // leaving it.
        VRNDir = "stale";
        ReadVRNQwkValues();
        const QString prefix = QDir::cleanPath(env.Dir.filePath("wine"));
        EXPECT_EQ(VRNDir, c.vrnDir.isEmpty() ? QString() : prefix + c.vrnDir) << c.name;
        EXPECT_EQ(AutoSaveFolder, c.autoSave) << c.name;
        EXPECT_EQ(DaysToKeepAutoSavedMessages, c.days) << c.name;
    }
}

// SelectConfiguration reads the mail reader's values itself, and sets WinVersion as well.
TEST(Startup, SelectConfigurationReadsTheMailReaderValues)
{
    TStartEnv env;
    QFile f(env.WinDir + "/VRNQWK.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[VRNQwk]\nAutoSaveFolder=Kept\n");
    f.close();
    ASSERT_EQ(SelectConfiguration({}, false), TStartResult::GoOn);
    EXPECT_EQ(AutoSaveFolder, "Kept");
    EXPECT_EQ(WinVersion, "WIN95");
}

TEST(Startup, ConfigFoldersAreCreatedAndExistingOnesKept)
{
    TStartEnv env;
    const QString dir = env.Home + "/WORK";
    QDir().mkpath(dir + "/clips");
    QFile clip(dir + "/clips/old clip");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("kept");
    clip.close();
    // An existing clips folder and its file are kept, and the missing searchresults folder is
    // created.
    CreateConfigFolders(dir);
    EXPECT_TRUE(QFileInfo(dir + "/searchresults").isDir());
    EXPECT_EQ(QFileInfo(dir + "/clips/old clip").size(), 4);
    // A folder that cannot be made is no error here.
    QFile blocker(env.Home + "/FILE");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file already has this name, so the folder cannot be made; the call still returns
    // quietly and leaves the file as it was.
    CreateConfigFolders(env.Home + "/FILE");
    EXPECT_TRUE(QFileInfo(env.Home + "/FILE").isFile());
}

TEST(Startup, ApplicationTitleAndFixedFormats)
{
    const QString oldName = QCoreApplication::applicationName();
    const QLocale oldLocale;
    // Sets the application name and a locale with comma groups and a decimal point. ShortDateText
    // writes month, day and two-digit year, so 1998-03-15 gives "031598". The old locale and name
    // are restored at the end so that later tests do not see them.
    ApplyApplicationDefaults();
    EXPECT_EQ(QCoreApplication::applicationName(), QString::fromUtf8("Zorvek Edit\u00b3\u00b2 1.9.10"));
    EXPECT_EQ(DefaultCaption(mtCustom), ApplicationTitle);
    EXPECT_EQ(HelpFile, "ZORVEK32.HLP");
    EXPECT_EQ(QLocale().toString(1234567.25, 'f', 2), "1,234,567.25");
    EXPECT_EQ(QLocale().decimalPoint(), FormatSettings.DecimalSeparator);
    EXPECT_EQ(QLocale().groupSeparator(), FormatSettings.ThousandSeparator);
    EXPECT_EQ(ShortDateText(QDate(1998, 3, 15)), "031598");
    EXPECT_EQ(ShortDateText(QDate(2007, 12, 1)), "120107");
    QLocale::setDefault(oldLocale);
    QCoreApplication::setApplicationName(oldName);
}

} // namespace
