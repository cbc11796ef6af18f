// Where the program's folders are on Linux.
//
// ProgramDir: the per-user data folder that plays the program folder's part (configuration
// folders, "speller.cfg"): $ZORVEK_HOME when set, else $XDG_DATA_HOME/zorvek32. No trailing
// separator.
// ShareDir: read-only files shipped with the program ("README.TXT", help pages, dictionaries).
// Configuration folders: ProgramDir/<NAME upper-cased>; names that could leave ProgramDir are
// refused.
#pragma once

#include <QByteArray>
#include <QString>

namespace Paths {

QString ProgramDir();

// The first existing of <exe>/../share/zorvek32 and <exe>/share/zorvek32 (the build tree's copy);
// the first of them when neither exists.
QString ShareDir();

// A module of the program's own (loaded at its first use), by name without prefix or suffix: it
// lies beside the program, and beside the test programs in the build tree. Empty without an
// application object.
QString ModuleFile(const QString &name);

// A configuration name is safe as a folder name when it is not empty, not "." or "..", holds no
// "/" or "\", no control character, and is at most 255 bytes in UTF-8.
bool IsSafeConfigName(const QString &name);

// ProgramDir() + "/" + name upper-cased; empty for an unsafe name.
QString ConfigFolder(const QString &name);

// True for file system types that live on another machine (nfs, cifs, smb, sshfs, 9p...).
bool IsNetworkFileSystemType(const QByteArray &type);
// True when the folder lies on such a file system.
bool IsNetworkFolder(const QString &path);
// The program's own folder is on a network file system (a "network start").
bool IsNetworkStart();

// The mail reader's Windows folder: $ZORVEK_WINDIR, else $WINEPREFIX/drive_c/windows, else
// ~/.wine/drive_c/windows.
QString WindowsDir();
// Maps a Windows path ("C:\VRN\x") into the prefix's drive_c (drive X: to drive_x); other
// paths only get their separators turned.
QString MapWindowsPath(const QString &windowsPath);

} // namespace Paths
