/*
 * Tests files line by line against a compiled grep pattern and runs the folder walk on a QThread.
 * The thread passes each file being tested, each match and each unreadable file to the
 * user-interface thread through blocking queued calls. run compiles the expression once and then,
 * for each file the walk gives, reports the file's status, tests it and reports the result.
 * Matching paths are added to Found on the user-interface thread. StopFlag is polled by the walk
 * and by each file's line test, so Stop takes effect soon after it is called.
 */
#include "tools/fastfind.h"

#include "engine/ansi.h"
#include "engine/regularfile.h"
#include "tools/search/folderwalk.h"
#include "tools/search/linereader.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

TFastFindTest FastFindTestFile(const QString &path, const TGrepPattern *pattern, const std::atomic<bool> &stop)
{
    // A null pattern means a match without the file being opened.
    if (!pattern)
        return TFastFindTest::Match;
    // The walk lists regular files only; one that became a pipe since is not waited on.
    QFile file(path);
    if (QString error; !OpenRegularFile(file, error))
        return TFastFindTest::Unreadable;
    // The stop flag is checked once after the file opens and before anything is read.
    if (stop)
        return TFastFindTest::NoMatch;
    bool hit = false;
    const TLineSplitter::TOnLine test = [&](const char *text, qsizetype n) {
        hit = pattern->SRGrep(text, n) != 0;
        // Returning true ends the splitting; hit then tells a match apart from a stop.
        return hit || stop;
    };
    TLineSplitter lines(TFastFindThread::LineTested);
    std::vector<char> buffer(FastFindBufferSize);
    for (;;) {
        const qint64 n = file.read(buffer.data(), qint64(buffer.size()));
        if (n <= 0)
            break;
        // Feed returns true when the callback asked to end, either on a match or on a stop.
        if (lines.Feed(buffer.data(), n, test))
            return hit ? TFastFindTest::Match : TFastFindTest::NoMatch;
    }
    // Finish tests a last line that has no line end. A match needs both Finish's result and hit.
    return lines.Finish(test) && hit ? TFastFindTest::Match : TFastFindTest::NoMatch;
}

QByteArray FastFindPattern(const QString &expression)
{
    return QStringToAnsi(expression);
}

TFastFindThread::TFastFindThread(TFastFindRequest request, QObject *parent)
    : QThread(parent), Request(std::move(request))
{
    setObjectName(QStringLiteral("FastFind"));
}

TFastFindThread::~TFastFindThread()
{
    if (isRunning())
        StopAndJoin();
}

void TFastFindThread::StopAndJoin()
{
    Stop();
    // Waits in 20 ms slices while handling events other than user input. The worker may be blocked
    // in a queued call that only this thread can answer, and a plain wait would never return.
    while (!wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFastFindThread::step(const std::function<void(const QString &)> &handler, const QString &path)
{
    // BlockingQueuedConnection holds the worker until the call has run on this object's thread, so
    // capturing handler and path by reference stays valid.
    QMetaObject::invokeMethod(
        this, [&handler, &path] {
            if (handler)
                handler(path);
        },
        Qt::BlockingQueuedConnection);
}

void TFastFindThread::run()
{
    TGrepPattern pattern;
    const bool withPattern = !Request.Expression.isEmpty();
    if (withPattern && pattern.SCompileRGrep(FastFindPattern(Request.Expression), Request.CaseSensitive ? 1 : 0) != 0)
        return; // the window checked it: nothing can match
    TFolderWalk walk;
    walk.Subfolders = Request.Subfolders;
    walk.Stopped = [this] { return StopFlag.load(); };
    walk.OnFile = [&](const QString &path) {
        step(OnStatus, path);
        switch (FastFindTestFile(path, withPattern ? &pattern : nullptr, StopFlag)) {
        case TFastFindTest::Match:
            step([this](const QString &p) {
                // Found is appended inside the queued call, so it is written only on the
                // user-interface thread, where it is read.
                Found << p;
                if (OnFound)
                    OnFound(p);
            }, path);
            break;
        case TFastFindTest::Unreadable:
            step(OnUnreadable, path);
            break;
        case TFastFindTest::NoMatch:
            break;
        }
    };
    walk.Walk(Request.Folder, Request.Mask);
}
