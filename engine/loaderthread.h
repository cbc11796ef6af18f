#pragma once
// The worker thread that loads a large file into an editor while the user goes on working. It
// reads with the same readers as a synchronous load and reaches the user-interface thread only
// through its client's synchronized steps (start, refresh, progress, finish), each a blocking call
// posted to that thread ahead of its ordinary work; it holds no lock across them and touches no
// window itself.
#include "engine/filekinds.h"
#include "engine/textreaders.h"
#include "platform/sidethread.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Files whose expected size is above this load on a loader thread when background opening is on.
constexpr qint64 BackgroundLoadThreshold = 1000000;

// The flag that the user-interface thread clears to cancel a load; shared with the loader so that
// it outlives an editor destroyed during the load. Goes only from true to false during a load.
class TKeepLoadingFlag
{
public:
    TKeepLoadingFlag() : flag_(std::make_shared<std::atomic<bool>>(true)) {}
    TKeepLoadingFlag &operator=(bool value)
    {
        flag_->store(value, std::memory_order_release);
        return *this;
    }
    operator bool() const { return flag_->load(std::memory_order_acquire); }
    std::shared_ptr<std::atomic<bool>> Shared() const { return flag_; }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

struct TLoaderResult
{
    TFileKind Kind = TFileKind::Dos;
    bool Cancelled = false; // KeepLoading was cleared
    bool Failed = false;    // the file could not be opened or read
    QString Error;
    TLoadReport Report;
};

// The user-interface side of a load (the editor being filled). Every call runs on the
// user-interface thread, inside a synchronized step of the loader.
class TLoaderClient
{
public:
    virtual ~TLoaderClient() = default;
    // Before reading: clear the text, keep what the finish step needs, and return the sink the
    // loader appends to. The sink is used on the loader thread and must lock per paragraph.
    virtual std::shared_ptr<TLineSink> LoaderStart() = 0;
    // A full view refresh; bytesRead counts the file's bytes read so far.
    virtual void LoaderRefresh(qint64 bytesRead) = 0;
    // The status report that shows the load's progress.
    virtual void LoaderProgress(qint64 bytesRead) = 0;
    // The last step; the loader reference is cleared before it runs. The client may be destroyed
    // from inside it (a cancelled load closes its window).
    virtual void LoaderFinish(const TLoaderResult &result) = 0;
};

// The object lives on the user-interface thread; the load runs on a side thread of its own
// (platform/sidethread.h), so that it starts reading at once beside the window being built.
class TFileLoader : public QObject
{
    Q_OBJECT
public:
    TFileLoader(TFileKind kind, const QString &fileName, TLoaderClient &client,
                std::shared_ptr<std::atomic<bool>> keepLoading, int maxLine, int paraLengthLimit);
    ~TFileLoader() override;

    const QString FileName;
    TFileKind Kind() const { return kind_; }
    // The finish step has run (or the client was detached): the load is over for the client.
    bool Finished() const { return finished_ || !client_; }

    // User-interface thread: stop the load (cancel, forget the client, wait for the thread while
    // answering its pending synchronized calls). Inside a synchronized step of this loader it
    // cannot wait; it then returns false and the caller must hand the loader to ReleaseWhenDone.
    bool Stop();
    bool InStep() const { return inStep_; }
    // Lets a stopped loader that cannot be waited for now free itself once its thread ends.
    static void ReleaseWhenDone(std::unique_ptr<TFileLoader> loader);

    // What paces the refresh and progress steps. The text kinds refresh once after the first
    // FirstRefreshAt paragraphs; their first progress step comes after ProgressEvery paragraphs,
    // each later one at a multiple of ProgressEvery once the step interval has passed since the
    // last. A binary load refreshes after its first block, then after the first block to end once
    // the interval has passed. Each step waits for the user-interface thread and makes it update
    // the window, so the steps follow the clock, a few a second, never the blocks of the file.
    static qint64 FirstRefreshAt(TFileKind kind) { return kind == TFileKind::Dos ? 500 : 50; }
    static qint64 ProgressEvery(TFileKind kind) { return kind == TFileKind::Unix ? 500 : 2000; }
    static constexpr int DefaultStepIntervalMs = 100;
    // Another pace, from the next step on (0: a step at every count or block).
    void SetStepInterval(int ms) { stepIntervalMs_.store(ms, std::memory_order_relaxed); }
    // The load takes at most `steps` more progress steps, then waits on its own thread until it
    // is given more or stopped; a negative count lifts the limit (the default). What a caller
    // does meanwhile then certainly happens while the load is still on, on any machine.
    void LimitSteps(int steps);

    // The thread's life, as a QThread's: start once; wait() until it has ended or the deadline
    // passes (true at once when never started).
    void start();
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool isRunning() const;
    bool isFinished() const;

signals:
    // Sent from the loader's thread as it ends.
    void finished();

protected:
    bool event(QEvent *event) override;

private:
    void run();
    template <typename F>
    void sync(F step);
    void awaitStep(); // loader thread: waits while no step is left
    void readFile(QIODevice &in, TLineSink &sink, TLoaderResult &result);

    const TFileKind kind_;
    TLoaderClient *client_; // cleared (user-interface thread) when the client goes away
    std::shared_ptr<std::atomic<bool>> keepLoading_;
    const int maxLine_;
    const int paraLengthLimit_;
    std::atomic<int> stepIntervalMs_{DefaultStepIntervalMs};
    std::mutex stepMutex_;
    std::condition_variable stepGiven_;
    int stepsLeft_ = -1; // under stepMutex_; negative: no limit
    bool inStep_ = false;   // user-interface thread only
    bool finished_ = false; // user-interface thread only
    TSideThread thread_;
    bool started_ = false;  // user-interface thread only
    mutable std::mutex endMutex_;
    std::condition_variable endSeen_;
    bool ended_ = false;    // under endMutex_: the thread has done all it does with this object
};
