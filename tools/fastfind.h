// The walk of the fast file finder, without any window: the files below one folder (and its
// subfolders when asked) whose names fit one mask and, when an expression is given, which hold a
// line whose first 255 characters match it. Hidden entries are left out (the folder walk's rule).
//
// TFastFindThread runs the walk on a worker thread and hands each file being tested, each file
// found and each file that could not be read to the user-interface thread by blocking queued
// calls, so the list fills as the walk goes and no window is touched from the worker. Made,
// stopped and joined on the user-interface thread; Stop may be called any time.
#pragma once

#include "platform/grep.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

enum class TFastFindTest { Match, NoMatch, Unreadable };

// The line test of one file, read FastFindBufferSize bytes at a time: lines end at LF, CR LF or
// a lone CR, as the multi-file search reads them (linereader.h); only their first LineTested
// characters are looked at. stop is polled after each line (a stopped test is no match).
// pattern null: every file matches without being read.
TFastFindTest FastFindTestFile(const QString &path, const TGrepPattern *pattern, const std::atomic<bool> &stop);
inline constexpr qsizetype FastFindBufferSize = 32768;

// The expression as the grep layer takes it: the 8-bit (Windows-1252) text the multi-file search
// compiles too, so that the characters of the editor's text are searched as themselves.
QByteArray FastFindPattern(const QString &expression);

struct TFastFindRequest
{
    QString Folder;
    QString Mask;
    QString Expression; // empty: every file that fits the mask
    bool CaseSensitive = false;
    bool Subfolders = false;
};

class TFastFindThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int LineTested = 255;

    explicit TFastFindThread(TFastFindRequest request, QObject *parent = nullptr);
    ~TFastFindThread() override; // stops and joins

    // Steps on the user-interface thread.
    std::function<void(const QString &path)> OnStatus;
    std::function<void(const QString &path)> OnFound;
    std::function<void(const QString &path)> OnUnreadable;

    void Stop() { StopFlag = true; }
    bool StopRequested() const { return StopFlag.load(); }
    // Stops the walk and waits for it, answering its pending steps.
    void StopAndJoin();

    // The files found, in the order found (read on the user-interface thread).
    QStringList Found;

protected:
    void run() override;

private:
    void step(const std::function<void(const QString &)> &handler, const QString &path);

    TFastFindRequest Request;
    std::atomic<bool> StopFlag{false};
};
