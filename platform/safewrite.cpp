#include "platform/safewrite.h"

#include "platform/savecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The file a replacement takes the place of, held open across the rename. When its last name goes
// the system frees its blocks, and for a large file that took most of a save's wait inside the
// rename (70 ms for 100 MB); held open, they are freed when it is let go, which a thread of its
// own does after the rename.
class TOldFileHold
{
public:
    explicit TOldFileHold(const QString &name)
    {
        if (name.isEmpty())
            return;
        FFd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat st{};
        if (FFd >= 0 && (::fstat(FFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < LargeFile)) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TOldFileHold()
    {
        if (FFd < 0)
            return;
        try {
            std::thread([fd = FFd] { ::close(fd); }).detach();
        } catch (const std::system_error &) {
            ::close(FFd);
        }
    }
    TOldFileHold(const TOldFileHold &) = delete;
    TOldFileHold &operator=(const TOldFileHold &) = delete;

private:
    static constexpr off_t LargeFile = off_t(8) << 20;
    int FFd = -1;
};

// A long write starts the device's work on every this many bytes as they come, so that the sync
// before the file takes the old one's place waits only for the last of them.
constexpr qint64 WritebackStep = qint64(8) << 20;

QString reason(int err)
{
    return RawWrite::Reason(err);
}

QString shown(const QString &name)
{
    return QDir::toNativeSeparators(name);
}

// The extended attributes (ACLs included) of a file, or of an open file when fd >= 0.
bool listAttributes(const QByteArray &path, int fd, std::vector<QByteArray> &names)
{
    names.clear();
    const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    if (size == 0)
        return true;
    QByteArray buffer(size, '\0');
    const ssize_t got = fd >= 0 ? ::flistxattr(fd, buffer.data(), size_t(size))
                                : ::listxattr(path.constData(), buffer.data(), size_t(size));
    if (got < 0)
        return false;
    for (const QByteArray &name : buffer.left(got).split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return true;
}

std::optional<QByteArray> attribute(const QByteArray &path, const QByteArray &name)
{
    const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, '\0');
    const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), size_t(size));
    if (got < 0)
        return std::nullopt;
    value.truncate(got);
    return value;
}

bool folderTakesTemporaryName(const QString &target)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    // The temporary file is the name plus a dot and six characters; both it and its whole path
    // must fit (a path of PATH_MAX bytes or more cannot be opened at all).
    return QFile::encodeName(info.fileName()).size() + 7 <= nameMax
           && QFile::encodeName(info.absoluteFilePath()).size() + 7 < PATH_MAX;
}

mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[flag, bit] : bits)
        if (p & flag)
            m |= bit;
    return m;
}

} // namespace

TSafeFileWriter::TSafeFileWriter(const QString &fileName) : FFileName(fileName), FTarget(fileName) {}

TSafeFileWriter::~TSafeFileWriter()
{
    Cancel();
}

void TSafeFileWriter::SetBackupName(const QString &backupName)
{
    FBackup = backupName;
}

void TSafeFileWriter::SetPermissions(QFileDevice::Permissions permissions)
{
    FPermissions = permissions;
}

bool TSafeFileWriter::fail(const QString &what, const QString &why)
{
    return failOn(what, FFileName, why);
}

bool TSafeFileWriter::failOn(const QString &what, const QString &name, const QString &why)
{
    if (FError.isEmpty()) {
        FError = QStringLiteral("%1 %2: %3").arg(what, shown(name), why);
        FReason = why;
    }
    FFailed = true;
    return false;
}

bool TSafeFileWriter::Open()
{
    FError.clear();
    FReason.clear();
    FFailed = false;
    FPending.clear();
    FInPlace = false;
    const QFileInfo given(FFileName);
    FTarget = given.absoluteFilePath();
    if (given.isSymLink()) {
        // The link stays; its target gets the text (a dangling link's target is created).
        const QString resolved = given.canonicalFilePath();
        FTarget = resolved.isEmpty() ? QFileInfo(given.symLinkTarget()).absoluteFilePath() : resolved;
    }
    struct stat st {};
    FExisted = ::stat(QFile::encodeName(FTarget).constData(), &st) == 0;
    if (FExisted && S_ISDIR(st.st_mode))
        return fail(QStringLiteral("Unable to create"), reason(EISDIR));
    if (FExisted && (!S_ISREG(st.st_mode) || st.st_nlink > 1 || !folderTakesTemporaryName(FTarget))) {
        FInPlace = true;
    } else if (!openAtomic()) {
        if (!FExisted)
            return false;
        // The replacement could not be given the file's owner, group or attributes: rewrite it.
        FError.clear();
        FReason.clear();
        FFailed = false;
        FInPlace = true;
    }
    if (FInPlace && ::access(QFile::encodeName(FTarget).constData(), W_OK) != 0)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    FOpen = true;
    return true;
}

bool TSafeFileWriter::openAtomic()
{
    FAtomic = std::make_unique<QSaveFile>(FTarget);
    FAtomic->setDirectWriteFallback(false);
    if (!FAtomic->open(QIODevice::WriteOnly)) {
        const QString why = FAtomic->errorString();
        FAtomic.reset();
        return fail(QStringLiteral("Unable to create"), why);
    }
    if (!carryIdentity()) {
        FAtomic->cancelWriting();
        FAtomic.reset();
        return false;
    }
    return true;
}

bool TSafeFileWriter::carryIdentity()
{
    const int fd = FAtomic->handle();
    if (fd < 0)
        return fail(QStringLiteral("Unable to create"), reason(EBADF));
    if (!FExisted) {
        if (FPermissions && ::fchmod(fd, modeOf(*FPermissions)) != 0)
            return fail(QStringLiteral("Unable to create"), reason(errno));
        return true;
    }
    const QByteArray target = QFile::encodeName(FTarget);
    struct stat old {}, temp {};
    if (::stat(target.constData(), &old) != 0 || ::fstat(fd, &temp) != 0)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    if (old.st_uid != temp.st_uid || old.st_gid != temp.st_gid) {
        if (::fchown(fd, old.st_uid != temp.st_uid ? old.st_uid : uid_t(-1),
                     old.st_gid != temp.st_gid ? old.st_gid : gid_t(-1)) != 0)
            return fail(QStringLiteral("Unable to write"), reason(errno));
    }
    // After the owner: changing it clears the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    std::vector<QByteArray> oldNames, tempNames;
    if (!listAttributes(target, -1, oldNames) || !listAttributes({}, fd, tempNames))
        return fail(QStringLiteral("Unable to write"), reason(errno));
    // An attribute the folder hands to new files (a default ACL) is not the file's own.
    for (const QByteArray &name : tempNames)
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end()
            && ::fremovexattr(fd, name.constData()) != 0)
            return fail(QStringLiteral("Unable to write"), reason(errno));
    for (const QByteArray &name : oldNames) {
        const std::optional<QByteArray> value = attribute(target, name);
        if (!value || ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return fail(QStringLiteral("Unable to write"), reason(errno));
    }
    if (FPermissions && ::fchmod(fd, modeOf(*FPermissions)) != 0)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    return true;
}

bool TSafeFileWriter::Write(QByteArrayView bytes)
{
    if (!FOpen || FFailed)
        return fail(QStringLiteral("Unable to write"), reason(EBADF));
    if (FInPlace) {
        FPending.append(bytes.data(), bytes.size());
        return true;
    }
    // Straight to the descriptor: QSaveFile's buffer would hide the failure and its cause.
    const int fd = FAtomic->handle();
    if (const int err = RawWrite::WriteAll(fd, bytes)) {
        Cancel();
        return fail(QStringLiteral("Unable to write"), reason(err));
    }
    FWritten += bytes.size();
    if (FWritten - FWritebackFrom >= WritebackStep) {
        // Only a start: a failure shows at the sync in Commit, which waits for all of it.
        ::sync_file_range(fd, off_t(FWritebackFrom), off_t(FWritten - FWritebackFrom), SYNC_FILE_RANGE_WRITE);
        FWritebackFrom = FWritten;
    }
    return true;
}

bool TSafeFileWriter::Commit()
{
    if (!FOpen || FFailed) {
        Cancel();
        return fail(QStringLiteral("Unable to write"), reason(EBADF));
    }
    const bool ok = FInPlace ? commitInPlace() : commitAtomic();
    if (!ok)
        Cancel();
    FOpen = false;
    FAtomic.reset();
    return ok;
}

void TSafeFileWriter::Cancel()
{
    if (FAtomic)
        FAtomic->cancelWriting();
    FAtomic.reset();
    FPending.clear();
    FOpen = false;
}

bool TSafeFileWriter::commitAtomic()
{
    // Every byte went to the descriptor in Write, so QSaveFile's buffer is empty; but its commit()
    // ignores a failed sync, which is where a delayed write error (a full thin volume, a network
    // file system, a failing disk) shows: checked here, before the new text takes the old's place.
    if (::fdatasync(FAtomic->handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    const bool backup = FExisted && !FBackup.isEmpty() && QFileInfo(FBackup).absoluteFilePath() != FTarget
                        && QFileInfo(FBackup).absoluteFilePath() != QFileInfo(FFileName).absoluteFilePath();
    if (backup && !makeBackupByLink())
        return false;
    const TOldFileHold old(FExisted ? FTarget : QString());
    if (!FAtomic->commit())
        return fail(QStringLiteral("Unable to write"), FAtomic->errorString());
    return true;
}

// Keeps the old file under the backup name: a second link to it, which the replacement then
// leaves as the only one (the file's name never goes missing); a copy where links are refused.
bool TSafeFileWriter::makeBackupByLink()
{
    const QByteArray backup = QFile::encodeName(QFileInfo(FBackup).absoluteFilePath());
    struct stat st {};
    if (::lstat(backup.constData(), &st) == 0 && ::unlink(backup.constData()) != 0)
        return failOn(QStringLiteral("Unable to delete the old backup"), FBackup, reason(errno));
    if (!QFileInfo(FFileName).isSymLink() && ::link(QFile::encodeName(FTarget).constData(), backup.constData()) == 0)
        return true;
    QFile old(FTarget);
    if (!old.open(QIODevice::ReadOnly))
        return failOn(QStringLiteral("Unable to make the backup"), FBackup, old.errorString());
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return failOn(QStringLiteral("Unable to make the backup"), FBackup, old.errorString());
    return makeBackupCopy(bytes);
}

bool TSafeFileWriter::makeBackupCopy(const QByteArray &old)
{
    const QString backup = QFileInfo(FBackup).absoluteFilePath();
    if (QFileInfo(backup).exists() || QFileInfo(backup).isSymLink()) {
        QFile older(backup);
        if (!older.remove())
            return failOn(QStringLiteral("Unable to delete the old backup"), FBackup, older.errorString());
    }
    TSafeFileWriter copy(backup);
    copy.SetPermissions(QFileInfo(FTarget).permissions());
    if (!(copy.Open() && copy.Write(old) && copy.Commit()))
        return failOn(QStringLiteral("Unable to make the backup"), FBackup, copy.FReason);
    return true;
}

bool TSafeFileWriter::commitInPlace()
{
    const QByteArray target = QFile::encodeName(FTarget);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return fail(QStringLiteral("Unable to write"), reason(errno));
    // A device or pipe has no old text to keep: it just takes the bytes.
    const bool regular = S_ISREG(st.st_mode);
    // A safe copy of the old bytes first, which stays until the new text is complete: a program
    // ended during the write leaves it for the next open to offer back (see savecopy.h). The
    // backup, when one is wanted, is made as well: it outlives the save.
    QByteArray old;
    TSaveCopy copy;
    if (regular) {
        QFile in(FTarget);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Unable to write"), in.errorString());
        old = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Unable to write"), in.errorString());
        const QString backup = FBackup.isEmpty() ? QString() : QFileInfo(FBackup).absoluteFilePath();
        if (!backup.isEmpty() && backup != FTarget && backup != QFileInfo(FFileName).absoluteFilePath()
            && !makeBackupCopy(old))
            return false;
        QString why;
        if (!copy.Make(QFileInfo(FTarget).canonicalFilePath(), old, why))
            return fail(QStringLiteral("Unable to write"),
                        QStringLiteral("no safe copy of the old text could be made (%1)").arg(why));
    }
    // O_NONBLOCK: the open of a pipe that no program reads would wait for a reader for good, and
    // the whole program with it; it fails at once instead (ENXIO). Writes block again afterwards.
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        copy.Remove();
        if (err == ENXIO && S_ISFIFO(st.st_mode))
            return fail(QStringLiteral("Unable to write"), QStringLiteral("no program is reading from this pipe"));
        return fail(QStringLiteral("Unable to write"), reason(err));
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int err = regular ? RawWrite::RewriteAll(fd, FPending, true) : RawWrite::WriteAll(fd, FPending);
    if (!err && FPermissions && ::fchmod(fd, modeOf(*FPermissions)) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err) {
        if (InPlaceStepHook && regular)
            InPlaceStepHook(TInPlaceStep::TextSynced);
        // The new text is complete and synced: the copy has done its work. Should it refuse to go,
        // the next open finds it and offers it; the save itself succeeded.
        copy.Remove();
        return true;
    }
    fail(QStringLiteral("Unable to write"), reason(err));
    if (!regular)
        return false;
    if (restoreInPlace(old))
        copy.Remove();
    else
        FError += QStringLiteral(". The old text is kept in %1").arg(shown(copy.Name()));
    return false;
}

// Puts the old bytes back through a fresh descriptor.
bool TSafeFileWriter::restoreInPlace(const QByteArray &old)
{
    const int fd = ::open(QFile::encodeName(FTarget).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int err = RawWrite::RewriteAll(fd, old);
    return ::close(fd) == 0 && err == 0;
}

bool WriteFileSafely(const QString &fileName, QByteArrayView bytes, QString *error,
                     std::optional<QFileDevice::Permissions> permissions)
{
    TSafeFileWriter writer(fileName);
    if (permissions)
        writer.SetPermissions(*permissions);
    const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!ok && error)
        *error = writer.ErrorString();
    return ok;
}
