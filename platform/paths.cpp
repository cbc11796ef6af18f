/*
 * Works out the program's folders on Linux from environment variables, standard locations and the
 * executable's own folder, reading them anew on each call and keeping no state. Configuration
 * folders are built on ProgramDir only after their name passes IsSafeConfigName; network checks go
 * from a path to the file system type that QStorageInfo reports; Windows paths are mapped under
 * the prefix that WindowsDir points into.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace Paths {

QString ProgramDir()
{
    // Any non-empty value wins, even one naming a folder that does not exist.
    QString dir = qEnvironmentVariable("ZORVEK_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorvek32");
    return QDir::cleanPath(dir); // no trailing separator
}

QString ModuleFile(const QString &name)
{
    // Without an application object the executable's folder cannot be asked, so the result is
    // empty.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

QString ShareDir()
{
    const QString exe = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(exe + QStringLiteral("/../share/zorvek32"));
    const QString buildTree = QDir::cleanPath(exe + QStringLiteral("/share/zorvek32"));
    // The installed layout is tried first, so it wins when both folders exist.
    for (const QString &d : {installed, buildTree})
        if (QFileInfo(d).isDir())
            return d;
    return installed;
}

bool IsSafeConfigName(const QString &name)
{
    // The folder is named by the upper-cased name, which may be longer ("ß" becomes "SS").
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.toUpper().toUtf8().size() > 255)
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString ConfigFolder(const QString &name)
{
    if (!IsSafeConfigName(name))
        return {};
    return ProgramDir() + QLatin1Char('/') + name.toUpper();
}

bool IsNetworkFileSystemType(const QByteArray &type)
{
    static const char *const remote[] = {"nfs", "nfs4", "cifs", "smb", "smbfs", "smb3", "ncpfs", "afs",
                                         "9p", "v9fs", "ceph", "glusterfs", "lustre", "gfs2", "ocfs2",
                                         "davfs", "coda", "sshfs"};
    QByteArray t = type.toLower();
    // FUSE file systems report "fuse.<name>" (fuse.sshfs, fuse.glusterfs...).
    if (t.startsWith("fuse."))
        t = t.mid(5);
    for (const char *r : remote)
        if (t == r)
            return true;
    return false;
}

bool IsNetworkFolder(const QString &path)
{
    const QStorageInfo info(path);
    // A path that QStorageInfo cannot resolve counts as local.
    return info.isValid() && IsNetworkFileSystemType(info.fileSystemType());
}

bool IsNetworkStart()
{
    return IsNetworkFolder(QCoreApplication::applicationDirPath());
}

QString WindowsDir()
{
    const QString over = qEnvironmentVariable("ZORVEK_WINDIR");
    if (!over.isEmpty())
        return QDir::cleanPath(over);
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    return QDir::cleanPath(prefix + QStringLiteral("/drive_c/windows"));
}

QString MapWindowsPath(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a drive letter with a colon is mapped; "\\server\share" just becomes "//server/share".
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter()) {
        // WindowsDir() is <prefix>/drive_c/windows; drive X: is <prefix>/drive_x.
        const QString prefix = QFileInfo(QFileInfo(WindowsDir()).path()).path();
        // "C:\VRN\x" under "$HOME/.wine/drive_c/windows" gives "$HOME/.wine/drive_c/VRN/x".
        return QDir::cleanPath(prefix + QStringLiteral("/drive_") + p[0].toLower() + QLatin1Char('/') + p.mid(2));
    }
    return p;
}

} // namespace Paths
