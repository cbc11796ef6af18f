#include "tools/search/bgsearch.h"

#include "platform/safewrite.h"

#include "config/settings.h"
#include "platform/prompts.h"
#include "tools/filefinddlg.h"
#include "tools/search/resultssink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

TBGSearch *BGSearch = nullptr;
TSearchResultsSink *SearchResults = nullptr;
bool PFSearching = false;
bool PFErrorsLogged = false;
TSearchHost *SearchHost = nullptr;

namespace {
const QString StopHint = QStringLiteral("Stop|Stop current search");
constexpr auto StatusInterval = std::chrono::milliseconds(50);
constexpr auto HitsInterval = std::chrono::milliseconds(50);

// An empty regular file stands at path.
bool isEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == 0;
}

// Makes the log as a new empty file where no file stands; false when it was not made that way
// (something stands there, or the creation failed), for the careful writer to do it and to tell
// why. A new empty file has no old text to keep and no bytes the disk could lose: the first
// search of a configuration need not wait for the disk's sync before its results show.
bool createEmptyLog(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    log.close();
    return log.error() == QFileDevice::NoError;
}

} // namespace

// What the searching thread has found and the user-interface thread has not yet been handed: the
// hits in the order of the walk and the latest progress text. The searching thread posts without
// waiting; the search's own thread takes what is due and hands it over, so that the walk never
// waits while the user-interface thread lists a batch, paints or handles the user's input.
// Due: the first progress and the first hit at once; then the progress at most every
// StatusInterval, the hits found meanwhile every HitsInterval, at once when the search waits in a
// pause, and the rest at its end.
class TSearchOutbox
{
public:
    using TClock = std::chrono::steady_clock;

    struct TDelivery
    {
        QList<TSearchHit> Hits;
        std::optional<QString> Status;
        bool Last = false; // the search has ended and everything is taken
    };
    // Whether a progress text would be taken: the searching thread posts one only then.
    bool StatusWanted() const { return WantStatus.load(std::memory_order_relaxed); }
    void PostStatus(const QString &text)
    {
        std::lock_guard lock(Mutex);
        Status = text;
        WantStatus = false;
        Ready.notify_one();
    }
    void PostHit(const TSearchHit &hit)
    {
        std::lock_guard lock(Mutex);
        Hits << hit;
        if (Hits.size() == 1) // the taker may sleep without a time to wake
            Ready.notify_one();
    }
    // The search is about to wait in a pause: what it found goes over now.
    void Flush()
    {
        std::lock_guard lock(Mutex);
        FlushNow = true;
        Ready.notify_one();
    }
    // The search has ended: nothing more is posted.
    void Close()
    {
        std::lock_guard lock(Mutex);
        Closed = true;
        Ready.notify_one();
    }

    // Waits until something is due and takes it.
    TDelivery Take()
    {
        std::unique_lock lock(Mutex);
        for (;;) {
            const TClock::time_point now = TClock::now();
            if (!WantStatus && !Status && now >= StatusAt)
                WantStatus = true;
            if (Hits.isEmpty())
                FlushNow = false;
            const bool hitsDue = !Hits.isEmpty() && (!HitsSent || FlushNow || Closed || now >= HitsAt);
            if (hitsDue || Status || Closed) {
                TDelivery d;
                if (hitsDue) {
                    d.Hits.swap(Hits);
                    HitsSent = true;
                    FlushNow = false;
                    HitsAt = now + HitsInterval;
                }
                if (Status) {
                    d.Status = std::move(Status);
                    Status.reset();
                    StatusAt = now + StatusInterval;
                }
                d.Last = Closed && Hits.isEmpty();
                return d;
            }
            TClock::time_point wake = TClock::time_point::max();
            if (!Hits.isEmpty())
                wake = std::min(wake, HitsAt);
            if (!WantStatus)
                wake = std::min(wake, StatusAt);
            if (wake == TClock::time_point::max())
                Ready.wait(lock);
            else
                Ready.wait_until(lock, wake);
        }
    }

private:
    std::mutex Mutex;
    std::condition_variable Ready; // the taker waits for something due
    QList<TSearchHit> Hits;
    std::optional<QString> Status;
    std::atomic<bool> WantStatus{true};
    bool HitsSent = false, FlushNow = false, Closed = false;
    TClock::time_point HitsAt, StatusAt;
};

QString SearchErrorLogName()
{
    return QDir(ConfigDir).filePath(QStringLiteral("searchresults/search errors.err"));
}

bool AskToShowErrorLog()
{
    return Prompts().messageDlg(QStringLiteral("Zorvek Edit encountered some file open errors.\n\r"
                                               "Do you want to see the log file search errors.err?"),
                                mtWarning, mbOKCancel)
           == mbOK;
}

TBGSearch *TBGSearch::Create(TSearchRequest request, std::atomic<bool> &stopFlag)
{
    auto *search = new TBGSearch(std::move(request), stopFlag);
    // The engine's thread first: this thread makes its event dispatcher before it runs, which
    // takes about a millisecond, and the walk need not wait for that.
    search->startSearching();
    search->start();
    return search;
}

TBGSearch::TBGSearch(TSearchRequest request, std::atomic<bool> &stopFlag)
    : Engine(std::move(request)), StopFlag(stopFlag)
{
    setObjectName(QStringLiteral("BGSearch"));
    Engine.UseStopFlag(stopFlag);
}

TBGSearch::~TBGSearch()
{
    // A search whose end has been handed over has nothing left but to return: it is waited for,
    // not stopped.
    if (isRunning() && EndPosted)
        wait();
    else if (isRunning())
        StopAndJoin();
    // The engine's thread was started but this one never ran (it could not be started): the
    // engine is stopped, its held reports let go.
    if (Searching.joinable()) {
        StopFlag = true;
        Engine.HoldReports(false);
        Engine.Resume();
        Searching.join();
    }
    if (BGSearch == this)
        BGSearch = nullptr;
}

void TBGSearch::startSearching()
{
    // The engine runs on a thread of its own and posts its progress and hits; this thread hands
    // them over. A wait for the user-interface thread per file or per hit would bound the search
    // by that thread's speed, and no one reads thousands of file names a second; the progress goes
    // over up to twenty times a second and the hits in batches as often, so that the list grows
    // and paints smoothly whatever the number of hits, while the walk goes on meanwhile.
    Outbox = std::make_unique<TSearchOutbox>();
    TSearchOutbox &outbox = *Outbox;
    Engine.StatusWanted = [&outbox] { return outbox.StatusWanted(); };
    // Nothing is reported after the first step until it has been answered: a search paused or
    // stopped as soon as it has begun shows no more than its first file, as when it waited for
    // the call itself. The walk and the workers go on meanwhile.
    Engine.OnStatus = [this, &outbox, first = true](const QString &status) mutable {
        if (first)
            Engine.HoldReports(true);
        first = false;
        outbox.PostStatus(status);
    };
    Engine.OnHit = [&outbox](const TSearchHit &hit) { outbox.PostHit(hit); };
    Engine.OnWaiting = [&outbox] { outbox.Flush(); };
    Searching = TSideThread([this, &outbox] {
        Engine.Run();
        outbox.Close();
    });
}

void TBGSearch::run()
{
    TSearchOutbox &outbox = *Outbox;
    QList<TSearchHit> lastHits;
    for (;;) {
        TSearchOutbox::TDelivery d = outbox.Take();
        if (d.Status) {
            if (!Detached)
                QMetaObject::invokeMethod(this, [this, &d] { ShowStatus(*d.Status); }, Qt::BlockingQueuedConnection);
            Engine.HoldReports(false);
        }
        if (d.Last) {
            lastHits = std::move(d.Hits);
            break;
        }
        if (!d.Hits.isEmpty() && !Detached)
            QMetaObject::invokeMethod(this, [this, &d] { AddHits(d.Hits); }, Qt::BlockingQueuedConnection);
    }
    Searching.join();
    Engine.StatusWanted = nullptr;
    Engine.OnStatus = nullptr;
    Engine.OnHit = nullptr;
    Engine.OnWaiting = nullptr;
    // The last hits and the end go over in one call, which this thread does not wait for: the
    // windows take both before they paint again, rather than painting the last rows and then once
    // more for the end. Nothing is left to do here but to return.
    EndPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this, hits = std::move(lastHits)] {
            if (!hits.isEmpty())
                AddHits(hits);
            Finish();
        },
        Qt::QueuedConnection);
}

void TBGSearch::ShowStatus(const QString &status)
{
    if (Detached)
        return;
    if (SearchResults)
        SearchResults->Progress(status);
    if (SearchHost)
        SearchHost->SearchStatus(status);
}

void TBGSearch::AddHits(const QList<TSearchHit> &hits)
{
    if (!Detached && SearchResults)
        SearchResults->AddItems(hits);
}

void TBGSearch::StopAndJoin()
{
    Detached = true;
    StopFlag = true;
    Engine.Resume();
    // The thread may wait in a call to this thread: let it be answered.
    while (!wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBGSearch::Finish()
{
    if (Detached)
        return;
    const TSearchRequest &r = Engine.Request();
    if (!r.DontWarn && Engine.Errors().isEmpty() && isEmptyFile(SearchErrorLogName())) {
        // The log already says what it would be written to say: no wait for the disk.
        PFErrorsLogged = false;
    } else if (!r.DontWarn && Engine.Errors().isEmpty() && createEmptyLog(SearchErrorLogName())) {
        PFErrorsLogged = false;
    } else if (!r.DontWarn) {
        QDir().mkpath(QFileInfo(SearchErrorLogName()).absolutePath());
        QByteArray text;
        for (const QString &line : Engine.Errors())
            text += QFile::encodeName(line) + "\r\n";
        if (QString error; WriteFileSafely(SearchErrorLogName(), text, &error)) {
            PFErrorsLogged = !Engine.Errors().isEmpty();
        } else {
            PFErrorsLogged = false;
            // The writer's words name the file and the cause.
            Prompts().messageBox(QStringLiteral("Didoz Azizid Error"),
                                 WithCause(QStringLiteral("Unable to open search errors log file!"), error), mtWarning, mbOK);
        }
    }
    if (BGSearch == this)
        BGSearch = nullptr;
    if (r.Background)
        BGDone();
    else
        FGDone();
    deleteLater();
}

void TBGSearch::BGDone()
{
    const QString description = Description();
    if (SearchHost) {
        SearchHost->BusyDone();
        if (Engine.Request().Bark)
            SearchHost->Bark();
    }
    const int rows = SearchResults ? SearchResults->RowCount() : 0;
    if (SearchHost)
        SearchHost->ShowHitsIndicator(QString::number(rows)
                                      + QStringLiteral(" hits found!\n\rClick to process...."));
    if (SearchResults) {
        SearchResults->SetDescription(description);
        SearchResults->Progress(description);
        SearchResults->SetStopHint(StopHint);
    }
}

void TBGSearch::FGDone()
{
    const QString description = Description();
    PFSearching = false;
    if (SearchResults)
        SearchResults->UpdateTB();
    if (SearchHost) {
        SearchHost->UpdateButtons();
        if (Engine.Request().Bark)
            SearchHost->Bark();
    }
    if (SearchResults) {
        SearchResults->SetDescription(description);
        SearchResults->ShowResults();
        SearchResults->Progress(description);
        SearchResults->UpdateTB();
    }
    const bool cancelledByClose = PowerFinder && PowerFinder->CancelledByClose;
    if (Engine.Request().Warn && PFErrorsLogged && !cancelledByClose && AskToShowErrorLog()) {
        if (SearchHost)
            SearchHost->OpenFile(SearchErrorLogName());
        if (SearchResults)
            SearchResults->ShowResults();
    }
    if (SearchResults)
        SearchResults->SetStopHint(StopHint);
}
