// Names that are not regular files, for the tests of the open commands, and a watchdog that keeps
// a test from hanging on one: a named pipe made with mkfifo(), the character devices /dev/null and
// /dev/zero, a UNIX socket bound in the test's folder, and links to a pipe, a device and a regular
// file.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

enum class TSpecialKind { Fifo, DevNull, DevZero, Socket, LinkToFifo, LinkToDevice };

inline const char *SpecialKindName(TSpecialKind kind)
{
    switch (kind) {
    case TSpecialKind::Fifo: return "Fifo";
    case TSpecialKind::DevNull: return "DevNull";
    case TSpecialKind::DevZero: return "DevZero";
    case TSpecialKind::Socket: return "Socket";
    case TSpecialKind::LinkToFifo: return "LinkToFifo";
    case TSpecialKind::LinkToDevice: return "LinkToDevice";
    }
    return "?";
}

// What the refusal names the kind as.
inline QString SpecialKindWords(TSpecialKind kind)
{
    switch (kind) {
    case TSpecialKind::Fifo:
    case TSpecialKind::LinkToFifo: return QStringLiteral("a named pipe");
    case TSpecialKind::Socket: return QStringLiteral("a socket");
    default: return QStringLiteral("a device");
    }
}

// Makes the special names inside one folder; the sockets stay bound until it goes.
class TSpecialFiles
{
public:
    explicit TSpecialFiles(QString folder) : folder_(std::move(folder)) {}
    ~TSpecialFiles()
    {
        for (int fd : sockets_)
            ::close(fd);
    }
    TSpecialFiles(const TSpecialFiles &) = delete;
    TSpecialFiles &operator=(const TSpecialFiles &) = delete;

    // The name of a new entry of the kind called `name` in the folder, or at `name` when it is a
    // full name (the devices are the system's own).
    QString make(TSpecialKind kind, const QString &name = QStringLiteral("special.txt"))
    {
        const QString path = QDir(folder_).filePath(name);
        switch (kind) {
        case TSpecialKind::Fifo: fifo(path); return path;
        case TSpecialKind::DevNull: return QStringLiteral("/dev/null");
        case TSpecialKind::DevZero: return QStringLiteral("/dev/zero");
        case TSpecialKind::Socket: socket(path); return path;
        case TSpecialKind::LinkToFifo:
            link(fifo(QDir(folder_).filePath(QStringLiteral(".pipe-of-") + QFileInfo(path).fileName())), path);
            return path;
        case TSpecialKind::LinkToDevice: link(QStringLiteral("/dev/zero"), path); return path;
        }
        return path;
    }

    // The pipes made, for the watchdog.
    const QStringList &Pipes() const { return pipes_; }

    static void link(const QString &target, const QString &path)
    {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
            << path.toStdString();
    }

private:
    QString fifo(const QString &path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        pipes_ << path;
        return path;
    }
    void socket(const QString &path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockets_.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_LT(size_t(name.size()), sizeof(address.sun_path)) << "socket path too long";
        std::copy(name.begin(), name.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    }

    QString folder_;
    QStringList pipes_;
    std::vector<int> sockets_;
};

// Watches a step that a fault would block on a pipe or a device. Past its deadline it opens every
// pipe it was given for writing and closes it again, so that a reader waiting in open() or read()
// gets its end of file, and runs `release` (which may clear a loader's keep-going flag): the step
// ends and the test fails on Fired() instead of hanging. A step still running well after that
// (a device that never ends) ends the program with a message naming it: a failed run, never a
// hung one.
class THangWatchdog
{
public:
    using ms = std::chrono::milliseconds;

    THangWatchdog(std::string step, QStringList pipes, std::function<void()> release = {},
                  ms deadline = ms(15000), ms lastChance = ms(45000))
        : step_(std::move(step)), pipes_(std::move(pipes)), release_(std::move(release))
    {
        const auto start = std::chrono::steady_clock::now();
        thread_ = std::thread([this, start, deadline, lastChance] { watch(start + deadline, start + lastChance); });
    }
    ~THangWatchdog() { Finish(); }
    THangWatchdog(const THangWatchdog &) = delete;
    THangWatchdog &operator=(const THangWatchdog &) = delete;

    // The step ended; the watch ends.
    void Finish()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    // The step had to be released: it blocked.
    bool Fired() const { return fired_; }

private:
    void watch(std::chrono::steady_clock::time_point deadline, std::chrono::steady_clock::time_point lastChance)
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_until(lock, deadline, [this] { return done_; }))
            return;
        fired_ = true;
        if (release_)
            release_();
        while (!done_) {
            for (const QString &pipe : pipes_) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            if (wake_.wait_for(lock, ms(50), [this] { return done_; }))
                return;
            if (std::chrono::steady_clock::now() > lastChance) {
                std::fprintf(stderr, "\n%s: still blocked on a pipe or a device; the program ends here\n",
                             step_.c_str());
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    std::string step_;
    QStringList pipes_;
    std::function<void()> release_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};
