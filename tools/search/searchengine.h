// The multi-file search without any window: walks the folders for files fitting the masks, tests
// each file for the search text (one expression, or terms joined by AND or OR) and reports
// progress, hits and unreadable files through callbacks. TBGSearch runs it on a thread; the
// benchmark and the tests run it directly.
//
// Threads: Run and the callbacks run on the searching thread, which walks the folders and hands
// the files to a pool of workers (one per processor) that read and test them, a folder's files at
// once; a worker with no file to take lists the folders the walk will enter next, so that the
// walk keeps them fed. Their answers come back to the searching thread, which reports them in the
// order of the walk, as one thread testing the files one by one would. Stop, Pause, Resume and
// Paused may be called from any thread; the searching thread and every worker honour them at
// their poll points (before each folder, file, subfolder and text line, once per buffer inside a
// text line longer than a buffer, and once per block of a binary file), and a paused search waits there on a condition variable, holding no lock and no
// file but the one each worker reads.
#pragma once

#include "engine/filekinds.h"
#include "platform/grep.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What the user asked for, as the dialog hands it over.
struct TSearchRequest
{
    bool Background = false;
    bool Bark = false;
    bool Warn = false;
    bool DontWarn = false;
    bool And = false;
    bool Or = false;
    bool SkipBinaries = false;
    bool MatchCase = false;
    bool Subfolders = false;
    QString SearchText; // the search box as typed, terms with their "|"
    QString FolderText; // the folder box as typed
    QString MaskText;   // the mask box as typed
    QStringList Masks, Folders, Terms; // the words of the three boxes
};

// A file's time as the lists show it, "mm/dd/yyyy hh:mm:ss AM/PM" in local time, or "(unknown)"
// when the time has no DOS date and time form (unknown, before 1980 or after 2107).
QString SearchTimeText(const QDateTime &time);

// A file with a hit, as the results list gets it.
struct TSearchHit
{
    QString Path;
    QString Created;
    QString Written;
    qint64 Size = 0;
    TFileKind Kind = TFileKind::Dos; // by the first 1024 bytes (DetectKind)
    QString Name() const;   // the file name part
    QString Folder() const; // the folder part, without a trailing separator
};

// The description of a search that the results show: masks, expression, Boolean mode, folders.
QString SearchDescription(const TSearchRequest &request);

class TFileTester;

class TSearchEngine
{
public:
    static constexpr int HeadSize = 1024;
    static constexpr int TextBuffer = 32768;
    static constexpr int BinaryBlock = 32764;
    static constexpr int LineTested = 255;
    static constexpr int RunLimit = 1024;
    static constexpr int RunTested = 5; // runs shorter than this are not tested

    explicit TSearchEngine(TSearchRequest request);
    ~TSearchEngine();

    // Progress text ("Searching: " and the file), each file with a hit at once.
    std::function<void(const QString &status)> OnStatus;
    // Whether OnStatus wants the next file's progress (unset: every file's); a caller that shows
    // a few a second spares the search the text of every other file.
    std::function<bool()> StatusWanted;
    std::function<void(const TSearchHit &hit)> OnHit;
    // The searching thread is about to wait while the search is paused: a caller that holds hits
    // back hands them over now, so that a paused search shows all it has found.
    std::function<void()> OnWaiting;

    // Walks every folder for every mask; returns when done or stopped.
    void Run();

    // Tests one file on the calling thread; true with hit filled when it is a hit.
    bool SearchFile(const QString &path, TSearchHit &hit);

    // Files read and tested at once by Run (at least 1); by default one per processor the process
    // may run on.
    // At most one worker a processor: more only take turns with the walk and with each other, and
    // search slower than fewer.
    void SetWorkers(int count);

    void Stop();
    bool StopRequested() const { return StopFlag->load(); }
    // Uses an outside stop request (the dialog's) in place of the engine's own.
    void UseStopFlag(std::atomic<bool> &flag) { StopFlag = &flag; }
    // Wakes a paused search so that it sees a stop request set from outside.
    void Wake();
    void Pause();
    // Holds the reports (progress and hits, still in order) back while set: the walk and the
    // workers go on meanwhile, as far as the files in hand allow (a caller waiting for its first
    // report to be shown loses no time). A stop request ends the hold.
    void HoldReports(bool hold);
    void Resume();
    bool Paused() const { return PauseFlag.load(); }
    // For tests of a paused search: a search started while this is set pauses itself right after
    // reporting its first hit (and clears it), so that it is certainly still on while paused,
    // however fast the machine searches.
    static std::atomic<bool> PauseAtFirstHit;

    const TSearchRequest &Request() const { return Req; }
    // "Could not access file:  " and the path, one per file that failed to open.
    const QStringList &Errors() const { return ErrorList; }

private:
    friend class TFileTester;
    friend class TSearchPool;
    bool poll(); // true when the search is to end; waits while paused
    bool reportsHeld() const { return Held.load(); }
    void waitWhileHeld();
    // path: in the system's encoding; made text only for a progress line that is wanted.
    void report(const char *path, bool hit, const TSearchHit &found, const QString &error);

    TSearchRequest Req;
    int Workers;
    std::unique_ptr<TFileTester> Tester; // SearchFile's, on the calling thread
    QStringList ErrorList;

    std::atomic<bool> OwnStop{false};
    std::atomic<bool> *StopFlag = &OwnStop;
    std::atomic<bool> PauseFlag{false};
    std::atomic<bool> Held{false};
    std::mutex PauseMutex;
    std::condition_variable PauseChanged;
    std::thread::id RunThread; // the searching thread, while Run runs
};
