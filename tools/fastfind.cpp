#include "tools/fastfind.h"

#include "tools/search/folderwalk.h"

#include <QCoreApplication>
#include <QFile>

#include <vector>

TFastFindTest FastFindTestFile(const QString &path, const TGrepPattern *pattern, const std::atomic<bool> &stop)
{
    if (!pattern)
        return TFastFindTest::Match;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TFastFindTest::Unreadable;
    constexpr qsizetype Limit = TFastFindThread::LineTested;
    std::vector<char> buffer(32768);
    QByteArray line;
    bool inLine = false; // characters of the current line were seen (its test is still due)
    auto test = [&]() {
        const bool hit = pattern->SRGrep(line.constData(), line.size()) != 0;
        line.clear();
        inLine = false;
        return hit;
    };
    if (stop)
        return TFastFindTest::NoMatch;
    for (;;) {
        const qint64 n = file.read(buffer.data(), qint64(buffer.size()));
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[size_t(i)];
            if (c == '\n' || c == '\r') {
                if (c == '\n' && !inLine && i > 0 && buffer[size_t(i - 1)] == '\r')
                    continue; // the LF of a CR LF pair
                if (test())
                    return TFastFindTest::Match;
                if (stop)
                    return TFastFindTest::NoMatch;
                continue;
            }
            inLine = true;
            if (line.size() < Limit)
                line += c;
        }
    }
    if (inLine && test())
        return TFastFindTest::Match;
    return TFastFindTest::NoMatch;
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
    while (!wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFastFindThread::step(const std::function<void(const QString &)> &handler, const QString &path)
{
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
    if (withPattern && pattern.SCompileRGrep(Request.Expression.toLatin1(), Request.CaseSensitive ? 1 : 0) != 0)
        return; // the window checked it: nothing can match
    TFolderWalk walk;
    walk.Subfolders = Request.Subfolders;
    walk.Stopped = [this] { return StopFlag.load(); };
    walk.OnFile = [&](const QString &path) {
        step(OnStatus, path);
        switch (FastFindTestFile(path, withPattern ? &pattern : nullptr, StopFlag)) {
        case TFastFindTest::Match:
            step([this](const QString &p) {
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
