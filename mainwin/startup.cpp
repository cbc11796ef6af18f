/*
 * Runs the steps before any editor window exists. A per-user instance guard either lets this start
 * go on or hands the command line's file to the running instance. The configuration is then chosen
 * from the command line and login dialog, looping until a name and password pass CheckConfigChoice
 * or the user cancels. The mail reader's INI values are read into globals, and the configuration's
 * folders and registry keys are created. The results live in globals that later code reads, so
 * these functions must run in the order given in the header.
 */
#include "mainwin/startup.h"

#include "components/zorvekvar.h"
#include "config/login.h"
#include "config/password.h"
#include "config/settings.h"
#include "config/cmdline.h"
#include "mainwin/formats.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

const QString ApplicationTitle = QString::fromUtf8("Zorvek Edit\u00b3\u00b2 1.9.10");
QString HelpFile = QStringLiteral("ZORVEK32.HLP");
QString WinVersion = QStringLiteral("WIN95");
QString VRNDir;
QString AutoSaveFolder;
QString DaysToKeepAutoSavedMessages = QStringLiteral("0");
TInstanceReceiver InstanceReceiver;
const QString NoPrivateFolderText = QStringLiteral(
    "Zorvek Edit cannot start: there is no private runtime folder for its single-instance lock.\n"
    "Set XDG_RUNTIME_DIR to a folder that only you can use.");
std::function<void(const QString &)> OfferConfigShortcut;

namespace {

const QString DefaultConfigName = QStringLiteral("ZORVEK");
const QString VRNQwkIniName = QStringLiteral("VRNQWK.INI");
const QString VRNQwkSection = QStringLiteral("VRNQwk");
// A longer INI value is cut to this length: a 300-character value keeps its first 255.
constexpr int MaxIniValueLength = 255;

// A value of the INI file is taken only when it holds at least one character.
void readIniValue(const TIniFile &ini, const QString &key, QString &target)
{
    const QString value = ini.ReadString(VRNQwkSection, key, QString()).left(MaxIniValueLength);
    if (!value.isEmpty())
        target = value;
}

} // namespace

void ApplyApplicationDefaults()
{
    // Message boxes without a caption of their own show the application's name.
    QCoreApplication::setApplicationName(ApplicationTitle);
    // Set again so a repeated call restores the bare name after the main window has made it a full
    // path.
    HelpFile = QStringLiteral("ZORVEK32.HLP");
    ApplyFixedFormats();
}

// ---- Single instance ----------------------------------------------------------------------------

TSingleInstance::TSingleInstance(const QString &key, const QString &folder) : Guard(key, folder)
{
    Guard.OnBringForward = [] {
        if (InstanceReceiver.BringForward)
            InstanceReceiver.BringForward();
    };
    // Every name goes on, existing or not: the window makes a missing file as a first start does,
    // or says why it cannot.
    Guard.OnFileName = [](const QString &fileName) {
        if (InstanceReceiver.OpenFile)
            InstanceReceiver.OpenFile(fileName);
    };
}

TStartResult TSingleInstance::CheckSingleInstance(const QStringList &args, const QString &currentDir,
                                                  int waitMs)
{
    // Without a usable private folder there is nothing to lock, so the start ends after saying
    // why.
    if (!Guard.usable()) {
        Prompts().messageBox(QStringLiteral("Error"), NoPrivateFolderText, mtError, mbOK);
        return TStartResult::End;
    }
    if (!Guard.acquire(waitMs))
        return TStartResult::End;
    // The guard is held here, so only one start at a time can look for a running instance.
    switch (Guard.handOver(HandOverFileName(args, currentDir))) {
    case THandOver::NoInstance:
        return TStartResult::GoOn;
    case THandOver::Delivered:
    case THandOver::NoAnswer: // something runs but does not answer: never start a second one
        break;
    }
    // Only ending starts release the guard here; a start that goes on keeps it until
    // MainWindowCreated.
    Guard.release();
    return TStartResult::End;
}

void TSingleInstance::MainWindowCreated()
{
    // Listening needs the lock; the guard is released in any case so the next start is not
    // blocked.
    if (Guard.holdsLock())
        Guard.listen();
    Guard.release();
}

// ---- Configuration ------------------------------------------------------------------------------

TConfigCheck CheckConfigChoice(const QString &name, const QString &password)
{
    // The name is checked first, so an unusable name never reaches the registry or the file
    // system.
    if (!Paths::IsSafeConfigName(name))
        return TConfigCheck::InvalidName;
    {
        TRegIniStore store;
        store.CreateKey(QLatin1Char('\\') + ConfigsKey);
    }
    // A registered configuration is checked before its folder, so an existing configuration whose
    // folder exists is never reported as a duplicate.
    if (ConfigExists(name))
        return CheckPassword(ReadStoredPassword(name), password) ? TConfigCheck::Existing
                                                                 : TConfigCheck::WrongPassword;
    // Unregistered but with a folder on disk: the name is taken.
    if (QFileInfo::exists(Paths::ConfigFolder(name)))
        return TConfigCheck::DuplicateName;
    return TConfigCheck::New;
}

QString ConfigCheckMessage(TConfigCheck check)
{
    switch (check) {
    case TConfigCheck::Existing:
    case TConfigCheck::New:
        break;
    case TConfigCheck::WrongPassword:
        return QStringLiteral("Error!  Invalid Password!  Please try again!");
    case TConfigCheck::DuplicateName:
        return QStringLiteral("Error!  Duplicate Config Name!  Please try again!");
    case TConfigCheck::InvalidName:
        return QStringLiteral("Error!  Invalid Config Name!  Please try again!");
    }
    // Existing and New yield an empty message.
    return {};
}

QString FindVRNQwkIni()
{
    const QDir windows(Paths::WindowsDir());
    // Files the compatibility layer wrote keep whatever case their program gave them.
    const QStringList found = windows.entryList({VRNQwkIniName}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return windows.filePath(found.first());
    for (const QString &name : windows.entryList(QDir::Files))
        if (name.compare(VRNQwkIniName, Qt::CaseInsensitive) == 0)
            return windows.filePath(name);
    return {};
}

void ReadVRNQwkValues()
{
    // The values are reset first, so a file that is missing, or lacks a key, leaves the defaults
    // and not a previous call's values.
    VRNDir.clear();
    AutoSaveFolder.clear();
    DaysToKeepAutoSavedMessages = QStringLiteral("0");
    const QString path = FindVRNQwkIni();
    if (path.isEmpty())
        return;
    const TIniFile ini(path);
    readIniValue(ini, QStringLiteral("VRNDir"), VRNDir);
    readIniValue(ini, QStringLiteral("AutoSaveFolder"), AutoSaveFolder);
    readIniValue(ini, QStringLiteral("DaysToKeepAutoSavedMessages"), DaysToKeepAutoSavedMessages);
    // Only VRNDir is mapped to a local path; the other two values stay as written.
    if (!VRNDir.isEmpty())
        VRNDir = Paths::MapWindowsPath(VRNDir);
}

void CreateConfigFolders(const QString &dir)
{
    // An empty dir creates nothing, rather than "/clips" at the root.
    if (dir.isEmpty())
        return;
    // mkpath also creates dir itself.
    QDir().mkpath(dir + QStringLiteral("/clips"));
    QDir().mkpath(dir + QStringLiteral("/searchresults"));
}

TStartResult SelectConfiguration(const QStringList &args, bool networkStart)
{
    WinVersion = QStringLiteral("WIN95");
    ProgramDir = Paths::ProgramDir();
    ConfigDir = ProgramDir;
    ConfigPassword.clear();
    ReadVRNQwkValues();
    ConfigName = DefaultConfigName;

    const std::optional<TConfigSwitch> configSwitch = FindConfigSwitch(args);
    bool haveSwitch = configSwitch.has_value();
    QString name = haveSwitch ? configSwitch->Name : QString();
    QString password = haveSwitch ? configSwitch->Password.value_or(QString()) : QString();

    // ExecuteLogin clears this when the user cancels.
    LoginAccepted = true;
    if (networkStart && !haveSwitch) {
        // A program folder on the network is shared: the configuration must be named.
        ExecuteLogin(name, password, QStringLiteral("Please enter a config name and password for Zorvek!"));
        // From here the typed name must pass the checks below, like a name given with the switch.
        haveSwitch = true;
    } else if (haveSwitch && !configSwitch->Password) {
        ExecuteLogin(name, password, QStringLiteral("You must enter a password to access this config!"));
    }
    if (!LoginAccepted)
        return TStartResult::End;

    // No configuration named: the default one is used, with an empty password and no check.
    if (!haveSwitch) {
        ConfigDir = Paths::ConfigFolder(DefaultConfigName);
        CreateConfigFolders(ConfigDir);
        return TStartResult::GoOn;
    }

    // The loop repeats until a choice passes or the user cancels the login, which shows why the
    // previous attempt failed.
    for (;;) {
        const TConfigCheck check = CheckConfigChoice(name, password);
        if (check == TConfigCheck::Existing || check == TConfigCheck::New) {
            ConfigName = name;
            ConfigDir = Paths::ConfigFolder(name);
            ConfigPassword = password;
            // After the run's name and password are set: the offer asks whether one was given.
            if (check == TConfigCheck::New && OfferConfigShortcut)
                OfferConfigShortcut(name);
            CreateConfigFolders(ConfigDir);
            return TStartResult::GoOn;
        }
        if (!ExecuteLogin(name, password, ConfigCheckMessage(check)))
            return TStartResult::End;
    }
}

void EnsureConfigurationKeys()
{
    TRegIniStore store;
    store.CreateKey(QLatin1Char('\\') + AppKey);
    store.CreateKey(ConfigKeyPath(ConfigName));
    // The key was created just above, so a first run reads the default true.
    Splash = store.ReadBool(ConfigKeyPath(ConfigName), QStringLiteral("Splash"), true);
    store.Flush();
}

void WaitForSplashDeadline(const QDeadlineTimer &deadline)
{
    while (!deadline.hasExpired())
        QThread::msleep(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 50)));
}
