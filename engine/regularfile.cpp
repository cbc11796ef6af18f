/*
 * Sorts file-system entries by their stat mode and opens a name for reading only when it is a
 * regular file. FileNodeOf and FileNodeOfHandle both pass the mode through nodeOfMode.
 * OpenRegularFile opens the raw descriptor without blocking, checks it with fstat, clears the
 * non-blocking flag and then hands the descriptor to QFile. Every failure path closes the
 * descriptor and fills `error`, either with the refusal from NotRegularFileText or with "Unable to
 * open" and the reason.
 */
#include "engine/regularfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileNode nodeOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return TFileNode::Regular;
    if (S_ISDIR(mode))
        return TFileNode::Folder;
    if (S_ISFIFO(mode))
        return TFileNode::Pipe;
    if (S_ISSOCK(mode))
        return TFileNode::Socket;
    return TFileNode::Device; // character and block devices
}

QString unableToOpen(const QString &fileName, const QString &why)
{
    return QStringLiteral("Unable to open %1: %2").arg(QDir::toNativeSeparators(fileName), why);
}

} // namespace

TFileNode FileNodeOf(const QString &fileName)
{
    // An empty name is reported as Missing without asking the file system.
    if (fileName.isEmpty())
        return TFileNode::Missing;
    struct stat st{};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return TFileNode::Missing;
    return nodeOfMode(st.st_mode);
}

TFileNode FileNodeOfHandle(int fd)
{
    struct stat st{};
    // A negative descriptor is answered like a failed fstat, as Missing.
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return TFileNode::Missing;
    return nodeOfMode(st.st_mode);
}

QString NotRegularFileText(const QString &fileName, TFileNode node)
{
    QString what;
    switch (node) {
    case TFileNode::Pipe: what = QStringLiteral("a named pipe"); break;
    case TFileNode::Device: what = QStringLiteral("a device"); break;
    case TFileNode::Socket: what = QStringLiteral("a socket"); break;
    case TFileNode::Folder: what = QStringLiteral("a folder"); break;
    // Missing and Regular name no special kind, so both are worded as an entry no longer there.
    case TFileNode::Missing:
    case TFileNode::Regular: what = QStringLiteral("no longer there"); break;
    }
    return QDir::toNativeSeparators(fileName) + QStringLiteral("\nis not a regular file (it is ") + what
           + QStringLiteral(") and can not be opened.");
}

bool OpenRegularFile(QFile &file, QString &error)
{
    const QString name = file.fileName();
    // O_NONBLOCK: the open of a pipe returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first because the stat inside FileNodeOf can overwrite it.
        const int why = errno;
        // A socket cannot be opened at all; it is refused for what it is.
        const TFileNode node = FileNodeOf(name);
        // If the failed name is a pipe, device or socket, the refusal names its kind; otherwise
        // the saved system reason is shown.
        error = IsSpecialNode(node) ? NotRegularFileText(name, node) : unableToOpen(name, qt_error_string(why));
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = unableToOpen(name, qt_error_string(errno));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegularFileText(name, nodeOfMode(st.st_mode));
        ::close(fd);
        return false;
    }
    // A regular file reads the same either way; the flag is dropped so reads behave as usual.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Once the open succeeds, QFile closes fd itself (AutoCloseHandle); on a failed open it is
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = unableToOpen(name, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}
