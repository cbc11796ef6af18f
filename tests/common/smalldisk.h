// A small tmpfs mounted for one test, to be filled up: writes there fail the way they do on a
// full disk ("No space left on device"). Mounting needs root; where it cannot mount, mount()
// says why and the caller skips. Unmounted when it goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk
{
public:
    TSmallDisk() = default;
    ~TSmallDisk()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Point.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    // A tmpfs of `size` ("64k") at the mount point; empty when mounted, else why not.
    std::string mount(const char *size = "64k")
    {
        if (::geteuid() != 0)
            return "mounting a tmpfs needs root";
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(Point.path()).constData(), "tmpfs", 0, options.constData()) != 0)
            return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        Mounted = true;
        return {};
    }

    // Makes the mounted file system read-only (its files stay as they are).
    bool remountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(Point.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

    // A name on the small disk.
    QString filePath(const QString &name) const { return Point.filePath(name); }
    QString path() const { return Point.path(); }

    // Fills the file system to its last byte with a file named "filler".
    void fill() const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
        ASSERT_NE(filler.error(), QFileDevice::NoError); // the disk is full
    }

private:
    QTemporaryDir Point;
    bool Mounted = false;
};
