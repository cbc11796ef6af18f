#include "engine/loaderthread.h"
#include "engine/loadgate.h"
#include "engine/pacer.h"
#include "engine/parapool.h"
#include "engine/regularfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QSemaphore>

#include <chrono>
#include <functional>
#include <utility>

namespace {

// A synchronized step, posted with a priority above the user-interface thread's ordinary posted
// work (a call queued for later, a settings write after the first paint), so that a load waiting
// for its step waits only for what that thread is doing at the moment. The loader waits until the
// event is gone: run, or dropped with its receiver.
class TStepEvent : public QEvent
{
public:
    static Type StepType()
    {
        static const Type type = Type(registerEventType());
        return type;
    }
    TStepEvent(std::function<void()> run, QSemaphore &gone) : QEvent(StepType()), Run(std::move(run)), Gone(gone) {}
    ~TStepEvent() override { Gone.release(); }
    TStepEvent(const TStepEvent &) = delete;
    TStepEvent &operator=(const TStepEvent &) = delete;

    const std::function<void()> Run;

private:
    QSemaphore &Gone;
};

} // namespace

TFileLoader::TFileLoader(TFileKind kind, const QString &fileName, TLoaderClient &client,
                         std::shared_ptr<std::atomic<bool>> keepLoading, int maxLine, int paraLengthLimit)
    : FileName(fileName), kind_(kind), client_(&client), keepLoading_(std::move(keepLoading)),
      maxLine_(maxLine), paraLengthLimit_(paraLengthLimit)
{
}

TFileLoader::~TFileLoader()
{
    // Inside its own step the thread waits for this very call: it could never be waited for
    // (Stop and ReleaseWhenDone are the way out of a step).
    if (inStep_ && isRunning())
        qFatal("A loader was destroyed inside its own step");
    if (isRunning())
        Stop();
    wait();
}

void TFileLoader::start()
{
    if (started_)
        return;
    thread_ = TSideThread([this] {
        run();
        emit finished();
        const std::lock_guard lock(endMutex_);
        ended_ = true;
        endSeen_.notify_all(); // under the lock: the waiter cannot destroy this object before
    });
    started_ = true;
}

bool TFileLoader::wait(QDeadlineTimer deadline)
{
    if (!started_)
        return true;
    {
        std::unique_lock lock(endMutex_);
        while (!ended_) {
            if (deadline.isForever())
                endSeen_.wait(lock);
            else if (endSeen_.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()))
                         == std::cv_status::timeout
                     && !ended_)
                return false;
        }
    }
    if (thread_.joinable())
        thread_.join(); // it has only to return
    return true;
}

bool TFileLoader::isRunning() const
{
    const std::lock_guard lock(endMutex_);
    return started_ && !ended_;
}

bool TFileLoader::isFinished() const
{
    const std::lock_guard lock(endMutex_);
    return ended_;
}

// Runs a step on the user-interface thread and waits for it. A detached loader skips its steps,
// so a user-interface thread that waits for it (Stop) only has to let the calls through.
template <typename F>
void TFileLoader::sync(F step)
{
    QSemaphore gone;
    QCoreApplication::postEvent(this,
                                new TStepEvent(
                                    [this, &step] {
                                        if (!client_)
                                            return;
                                        inStep_ = true;
                                        step();
                                        inStep_ = false;
                                    },
                                    gone),
                                Qt::HighEventPriority);
    gone.acquire();
}

bool TFileLoader::event(QEvent *event)
{
    if (event->type() != TStepEvent::StepType())
        return QObject::event(event);
    static_cast<TStepEvent *>(event)->Run();
    return true;
}

void TFileLoader::LimitSteps(int steps)
{
    {
        const std::lock_guard lock(stepMutex_);
        stepsLeft_ = steps;
    }
    stepGiven_.notify_all();
}

void TFileLoader::awaitStep()
{
    std::unique_lock lock(stepMutex_);
    // A stop can also come through the shared flag alone, which nobody signals: it is looked at
    // again now and then.
    while (stepsLeft_ == 0 && keepLoading_->load(std::memory_order_acquire))
        stepGiven_.wait_for(lock, std::chrono::milliseconds(20));
    if (stepsLeft_ > 0)
        --stepsLeft_;
}

bool TFileLoader::Stop()
{
    keepLoading_->store(false, std::memory_order_release);
    {
        const std::lock_guard lock(stepMutex_); // a waiter is either before its check or waiting
    }
    stepGiven_.notify_all(); // a loader waiting for a step sees the stop now
    client_ = nullptr;
    if (inStep_)
        return false;
    while (!wait(QDeadlineTimer(10)))
        QCoreApplication::sendPostedEvents(this, TStepEvent::StepType());
    // Blocked calls answered above may have left events for a loader that is about to go away.
    QCoreApplication::removePostedEvents(this, TStepEvent::StepType());
    return true;
}

void TFileLoader::ReleaseWhenDone(std::unique_ptr<TFileLoader> loader)
{
    if (!loader)
        return;
    if (!loader->isRunning())
        return; // ended: freed here
    TFileLoader *self = loader.release(); // owned by its own finished signal from here on
    QObject::connect(self, &TFileLoader::finished, self, &QObject::deleteLater);
    if (self->isFinished())
        self->deleteLater(); // it ended before the connection was made
}

void TFileLoader::readFile(QIODevice &in, TLineSink &sink, TLoaderResult &result)
{
    TReadOptions options;
    options.MaxLine = maxLine_;
    options.ParaLengthLimit = paraLengthLimit_;
    options.KeepLoading = keepLoading_.get();
    TLoadReport &report = result.Report;
    TPacer pacer;
    const auto due = [&] { return pacer.Due(stepIntervalMs_.load(std::memory_order_relaxed)); };
    if (kind_ == TFileKind::Binary) {
        options.OnBlock = [&](qint64) {
            if (due()) {
                awaitStep();
                sync([&] { client_->LoaderRefresh(report.BytesRead); });
            }
        };
        ReadBinaryRuns(in, sink, options, report);
        return;
    }
    const qint64 firstRefresh = FirstRefreshAt(kind_);
    const qint64 progressEvery = ProgressEvery(kind_);
    qint64 nextProgress = progressEvery; // counted up, not divided: this runs for every line
    options.OnLine = [&](qint64 paragraphs) {
        if (paragraphs == firstRefresh)
            sync([&] { client_->LoaderRefresh(report.BytesRead); });
        if (paragraphs != nextProgress)
            return;
        nextProgress += progressEvery;
        if (due()) {
            awaitStep();
            sync([&] { client_->LoaderProgress(report.BytesRead); });
        }
    };
    if (kind_ == TFileKind::Unix)
        ReadUnixText(in, sink, options, report);
    else
        ReadDosMacText(in, sink, options, report);
}

void TFileLoader::run()
{
    TLoaderResult result;
    result.Kind = kind_;
    {
        // The file is opened for reading only, by this thread's own open, which refuses a name
        // that became a pipe or a device since the open command tested it.
        QFile file(FileName);
        if (QString error; !OpenRegularFile(file, error)) {
            result.Failed = true;
            result.Error = error;
        } else {
            // The text's memory is made ready beside the reading from here on, also while the
            // start step waits for the user-interface thread.
            const TParaPool::TPrepareAhead memory(TParaPool::TPrepareAhead::LimitForFile(file.size()));
            std::shared_ptr<TLineSink> sink;
            sync([&] { sink = client_->LoaderStart(); });
            if (sink) {
                try {
                    const std::unique_ptr<QIODevice> gated = TLoadGate::Through(file, keepLoading_);
                    readFile(gated ? *gated : file, *sink, result);
                } catch (const std::exception &e) {
                    result.Failed = true;
                    result.Error = QString::fromLocal8Bit(e.what());
                }
            }
        }
    }
    sync([&] { client_->LoaderRefresh(result.Report.BytesRead); });
    result.Cancelled = !keepLoading_->load(std::memory_order_acquire);
    sync([&] {
        finished_ = true;
        std::exchange(client_, nullptr)->LoaderFinish(result);
    });
}
