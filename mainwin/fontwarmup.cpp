#include "mainwin/fontwarmup.h"

#include <QFontDatabase>

#include <atomic>

#include <fontconfig/fontconfig.h>

namespace {
std::atomic<TFontDatabaseWarmUp *> Running{nullptr};
}

TFontDatabaseWarmUp::TFontDatabaseWarmUp()
{
    Running.store(this);
    FThread = std::thread([this] {
        FcInit();
        std::unique_lock<std::mutex> lock(FLock);
        FConfigured = true;
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FStep != TStep::Waiting; });
        if (FStep != TStep::Fill)
            return;
        lock.unlock();
        // Asking for the families fills the whole database.
        (void)QFontDatabase::families();
    });
}

TFontDatabaseWarmUp::~TFontDatabaseWarmUp()
{
    Finish();
}

void TFontDatabaseWarmUp::setStep(TStep step)
{
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (FStep == TStep::Waiting)
            FStep = step;
    }
    FChanged.notify_all();
}

void TFontDatabaseWarmUp::ApplicationReady()
{
    setStep(TStep::Fill);
}

void TFontDatabaseWarmUp::WaitBeforeFirstText()
{
    TFontDatabaseWarmUp *const warmUp = Running.load();
    if (!warmUp)
        return;
    std::unique_lock<std::mutex> lock(warmUp->FLock);
    warmUp->FChanged.wait(lock, [warmUp] { return warmUp->FConfigured || warmUp->FStep == TStep::Skip; });
}

void TFontDatabaseWarmUp::Finish()
{
    Running.store(nullptr);
    setStep(TStep::Skip);
    if (FThread.joinable())
        FThread.join();
}
