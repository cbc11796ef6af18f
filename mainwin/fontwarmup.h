#pragma once
// The font configuration is read, and the font database filled from it, the first time any text
// is measured: in a fresh process that costs more than all the rest of the work before the main
// window can show. The start-up lets a thread of its own do it while the main thread builds the
// window. The configuration needs nothing of Qt and is read from the process's first moment; the
// database is filled once the application object exists, and the families standing in for the
// application font's missing characters are looked up. A first measure on the main thread then
// finds all of it done, or waits for the rest (fontconfig and the font database guard
// themselves); nothing else changes.
#include "platform/sidethread.h"

#include <condition_variable>
#include <mutex>

class TFontDatabaseWarmUp
{
public:
    // Starts reading the font configuration.
    TFontDatabaseWarmUp();
    ~TFontDatabaseWarmUp(); // Finish()

    TFontDatabaseWarmUp(const TFontDatabaseWarmUp &) = delete;
    TFontDatabaseWarmUp &operator=(const TFontDatabaseWarmUp &) = delete;

    // The application object exists: the font database may be filled.
    void ApplicationReady();
    // Waits for the thread; a database not begun is left alone (the start ended without a
    // window). Must come before the application object is destroyed.
    void Finish();

    // Made after the application object: calls Finish() before that object goes, whichever way
    // the start ends.
    class TFinishFirst
    {
    public:
        explicit TFinishFirst(TFontDatabaseWarmUp &warmUp) : FWarmUp(warmUp) {}
        ~TFinishFirst() { FWarmUp.Finish(); }
        TFinishFirst(const TFinishFirst &) = delete;
        TFinishFirst &operator=(const TFinishFirst &) = delete;

    private:
        TFontDatabaseWarmUp &FWarmUp;
    };

private:
    enum class TStep { Waiting, Fill, Skip };
    void setStep(TStep step);

    std::mutex FLock;
    std::condition_variable FChanged;
    TStep FStep = TStep::Waiting;
    TSideThread FThread;
};
