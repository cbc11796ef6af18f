// Shortcut files: freedesktop ".desktop" entries that start a program with arguments, written
// into the user's desktop folder, applications folder or autostart folder.
//
// The Exec= line is built from the target and an argument list, each quoted by the freedesktop
// desktop-entry rules (reserved characters put the argument in double quotes, with "\"", "`", "$" and
// "\" escaped inside them; "%" doubled; then the key file's own "\" escape). A text that no
// escaping can carry (a control character such as a line break) is refused with EZQShellLink
// before anything is written. Save writes through platform/safewrite with mode 0755.
//
// Used by the configuration dialog's shortcut offer and the configuration delete. User-interface
// thread only (no shared state besides the file written).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class EZQShellLink : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The special folder a shortcut lives in.
enum class TShellFolder { sfNone, sfDesktop, sfPrograms, sfStartup };

// The folder's path: the desktop of the user's dirs ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Desktop), $XDG_DATA_HOME/applications, $XDG_CONFIG_HOME/autostart; empty for sfNone.
QString ShellFolderPath(TShellFolder folder);

// One argument of an Exec= line, quoted when it needs to be and escaped for the key file; nullopt
// for a text that cannot be carried (control characters).
std::optional<QString> QuoteExecArgument(const QString &arg);
// The whole Exec= value: target and arguments, separated by blanks; nullopt as above.
std::optional<QString> BuildExecLine(const QString &target, const QStringList &arguments);

class TZQShellLink
{
public:
    QStringList Arguments; // each one argument of the command line
    QString Description;   // the entry's Name=
    QString IconFile;      // Icon=; not written when empty
    QString Target;        // the program started
    QString WorkingDir;    // Path=; not written when empty

    QString FileName() const { return FFileName; }
    // A name in a special folder becomes that folder + "/" + its file-name part; ".desktop" is
    // appended unless the name already ends in it (without case); a name that is then nothing but
    // ".desktop" becomes empty.
    void SetFileName(const QString &name);

    TShellFolder ShellFolder() const { return FShellFolder; }
    // Moves the current file name into the folder (set the folder before the name).
    void SetShellFolder(TShellFolder folder);

    // The file's text (UTF-8). Throws EZQShellLink when a field cannot be escaped.
    QByteArray Contents() const;
    // Writes FileName (an existing file is replaced). Throws EZQShellLink: no name, a text that
    // cannot be escaped, or the file cannot be written.
    void Save() const;

private:
    QString FFileName;
    TShellFolder FShellFolder = TShellFolder::sfNone;
};
