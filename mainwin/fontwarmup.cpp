#include "mainwin/fontwarmup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

TFontDatabaseWarmUp::TFontDatabaseWarmUp()
{
    FThread = TSideThread([this] {
        FcInit();
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [this] { return FStep != TStep::Waiting; });
        if (FStep != TStep::Fill)
            return;
        lock.unlock();
        // Asking for the families fills the whole database.
        (void)QFontDatabase::families();
        // The first text measured with the application's font asks the font configuration for the
        // families that stand in for missing characters, a sort of every font installed. The
        // answer is kept for the whole process, so the main thread's first measure finds it here;
        // only its font engine is its own (each thread keeps its own engines).
        (void)QFontMetrics(QGuiApplication::font()).height();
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

void TFontDatabaseWarmUp::Finish()
{
    setStep(TStep::Skip);
    if (FThread.joinable())
        FThread.join();
}
