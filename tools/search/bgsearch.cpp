#include "tools/search/bgsearch.h"

#include "platform/safewrite.h"

#include "config/settings.h"
#include "engine/pacer.h"
#include "platform/prompts.h"
#include "tools/filefinddlg.h"
#include "tools/search/resultssink.h"

#include <QCoreApplication>
#include <QDir>

TBGSearch *BGSearch = nullptr;
TSearchResultsSink *SearchResults = nullptr;
bool PFSearching = false;
bool PFErrorsLogged = false;
TSearchHost *SearchHost = nullptr;

namespace {
const QString StopHint = QStringLiteral("Stop|Stop current search");
constexpr qint64 StatusInterval = 50; // ms
constexpr qint64 HitsInterval = 200;  // ms
}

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
    connect(search, &QThread::finished, search, &TBGSearch::Finish, Qt::QueuedConnection);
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
    if (isRunning())
        StopAndJoin();
    if (BGSearch == this)
        BGSearch = nullptr;
}

void TBGSearch::run()
{
    // The first file's progress is always shown, then at most one every StatusInterval: a wait
    // for the user-interface thread per file would bound the search by that thread's speed, and
    // no one reads thousands of file names a second.
    // Hits go over in batches for the same reason: the first at once, then the ones found
    // meanwhile every HitsInterval, so that the list grows and paints a few times a second
    // whatever the number of hits. A paused search and its end hand over what is held back.
    QList<TSearchHit> pending;
    TPacer hitsPacer;
    auto handOver = [this, &pending] {
        if (pending.isEmpty())
            return;
        QList<TSearchHit> hits;
        hits.swap(pending);
        if (!Detached)
            QMetaObject::invokeMethod(this, [this, &hits] { AddHits(hits); }, Qt::BlockingQueuedConnection);
    };
    Engine.OnStatus = [this, &pending, &hitsPacer, &handOver, pacer = TPacer()](const QString &status) mutable {
        if (!pending.isEmpty() && hitsPacer.Due(HitsInterval))
            handOver();
        if (Detached || !pacer.Due(StatusInterval))
            return;
        QMetaObject::invokeMethod(this, [this, status] { ShowStatus(status); }, Qt::BlockingQueuedConnection);
    };
    Engine.OnHit = [&pending, &hitsPacer, &handOver](const TSearchHit &hit) {
        pending << hit;
        if (hitsPacer.Due(HitsInterval))
            handOver();
    };
    Engine.OnWaiting = handOver;
    Engine.Run();
    handOver();
    Engine.OnStatus = nullptr;
    Engine.OnHit = nullptr;
    Engine.OnWaiting = nullptr;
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
    if (!r.DontWarn) {
        QDir().mkpath(QFileInfo(SearchErrorLogName()).absolutePath());
        QByteArray text;
        for (const QString &line : Engine.Errors())
            text += QFile::encodeName(line) + "\r\n";
        if (WriteFileSafely(SearchErrorLogName(), text)) {
            PFErrorsLogged = !Engine.Errors().isEmpty();
        } else {
            PFErrorsLogged = false;
            Prompts().messageBox(QStringLiteral("Didoz Azizid Error"),
                                 QStringLiteral("Unable to open search errors log file!"), mtWarning, mbOK);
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
