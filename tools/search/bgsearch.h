// The thread of a multi-file search: runs a TSearchEngine on a thread of its own and hands the
// engine's progress (the first file's, then up to twenty a second), its hits (the first at once,
// then in batches up to twenty times a second, in the order of the walk) and its end to the user-interface
// thread by blocking queued calls, so that neither touches a window itself and the walk never
// waits for the user-interface thread; the last hits and the end step go over in one queued call,
// the thread's last act.
// Started by the search dialog and kept in BGSearch until its end step has run there; at most one
// exists. The main window stops and joins it (StopAndJoin) before its windows go.
#pragma once

#include "platform/sidethread.h"
#include "tools/search/searchengine.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

// The main window's side of a search: its busy logo and results picture and its refreshes.
class TSearchHost
{
public:
    virtual ~TSearchHost() = default;
    virtual void SearchStatus(const QString &status) = 0; // the busy logo's hint
    virtual void BusyStart() = 0;                          // lay out, show and start the busy logo
    virtual void BusyDone() = 0;                           // stop the busy logo and hide it
    virtual void ShowHitsIndicator(const QString &hint) = 0;
    virtual void UpdateButtons() = 0;
    virtual void Bark() = 0;
    // A search that will bark when it ends is about to begin (the dialog holds Bark checked) or
    // has begun; may be asked more than once.
    virtual void PrepareBark() = 0;
    virtual void OpenFile(const QString &fileName) = 0;
};

class TSearchOutbox;

class TBGSearch : public QThread
{
    Q_OBJECT
public:
    // Creates the thread for request, with stopFlag as its stop request, and starts it.
    static TBGSearch *Create(TSearchRequest request, std::atomic<bool> &stopFlag);
    ~TBGSearch() override;

    void Pause() { Engine.Pause(); }
    void Resume() { Engine.Resume(); }
    bool Paused() const { return Engine.Paused(); }
    // A stop request set from outside ends a pause too.
    void Wake() { Engine.Wake(); }

    // Steps on the user-interface thread.
    void ShowStatus(const QString &status);
    void AddHits(const QList<TSearchHit> &hits);
    void Finish();
    void BGDone();
    void FGDone();

    // At exit: stops the search and waits for the thread, answering its pending calls without
    // touching any window; the end step does not run.
    void StopAndJoin();

    const TSearchRequest &Request() const { return Engine.Request(); }
    QString Description() const { return SearchDescription(Engine.Request()); }

protected:
    void run() override;

private:
    TBGSearch(TSearchRequest request, std::atomic<bool> &stopFlag);
    // Starts the engine on its own thread, which posts to the outbox that run() hands over.
    void startSearching();
    TSearchEngine Engine;
    std::unique_ptr<TSearchOutbox> Outbox;
    TSideThread Searching;
    std::atomic<bool> &StopFlag;
    std::atomic<bool> Detached{false};
    std::atomic<bool> EndPosted{false}; // the last hits and the end step are on their way
};

// The running search, or none. Read and cleared on the user-interface thread only.
extern TBGSearch *BGSearch;
// A search runs, or a finished background search waits to be processed.
extern bool PFSearching;
// The last search wrote lines to its error log.
extern bool PFErrorsLogged;
// The main window's side of searches (none in tests that do not set one).
extern TSearchHost *SearchHost;

// ConfigDir's "searchresults/search errors.err".
QString SearchErrorLogName();
// The question that offers the error log after a search; true for OK.
bool AskToShowErrorLog();
