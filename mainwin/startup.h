#pragma once
// What the program does before any editor window exists: one running instance per user, the
// choice of the run's configuration (with the login dialog where it is needed), the
// configuration's folders and registry keys, and the mail reader's values.
//
// The program entry goes:
//   ApplyApplicationDefaults();
//   TSingleInstance instance;
//   if (instance.CheckSingleInstance(args, QDir::currentPath()) == TStartResult::End) return 0;
//   if (SelectConfiguration(args, Paths::IsNetworkStart()) == TStartResult::End) return 0;
//   EnsureConfigurationKeys();                    // also reads Splash
//   ... splash, main window ...
//   instance.MainWindowCreated();                 // later starts now hand over to this one

#include "platform/instance.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// "Zorvek Edit³² 1.9.10"
extern const QString ApplicationTitle;
// The help file's name; the main window makes it a full path.
extern QString HelpFile;

// "NT351", "NT4" or "WIN95". This system is never Windows NT, so it is "WIN95".
extern QString WinVersion;
// The mail reader's values from "VRNQWK.INI". VRNDir is already a path of this system (a Windows
// path of the compatibility layer mapped into its drive folder); the other two are as written.
extern QString VRNDir;
extern QString AutoSaveFolder;
extern QString DaysToKeepAutoSavedMessages;

enum class TStartResult {
    GoOn, // this start goes on
    End,  // this start ends, silently
};

// Application title, help file name and the fixed date and number formats.
void ApplyApplicationDefaults();

// The running instance's side of a later start; the main window sets both.
struct TInstanceReceiver {
    // Restore the main window when minimized, else bring it to the front.
    std::function<void()> BringForward;
    // Open this file as a first start would (an absolute name, existing or not).
    std::function<void(const QString &fileName)> OpenFile;
};
extern TInstanceReceiver InstanceReceiver;
// Shown when the user has no private runtime folder: the start ends then.
extern const QString NoPrivateFolderText;

class TSingleInstance {
public:
    explicit TSingleInstance(const QString &key = TInstanceGuard::defaultKey(),
                             const QString &folder = QString());

    // Without a private folder for the lock and socket this start ends with a message. Otherwise
    // waits for the start-up lock (a start that cannot have it in time ends). When another
    // instance runs, it is brought forward and handed the command line's file (made absolute
    // against currentDir; nothing when the arguments begin with a switch), and this start ends.
    // A start that finds none goes on holding the lock and opens its file itself.
    TStartResult CheckSingleInstance(const QStringList &args, const QString &currentDir,
                                     int waitMs = TInstanceGuard::MutexWaitMs);
    // Once the main window exists (also after a failed start-up): answers later starts through
    // InstanceReceiver and lets the next start-up go on.
    void MainWindowCreated();

    const TInstanceGuard &guard() const { return Guard; }

private:
    TInstanceGuard Guard;
};

// The outcome of checking a chosen configuration name and password.
enum class TConfigCheck {
    Existing,      // an existing configuration whose password matches (or that has none)
    New,           // a new configuration
    WrongPassword, // an existing configuration with another password
    DuplicateName, // new, but its folder exists already
    InvalidName,   // a name that cannot be a folder of the program folder
};

TConfigCheck CheckConfigChoice(const QString &name, const QString &password);
// The message the login dialog shows again with; empty for an accepted choice.
QString ConfigCheckMessage(TConfigCheck check);

// Offers a desktop shortcut for a configuration created at this start; set by the shortcut
// unit. Unset, nothing is offered.
extern std::function<void(const QString &configName)> OfferConfigShortcut;

// Decides the run's configuration from the command line (and the login dialog): sets ProgramDir,
// ConfigName, ConfigDir, ConfigPassword, WinVersion and the mail reader's values and creates the
// configuration's folders. End when the user cancelled the login. networkStart: the program runs
// from a network folder, so the configuration must be named and its password typed.
TStartResult SelectConfiguration(const QStringList &args, bool networkStart);

// Reads the mail reader's "VRNQWK.INI" from the Windows folder into VRNDir, AutoSaveFolder and
// DaysToKeepAutoSavedMessages; a missing file or value leaves the defaults.
void ReadVRNQwkValues();
// "VRNQWK.INI" in the Windows folder, found without regard to case; empty when there is none.
QString FindVRNQwkIni();

// Creates dir with its folders "clips" and "searchresults"; errors are ignored (a folder that
// cannot be made shows up where something is written into it).
void CreateConfigFolders(const QString &dir);

// Makes sure the program's and the run configuration's registry keys exist and reads the
// configuration's "Splash" into Splash (true when missing).
void EnsureConfigurationKeys();

// The splash window stays up at least this long, even when the main window is ready sooner.
inline constexpr int SplashMinimumMs = 2000;
// Waits until deadline without handling any messages.
void WaitForSplashDeadline(const QDeadlineTimer &deadline);
