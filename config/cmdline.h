#pragma once
// The editor's command line: "-i:NAME" or "-i:NAME:PASSWORD" chooses the configuration, "-C"
// loads the system files, other switches are ignored, and every other argument is part of one
// file name.

#include <QString>
#include <QStringList>

#include <optional>

// The switch character. An absolute path begins with "/", so switches begin with "-"; the parser,
// the hand-over to a running instance and the shortcuts all use this one constant.
inline constexpr char16_t SwitchChar = u'-';

// "-i:" + name (+ ":" + password), as a shortcut writes it.
QString ConfigSwitchArgument(const QString &name, const std::optional<QString> &password = std::nullopt);

struct TConfigSwitch {
    QString Name;
    std::optional<QString> Password; // absent: the login dialog asks; may be present but empty
    bool operator==(const TConfigSwitch &) const = default;
};

struct TCommandLine {
    std::optional<TConfigSwitch> ConfigSwitch;
    bool LoadSystemFiles = false; // "-C"
    QString FileName;             // the file-name arguments joined by single blanks
};

// True for an argument that is a switch: at least two characters, beginning with SwitchChar.
bool IsSwitchArgument(const QString &arg);

// The first argument longer than three characters that begins with "-i" or "-I"; its value starts
// at the fourth character (the third, normally ":", is not examined).
std::optional<TConfigSwitch> FindConfigSwitch(const QStringList &args);

// args: the arguments without the program's own name.
TCommandLine ParseCommandLine(const QStringList &args);

// All arguments joined by single blanks, as a second start sees its command line.
QString JoinedArguments(const QStringList &args);

// The file name a second start hands to the running instance: the command line's file name made
// absolute against currentDir; empty (the running instance only comes to the front) when there is
// none or when the joined arguments begin with a switch.
QString HandOverFileName(const QStringList &args, const QString &currentDir);
