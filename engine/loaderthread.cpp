#include "engine/loaderthread.h"
#include "engine/loadgate.h"
#include "engine/pacer.h"
#include "engine/parapool.h"
#include "engine/regularfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <chrono>
#include <utility>

TFileLoader::TFileLoader(TFileKind kind, const QString &fileName, TLoaderClient &client,
                         std::shared_ptr<std::atomic<bool>> keepLoading, int maxLine, int paraLengthLimit)
    : FileName(fileName), kind_(kind), client_(&client), keepLoading_(std::move(keepLoading)),
      maxLine_(maxLine), paraLengthLimit_(paraLengthLimit)
{
}

TFileLoader::~TFileLoader()
{
    if (isRunning())
        Stop();
}

// Runs a step on the user-interface thread and waits for it. A detached loader skips its steps,
// so a user-interface thread that waits for it (Stop) only has to let the calls through.
template <typename F>
void TFileLoader::sync(F step)
{
    QMetaObject::invokeMethod(
        this,
        [this, &step] {
            if (!client_)
                return;
            inStep_ = true;
            step();
            inStep_ = false;
        },
        Qt::BlockingQueuedConnection);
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
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Blocked calls answered above may have left events for a loader that is about to go away.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    return true;
}

void TFileLoader::ReleaseWhenDone(std::unique_ptr<TFileLoader> loader)
{
    if (!loader)
        return;
    if (loader->isFinished() || !loader->isRunning()) {
        loader->wait();
        return; // freed here
    }
    TFileLoader *self = loader.release(); // owned by its own finished signal from here on
    QObject::connect(self, &QThread::finished, self, &QObject::deleteLater);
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
