#include "platform/savecopy.h"

#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

void (*InPlaceStepHook)(TInPlaceStep step) = nullptr;

namespace {

const QString CopySuffix = QStringLiteral(" (old text of an unfinished save)");
const QString PartSuffix = QStringLiteral(".part");
const QString CopyFolder = QStringLiteral("unfinished saves");

// Large writes go in pieces, so that a test can end the process between two of them.
constexpr qsizetype WritePiece = 256 * 1024;

void reportStep(TInPlaceStep s)
{
    if (InPlaceStepHook)
        InPlaceStepHook(s);
}

QString nativeCopyName(const QString &name)
{
    return QDir::toNativeSeparators(name);
}

QByteArray fsName(const QString &name)
{
    return QFile::encodeName(name);
}

bool entryExists(const QString &name)
{
    struct stat st {};
    return ::lstat(fsName(name).constData(), &st) == 0;
}

// The name fits the folder's longest name and the longest path.
bool nameFits(const QString &folder, const QString &leaf)
{
    long nameMax = ::pathconf(fsName(folder).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    return fsName(leaf).size() <= nameMax && fsName(folder + QLatin1Char('/') + leaf).size() < PATH_MAX;
}

// A save holds its copy locked while it runs; true when some process (this one too) does now.
bool heldByASave(const QString &name)
{
    const int fd = ::open(fsName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The two files hold the same bytes.
bool sameFileBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray pa = fa.read(WritePiece), pb = fb.read(WritePiece);
        if (pa.isEmpty() || pa != pb)
            return false;
    }
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

} // namespace

namespace RawWrite {

QString Reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

int WriteAll(int fd, QByteArrayView data, TInPlaceStep s, bool report)
{
    const char *p = data.data();
    qsizetype left = data.size();
    bool reported = !report;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min(left, WritePiece)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
        if (!reported && left > 0) {
            reported = true;
            reportStep(s);
        }
    }
    return 0;
}

int RewriteAll(int fd, QByteArrayView data, bool report)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return errno;
    if (const int err = WriteAll(fd, data, TInPlaceStep::TextBegun, report))
        return err;
    if (::ftruncate(fd, off_t(data.size())) != 0)
        return errno;
    return Sync(fd);
}

int Sync(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

void SyncFolder(const QString &folder)
{
    // Best effort: some file systems refuse a folder's sync, and the entry is written all the same.
    const int fd = ::open(fsName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace RawWrite

QStringList SaveCopyNames(const QString &target)
{
    const QFileInfo info(target);
    const QString leaf = info.fileName() + CopySuffix;
    QStringList names;
    const QString beside = info.absolutePath();
    names << (nameFits(beside, leaf + PartSuffix) ? beside + QLatin1Char('/') + leaf : QString());
    // Elsewhere the name carries a digest of the file's whole path: two files of one name in
    // different folders never share a copy.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(fsName(QFileInfo(target).absoluteFilePath()), QCryptographicHash::Sha1).toHex().left(16));
    for (const QString &folder : {Paths::ProgramDir() + QLatin1Char('/') + CopyFolder, QDir::tempPath()}) {
        QString name = digest + QLatin1Char(' ') + leaf;
        if (!nameFits(QDir::rootPath(), name + PartSuffix) || fsName(folder).size() + 1 + fsName(name + PartSuffix).size() >= PATH_MAX)
            name = digest + CopySuffix;
        names << folder + QLatin1Char('/') + name;
    }
    return names;
}

TSaveCopy::~TSaveCopy()
{
    if (FFd >= 0)
        ::close(FFd);
}

bool TSaveCopy::Make(const QString &target, QByteArrayView old, QString &why)
{
    int lastErr = 0;
    for (const QString &name : SaveCopyNames(target)) {
        // A copy already there was left by an earlier save and is the user's: never overwritten.
        if (name.isEmpty() || entryExists(name))
            continue;
        const QString folder = QFileInfo(name).absolutePath();
        // The data folder's copies are the user's texts: that folder is the user's alone.
        errno = 0;
        if (!QFileInfo(folder).isDir()
            && !(QDir().mkpath(QFileInfo(folder).absolutePath()) && ::mkdir(fsName(folder).constData(), 0700) == 0)) {
            lastErr = errno ? errno : EACCES;
            continue;
        }
        const QString part = name + PartSuffix;
        const QByteArray partName = fsName(part);
        int fd = ::open(partName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST && !heldByASave(part)) {
            // Left by a save that ended while it copied: the file was untouched then.
            ::unlink(partName.constData());
            fd = ::open(partName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        if (fd < 0) {
            lastErr = errno;
            continue;
        }
        int err = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (!err)
            err = RawWrite::WriteAll(fd, old, TInPlaceStep::CopyBegun, true);
        if (!err)
            err = RawWrite::Sync(fd);
        if (!err && ::rename(partName.constData(), fsName(name).constData()) != 0)
            err = errno;
        if (err) {
            ::unlink(partName.constData());
            ::close(fd);
            lastErr = err;
            continue;
        }
        RawWrite::SyncFolder(folder);
        FName = name;
        FFd = fd;
        reportStep(TInPlaceStep::CopyMade);
        return true;
    }
    why = RawWrite::Reason(lastErr ? lastErr : ENAMETOOLONG);
    return false;
}

bool TSaveCopy::Remove()
{
    if (FName.isEmpty())
        return true;
    if (::unlink(fsName(FName).constData()) != 0)
        return false;
    RawWrite::SyncFolder(QFileInfo(FName).absolutePath());
    ::close(FFd);
    FFd = -1;
    FName.clear();
    return true;
}

std::optional<TUnfinishedSave> FindUnfinishedSave(const QString &fileName)
{
    const QString target = QFileInfo(fileName).canonicalFilePath();
    if (target.isEmpty())
        return std::nullopt;
    for (const QString &name : SaveCopyNames(target)) {
        if (name.isEmpty())
            continue;
        const QString part = name + PartSuffix;
        if (entryExists(part) && !heldByASave(part))
            ::unlink(fsName(part).constData()); // the save ended while it copied: the file is whole
        if (!QFileInfo(name).isFile() || heldByASave(name))
            continue;
        if (sameFileBytes(name, target)) {
            // The save ended before it changed a byte: nothing to put back.
            ::unlink(fsName(name).constData());
            continue;
        }
        return TUnfinishedSave{target, name};
    }
    return std::nullopt;
}

bool RestoreUnfinishedSave(const TUnfinishedSave &save, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Unable to put back the old text of %1: %2. It is kept in %3")
                         .arg(nativeCopyName(save.FileName), why, nativeCopyName(save.CopyName));
        return false;
    };
    QFile copy(save.CopyName);
    if (!copy.open(QIODevice::ReadOnly))
        return failed(copy.errorString());
    // Held while the text goes back: a second program finds no copy to offer meanwhile.
    if (::flock(copy.handle(), LOCK_EX | LOCK_NB) != 0)
        return failed(QStringLiteral("a save of this file is running"));
    const QByteArray old = copy.readAll();
    if (copy.error() != QFileDevice::NoError)
        return failed(copy.errorString());
    // In place, so the file keeps its links; the copy stays until the old text is synced.
    const int fd = ::open(fsName(save.FileName).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(RawWrite::Reason(errno));
    int err = RawWrite::RewriteAll(fd, old);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err)
        return failed(RawWrite::Reason(err));
    return DiscardUnfinishedSave(save, error);
}

bool DiscardUnfinishedSave(const TUnfinishedSave &save, QString *error)
{
    if (::unlink(fsName(save.CopyName).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Unable to delete %1: %2").arg(nativeCopyName(save.CopyName), RawWrite::Reason(errno));
        return false;
    }
    RawWrite::SyncFolder(QFileInfo(save.CopyName).absolutePath());
    return true;
}
