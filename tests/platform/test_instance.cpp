/*
 * Tests the single-instance guard, which pairs a lock file a start acquires and releases with a
 * local socket a running instance listens on, so a second start can hand a file name or a
 * bring-forward request to the first. Each hand-over runs the second start on a worker thread
 * while the main thread pumps events, because the listening guard answers and calls OnBringForward
 * and OnFileName from that loop. Further cases cover the lock's timeout, stale lock and socket
 * files, key separation, folder and socket permissions, and malformed messages.
 */
#include "platform/instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {

// Runs a second start's hand-over on its own thread while this thread keeps the running
// instance's event loop going, as two processes would.
THandOver handOverFromSecondStart(const QString &key, const QString &folder, const QString &name)
{
    // std::launch::async forces a new thread, so the second guard is created, used and destroyed
    // there, apart from the first guard's socket on the main thread.
    auto result = std::async(std::launch::async, [=] {
        TInstanceGuard second(key, folder);
        if (!second.acquire(5000))
            return THandOver::NoAnswer;
        return second.handOver(name);
    });
    // The 20-second deadline only bounds the pumping; if it expires, result.get() below still
    // blocks until the worker's acquire and handOver return.
    const QDeadlineTimer deadline(20000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(); // deliver what the last read left queued
    return result.get();
}

class InstanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    // Both guards in a test share this key, so they compete for the same lock file and socket
    // path.
    const QString key = "test-instance";
};

TEST_F(InstanceTest, SecondStartHandsItsFileToTheFirst)
{
    const struct {
        const char *sent;
        int forwards;
        QStringList received;
    } cases[] = {
        {"/tmp/some folder/notes one.txt", 1, {"/tmp/some folder/notes one.txt"}},
        {"/tmp/caf\u00e9.txt", 1, {"/tmp/caf\u00e9.txt"}},
        {"", 1, {}},                    // no file: only come to the front
        {"relative/name.txt", 1, {}},   // never resolved against the wrong folder
    };
    for (const auto &c : cases) {
        // A fresh first guard per case, destroyed at the end of the iteration, frees the lock and
        // socket for the next case's acquire(0).
        TInstanceGuard first(key, dir.path());
        int forwards = 0;
        QStringList received;
        first.OnBringForward = [&] { ++forwards; };
        first.OnFileName = [&](const QString &name) { received << name; };
        ASSERT_TRUE(first.acquire(0));
        ASSERT_TRUE(first.listen());
        // Without this release the worker's acquire(5000) would fail after five seconds and the
        // helper would return NoAnswer instead of Delivered.
        first.release(); // the main window exists

        EXPECT_EQ(handOverFromSecondStart(key, dir.path(), QString::fromUtf8(c.sent)), THandOver::Delivered)
            << c.sent;
        EXPECT_EQ(forwards, c.forwards) << c.sent;
        EXPECT_EQ(received, c.received) << c.sent;
    }
}

TEST_F(InstanceTest, NoRunningInstanceIsReportedSoTheCallerOpensTheFile)
{
    TInstanceGuard guard(key, dir.path());
    ASSERT_TRUE(guard.acquire(0));
    // The guard holds the lock but nobody listens, so the 500 ms hand-over finds no instance.
    EXPECT_EQ(guard.handOver("/tmp/a.txt", 500), THandOver::NoInstance);

    // A socket file left by a run that crashed is no instance either, and is replaced.
    QFile stale(guard.serverPath());
    // An empty regular file at the server path stands where a socket would be; listen() must still
    // succeed over it.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_EQ(guard.handOver("/tmp/a.txt", 500), THandOver::NoInstance);
    EXPECT_TRUE(guard.listen());
}

TEST_F(InstanceTest, StartWaitsForTheLockAndGivesUpAfterItsTime)
{
    TInstanceGuard first(key, dir.path());
    TInstanceGuard second(key, dir.path());
    ASSERT_TRUE(first.acquire(0));
    // The second guard waits up to 200 ms while the first holds the lock, then reports failure.
    EXPECT_FALSE(second.acquire(200));
    first.release();
    EXPECT_TRUE(second.acquire(0));
    EXPECT_TRUE(second.holdsLock());
}

TEST_F(InstanceTest, ALockFileLeftByARunThatEndedDoesNotHoldTheNextStart)
{
    {
        TInstanceGuard ended(key, dir.path());
        ASSERT_TRUE(ended.acquire(0));
    } // its lock goes with it; the file stays
    // A temporary guard is built only to learn the lock file's path.
    ASSERT_TRUE(QFileInfo::exists(TInstanceGuard(key, dir.path()).lockFilePath()));
    TInstanceGuard next(key, dir.path());
    EXPECT_TRUE(next.acquire(0));
}

TEST_F(InstanceTest, KeysKeepInstancesApart)
{
    TInstanceGuard running("key-a", dir.path());
    ASSERT_TRUE(running.acquire(0));
    ASSERT_TRUE(running.listen());
    TInstanceGuard other("key-b", dir.path());
    ASSERT_TRUE(other.acquire(0));
    EXPECT_EQ(other.handOver("/tmp/x", 500), THandOver::NoInstance);
    EXPECT_TRUE(other.listen());
}

TEST_F(InstanceTest, AKeyCannotLeaveTheFolder)
{
    TInstanceGuard guard("../../etc/x y", dir.path());
    // Separators and a space in the key must not move either file out of the given folder.
    EXPECT_EQ(QFileInfo(guard.serverPath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(guard.lockFilePath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(InstanceTest, ALiveInstanceKeepsItsSocket)
{
    TInstanceGuard running(key, dir.path());
    ASSERT_TRUE(running.listen());
    TInstanceGuard late(key, dir.path());
    EXPECT_FALSE(late.listen());
    EXPECT_TRUE(running.isListening());
}

TEST_F(InstanceTest, OnlyAPrivateFolderHoldsTheLockAndSocket)
{
    const QString open = dir.filePath("open"), closed = dir.filePath("closed"), file = dir.filePath("file");
    QDir().mkpath(open);
    QDir().mkpath(closed);
    // The open folder lets others read and search it; the closed one is owner-only and is the only
    // one expected to work.
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                    | QFile::ExeOther);
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile(file).open(QIODevice::WriteOnly);
    struct Case { QString folder; bool usable; };
    for (const Case &c : {Case{closed, true}, Case{open, false}, Case{file, false},
                          Case{dir.filePath("missing"), false}}) {
        TInstanceGuard guard(key, c.folder);
        EXPECT_EQ(guard.usable(), c.usable) << c.folder.toStdString();
        EXPECT_EQ(guard.acquire(0), c.usable) << c.folder.toStdString();
        EXPECT_EQ(guard.listen(), c.usable) << c.folder.toStdString();
    }
}

TEST_F(InstanceTest, SocketIsForTheUserAlone)
{
    TInstanceGuard running(key, dir.path());
    ASSERT_TRUE(running.listen());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masking to group and other bits: any of them set means another user could reach the socket.
    EXPECT_EQ(QFileInfo(running.serverPath()).permissions() & others, QFile::Permissions());
}

TEST_F(InstanceTest, AStrangerMessageIsIgnored)
{
    TInstanceGuard running(key, dir.path());
    int calls = 0;
    running.OnBringForward = [&] { ++calls; };
    running.OnFileName = [&](const QString &) { ++calls; };
    ASSERT_TRUE(running.listen());

    auto sent = std::async(std::launch::async, [path = running.serverPath()] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000))
            return false;
        // Two frames, each a four-byte length (5, then 4) and its bytes: 4+5+4+4 = 17 bytes, which
        // must trigger neither callback.
        socket.write(QByteArray("\0\0\0\x05hello\0\0\0\x04/tmp", 17));
        socket.waitForBytesWritten(2000);
        socket.waitForDisconnected(2000);
        return true;
    });
    // Unlike the helper this loop has no deadline; the worker's own waits of at most 2000 ms each
    // end it.
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sent.get());
    // Delivers what the server's last read left queued before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
