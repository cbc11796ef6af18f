// The loader thread: same paragraphs as a synchronous read, its steps on the user-interface
// thread, cancel, failure, and stopping or destroying a load at any moment.
#include "engine/loaderthread.h"
#include "engine/loadgate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using Paras = std::vector<std::string>;

struct LockedSink : TLineSink
{
    std::mutex lock;
    Paras paras;
    int AppendLine(const char *text, qsizetype length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        paras.emplace_back(text, static_cast<size_t>(length));
        return 0;
    }
};

struct PlainSink : TLineSink
{
    Paras paras;
    int AppendLine(const char *text, qsizetype length) override
    {
        paras.emplace_back(text, static_cast<size_t>(length));
        return 0;
    }
};

// Stands in for the editor: records the steps and checks they run on the user-interface thread.
struct FakeClient : TLoaderClient
{
    std::shared_ptr<LockedSink> sink = std::make_shared<LockedSink>();
    TKeepLoadingFlag keep;
    int starts = 0, refreshes = 0, progresses = 0, finishes = 0, offThread = 0;
    qint64 lastBytes = 0;
    std::vector<size_t> parasAtProgress;
    TLoaderResult result;
    std::function<void()> onProgress;
    std::function<void()> onFinish;

    void check()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThread;
    }
    std::shared_ptr<TLineSink> LoaderStart() override
    {
        check();
        ++starts;
        return sink;
    }
    void LoaderRefresh(qint64 bytes) override
    {
        check();
        ++refreshes;
        lastBytes = bytes;
    }
    void LoaderProgress(qint64 bytes) override
    {
        check();
        ++progresses;
        lastBytes = bytes;
        std::lock_guard<std::mutex> guard(sink->lock);
        parasAtProgress.push_back(sink->paras.size());
        if (onProgress)
            onProgress();
    }
    void LoaderFinish(const TLoaderResult &r) override
    {
        check();
        ++finishes;
        result = r;
        if (onFinish)
            onFinish();
    }
};

QString writeTextFile(const QTemporaryDir &dir, const char *name, qint64 bytes, const QByteArray &end, bool finalEnd)
{
    QByteArray text;
    text.reserve(bytes + 100);
    std::mt19937 rng(7);
    while (text.size() < bytes) {
        const int words = 1 + static_cast<int>(rng() % 12);
        for (int w = 0; w < words; ++w) {
            text += QByteArray(1 + static_cast<int>(rng() % 9), static_cast<char>('a' + rng() % 26));
            text += ' ';
        }
        text += "end";
        text += end;
    }
    if (!finalEnd)
        text.chop(end.size());
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

Paras readSynchronously(const QString &path, TFileKind kind)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    PlainSink sink;
    TLoadReport report;
    if (kind == TFileKind::Unix)
        ReadUnixText(f, sink, {}, report);
    else if (kind == TFileKind::Binary)
        ReadBinaryRuns(f, sink, {}, report);
    else
        ReadDosMacText(f, sink, {}, report);
    return sink.paras;
}

bool waitFor(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(LoaderThread, BackgroundLoadGivesTheParagraphsOfAForegroundLoad)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray end;
        bool finalEnd;
        TFileKind kind;
    } rows[] = {
        {"dos.txt", "\r\n", true, TFileKind::Dos},
        {"unix-no-final-lf.txt", "\n", false, TFileKind::Unix},
        {"mac.txt", "\r", true, TFileKind::Mac},
        {"binary-view.bin", QByteArray("\0\x01", 2), true, TFileKind::Binary},
    };
    for (const auto &r : rows) {
        const QString path = writeTextFile(dir, r.name, 3 * 1000 * 1000, r.end, r.finalEnd);
        FakeClient client;
        TFileLoader loader(r.kind, path, client, client.keep.Shared(), 32767, 32767);
        loader.SetStepInterval(0); // a step at every count, whatever the speed
        loader.start();
        ASSERT_TRUE(waitFor([&] { return client.finishes == 1; })) << r.name;
        loader.wait();
        EXPECT_EQ(client.sink->paras, readSynchronously(path, r.kind)) << r.name;
        EXPECT_FALSE(client.result.Cancelled);
        EXPECT_FALSE(client.result.Failed);
        EXPECT_EQ(client.offThread, 0);
        EXPECT_EQ(client.starts, 1);
        EXPECT_EQ(client.lastBytes, QFileInfo(path).size()) << r.name;
        EXPECT_TRUE(loader.Finished());
        const auto n = static_cast<qint64>(client.sink->paras.size());
        if (r.kind == TFileKind::Binary) {
            EXPECT_EQ(client.refreshes, (QFileInfo(path).size() + BinaryBlockSize - 1) / BinaryBlockSize + 1);
        } else {
            EXPECT_EQ(client.refreshes, 2) << r.name; // after the first lines and at the end
            EXPECT_EQ(client.progresses, n / TFileLoader::ProgressEvery(r.kind)) << r.name;
            // The user-interface thread saw the text grow while the loader ran.
            ASSERT_FALSE(client.parasAtProgress.empty());
            EXPECT_EQ(client.parasAtProgress.front(), static_cast<size_t>(TFileLoader::ProgressEvery(r.kind)));
        }
    }
}

// Steps follow the clock, not the file: within one interval a load of any size shows its first
// lines and its progress once, and a binary view refreshes after its first block only, besides
// the steps of the end.
TEST(LoaderThread, StepsComeOncePerIntervalNotPerBlock)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray end;
        TFileKind kind;
    } rows[] = {
        {"dos.txt", "\r\n", TFileKind::Dos},
        {"unix.txt", "\n", TFileKind::Unix},
        {"binary-view.bin", QByteArray("\0\x01", 2), TFileKind::Binary},
    };
    for (const auto &r : rows) {
        const QString path = writeTextFile(dir, r.name, 3 * 1000 * 1000, r.end, true);
        FakeClient client;
        TFileLoader loader(r.kind, path, client, client.keep.Shared(), 32767, 32767);
        loader.SetStepInterval(3600 * 1000);
        loader.start();
        ASSERT_TRUE(waitFor([&] { return client.finishes == 1; })) << r.name;
        loader.wait();
        EXPECT_EQ(client.sink->paras, readSynchronously(path, r.kind)) << r.name;
        EXPECT_EQ(client.lastBytes, QFileInfo(path).size()) << r.name;
        EXPECT_EQ(client.refreshes, 2) << r.name; // the first lines (or block) and the end
        if (r.kind != TFileKind::Binary) {
            EXPECT_EQ(client.progresses, 1) << r.name;
            ASSERT_EQ(client.parasAtProgress.size(), 1u) << r.name;
            EXPECT_EQ(client.parasAtProgress.front(), static_cast<size_t>(TFileLoader::ProgressEvery(r.kind)));
        }
    }
}

// A gate holds a load before a byte of its file for as long as its owner likes, with every line
// before that byte loaded and none after it; let go, the load ends with the paragraphs of a
// foreground load. A cancel does not wait for the gate.
TEST(LoaderThread, GateHoldsTheLoadUntilLetGo)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, "dos.txt", 3 * 1000 * 1000, "\r\n", true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const qsizetype hold = text.indexOf("\r\n", text.size() / 2) + 2; // just after a line's end
    const Paras all = readSynchronously(path, TFileKind::Dos);
    const Paras before(all.begin(), all.begin() + text.left(hold).count("\r\n"));
    for (const bool cancel : {false, true}) {
        TLoadGate gate;
        gate.HoldAt(hold);
        FakeClient client;
        TFileLoader loader(TFileKind::Dos, path, client, client.keep.Shared(), 32767, 32767);
        loader.SetStepInterval(0);
        loader.start();
        ASSERT_TRUE(waitFor([&] { return gate.Held(); }));
        EXPECT_EQ(client.finishes, 0);
        {
            std::lock_guard<std::mutex> guard(client.sink->lock);
            EXPECT_EQ(client.sink->paras, before) << "cancel " << cancel;
        }
        if (cancel) {
            EXPECT_TRUE(loader.Stop()); // returns: the held load saw the cancel
            EXPECT_TRUE(loader.isFinished());
            continue;
        }
        gate.Release();
        ASSERT_TRUE(waitFor([&] { return client.finishes == 1; }));
        loader.wait();
        EXPECT_FALSE(client.result.Cancelled);
        EXPECT_EQ(client.sink->paras, all);
        EXPECT_EQ(client.lastBytes, text.size());
    }
}

TEST(LoaderThread, ClearingKeepLoadingCancels)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, "a.txt", 3 * 1000 * 1000, "\n", true);
    FakeClient client;
    client.onProgress = [&] { client.keep = false; };
    TFileLoader loader(TFileKind::Unix, path, client, client.keep.Shared(), 32767, 32767);
    loader.start();
    ASSERT_TRUE(waitFor([&] { return client.finishes == 1; }));
    loader.wait();
    EXPECT_TRUE(client.result.Cancelled);
    EXPECT_TRUE(client.result.Report.Cancelled);
    EXPECT_LE(client.progresses, 5); // a Unix load looks at the flag once per block
    EXPECT_LT(client.sink->paras.size(), readSynchronously(path, TFileKind::Unix).size());
}

TEST(LoaderThread, FileThatCannotBeOpenedIsReportedInTheFinishStep)
{
    QTemporaryDir dir;
    FakeClient client;
    TFileLoader loader(TFileKind::Dos, dir.filePath("gone.txt"), client, client.keep.Shared(), 32767, 32767);
    loader.start();
    ASSERT_TRUE(waitFor([&] { return client.finishes == 1; }));
    loader.wait();
    EXPECT_TRUE(client.result.Failed);
    EXPECT_FALSE(client.result.Error.isEmpty());
    EXPECT_EQ(client.starts, 0);
    EXPECT_TRUE(loader.isFinished());
}

// The window closes from inside the finish step of a cancelled load: the owner goes away while
// the loader still waits for the step to return.
TEST(LoaderThread, OwnerDestroyedInsideTheFinishStep)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, "a.txt", 2 * 1000 * 1000, "\r\n", true);
    struct Owner
    {
        FakeClient client;
        std::unique_ptr<TFileLoader> loader;
        ~Owner()
        {
            if (loader && !loader->Stop())
                TFileLoader::ReleaseWhenDone(std::move(loader));
        }
    };
    auto owner = std::make_unique<Owner>();
    owner->loader = std::make_unique<TFileLoader>(TFileKind::Dos, path, owner->client, owner->client.keep.Shared(), 32767, 32767);
    QPointer<TFileLoader> watch(owner->loader.get());
    bool finished = false;
    owner->client.onProgress = [&] { owner->client.keep = false; };
    owner->client.onFinish = [&] {
        finished = true;
        owner.reset();
    };
    owner->loader->start();
    ASSERT_TRUE(waitFor([&] { return finished; }));
    ASSERT_TRUE(waitFor([&] { return watch.isNull(); })); // the loader freed itself
}

TEST(LoaderThread, StartCancelAndDestroyManyLoads)
{
    QTemporaryDir dir;
    const QString paths[] = {
        writeTextFile(dir, "a.txt", 1500 * 1000, "\r\n", true),
        writeTextFile(dir, "b.txt", 1500 * 1000, "\n", false),
        writeTextFile(dir, "c.bin", 1500 * 1000, QByteArray("\0", 1), true),
    };
    const TFileKind kinds[] = {TFileKind::Dos, TFileKind::Unix, TFileKind::Binary};
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const int which = round % 3;
        auto client = std::make_unique<FakeClient>();
        auto loader = std::make_unique<TFileLoader>(kinds[which], paths[which], *client, client->keep.Shared(), 32767, 32767);
        loader->start();
        // Let it run a little, answering some of its steps, then cancel and/or tear down.
        const int spins = static_cast<int>(rng() % 20);
        for (int i = 0; i < spins; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        switch (rng() % 3) {
        case 0: client->keep = false; break; // cancel, then destroy without waiting for the finish
        case 1: waitFor([&] { return client->finishes == 1; }); break;
        default: break; // destroy while it runs
        }
        EXPECT_TRUE(loader->Stop());
        loader.reset();
        client.reset();
    }
}

} // namespace
