#include "tools/search/searchengine.h"

#include "engine/ansi.h"
#include "platform/filetable.h"
#include "platform/sidethread.h"
#include "tools/search/folderwalk.h"
#include "tools/search/searchwords.h"
#include "tools/search/unreadablename.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when the test of a file ends.
class TFd
{
public:
    explicit TFd(int fd) : Fd(fd) {}
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int get() const { return Fd; }

private:
    int Fd;
};

// Fills buffer from a regular file: a read that returns less than asked has met the end of the
// file, so a small file costs one read, not a second one that finds nothing.
qsizetype readFull(int fd, char *buffer, qsizetype size)
{
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
        if (n < size - (got - n))
            break;
    }
    return got;
}

// The folder a worker opened its last file in. Its files are opened by name relative to it, which
// spares the system a look-up of every folder on the way for each file. The folder is known by
// its path, not by its listing, whose memory a later listing may take.
class TOpenFolder
{
public:
    TOpenFolder() = default;
    ~TOpenFolder() { close(); }
    TOpenFolder(const TOpenFolder &) = delete;
    TOpenFolder &operator=(const TOpenFolder &) = delete;

    // A descriptor of the folder whose path is the first length bytes of path, or AT_FDCWD when it
    // cannot be opened (its files are then opened by their full paths, and fail as they would).
    int For(const char *path, size_t length)
    {
        if (Known && Path.size() == length && std::memcmp(Path.data(), path, length) == 0)
            return Fd >= 0 ? Fd : AT_FDCWD;
        close();
        Path.assign(path, length);
        Known = true;
        Fd = ::open(Path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return Fd >= 0 ? Fd : AT_FDCWD;
    }

private:
    void close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
        Known = false;
    }

    std::string Path;
    int Fd = -1;
    bool Known = false;
};

// SearchTimeText for a time in seconds since the epoch, without the date-time classes: the hits of
// a search are stamped on the workers, and these keep them from waiting for one another.
QString timeText(time_t seconds)
{
    struct tm local;
    if (!localtime_r(&seconds, &local))
        return QStringLiteral("(unknown)");
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return QStringLiteral("(unknown)");
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday, year, hour,
                  local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return QString::fromLatin1(text);
}

} // namespace

QString SearchTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return QStringLiteral("(unknown)");
    const QDateTime local = time.toLocalTime();
    const int year = local.date().year();
    if (year < 1980 || year > 2107)
        return QStringLiteral("(unknown)");
    return QLocale::c().toString(local, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

// The parts of the path as QFileInfo names them, without building one for each of thousands of
// hits: the name after the last separator, the folder before it ("/" for a file at the root).
QString TSearchHit::Name() const
{
    return Path.mid(Path.lastIndexOf(QDir::separator()) + 1);
}

QString TSearchHit::Folder() const
{
    const qsizetype last = Path.lastIndexOf(QDir::separator());
    if (last < 0)
        return QStringLiteral(".");
    return Path.left(std::max<qsizetype>(last, 1));
}

QString SearchDescription(const TSearchRequest &r)
{
    const QString mode = r.And ? QStringLiteral("AND") : r.Or ? QStringLiteral("OR") : QStringLiteral("<none>");
    return QStringLiteral("Filemask:  ") + r.MaskText + QStringLiteral("    Expression:  ")
           + (r.SearchText.isEmpty() ? QStringLiteral("<none>") : r.SearchText)
           + QStringLiteral("   Boolean: ") + mode + QStringLiteral("    Searched in:  ") + r.FolderText;
}

// Reads and tests files for one thread: its own compiled patterns and buffers. The search's
// request and its stop and pause requests are the engine's.
class TFileTester
{
public:
    explicit TFileTester(TSearchEngine &engine);

    // No status and no test at all: AND or OR without a term, nothing can match.
    bool Silent() const { return AnyPattern && Patterns.empty(); }
    // Tests one file; error is set when the file could not be read (and the search logs errors).
    // walked: the walk found a regular file there, so the file's kind need not be asked again
    // before reading (only a hit's size and times are).
    // path: in the system's encoding, as the folder listing holds it. The file is opened by name
    // relative to folder when that is an open folder's descriptor, else by its path.
    bool Test(const char *path, TSearchHit &hit, QString &error, bool walked = false, int folder = AT_FDCWD,
              const char *name = nullptr);

private:
    bool testText(const char *text, qsizetype n);
    bool testBinary(int fd);
    bool testLines(int fd, qsizetype first);
    const char *nextCandidate(const char *buffer, const char *p, const char *end, bool &skipLF) const;
    void sample(const char *text, qsizetype n);
    void failed(const char *path, QString &error) const;
    // timeText, remembering the last two: files written together share their times, and a search
    // with thousands of hits would format the same second again and again.
    QString stamp(time_t seconds);

    TSearchEngine &Engine;
    const TSearchRequest &Req;
    std::vector<TGrepPattern> Patterns; // one for a plain search, else one per term
    bool AnyPattern = true;             // false: an empty search text, every file is a hit
    bool Skippable = false;             // every pattern names text a line must hold: lines may be skipped
    std::vector<char> Matched;          // per pattern, for AND
    int MatchedCount = 0;
    std::vector<char> Buffer; // the file's bytes, text buffer or binary block
    TByteCounts Counts{};     // bytes of the first text files read, to tune the plain searches
    int Sampled = 0;
    struct TStamp
    {
        time_t Seconds = 0;
        QString Text; // empty: not yet used
    };
    TStamp Stamps[2];
    int NextStamp = 0;
};

QString TFileTester::stamp(time_t seconds)
{
    for (const TStamp &s : Stamps)
        if (!s.Text.isEmpty() && s.Seconds == seconds)
            return s.Text;
    TStamp &s = Stamps[NextStamp];
    NextStamp = 1 - NextStamp;
    s.Seconds = seconds;
    s.Text = timeText(seconds);
    return s.Text;
}

TFileTester::TFileTester(TSearchEngine &engine) : Engine(engine), Req(engine.Req)
{
    QStringList patterns;
    if (Req.And || Req.Or)
        patterns = Req.Terms;
    else if (Req.SearchText.isEmpty())
        AnyPattern = false;
    else
        patterns << Req.SearchText;
    for (const QString &p : patterns) {
        Patterns.emplace_back();
        Patterns.back().SCompileRGrep(QStringToAnsi(ConvertSpecChars(p)), Req.MatchCase ? 1 : 0);
    }
    Matched.assign(Patterns.size(), 0);
    Buffer.resize(std::max(TSearchEngine::TextBuffer, TSearchEngine::BinaryBlock));
    Skippable = !Patterns.empty()
                && std::all_of(Patterns.begin(), Patterns.end(), [](const TGrepPattern &p) { return p.HasCandidates(); });
}

void TFileTester::failed(const char *path, QString &error) const
{
    if (!Req.DontWarn)
        error = QStringLiteral("Could not access file:  ") + SearchPathOf(path);
}

// The first few text files tell which bytes are common in the text searched.
void TFileTester::sample(const char *text, qsizetype n)
{
    constexpr int Files = 8;
    constexpr qsizetype Bytes = 8192;
    if (Sampled >= Files || Patterns.empty())
        return;
    ++Sampled;
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    for (qsizetype i = 0, e = std::min(n, Bytes); i < e; ++i)
        ++Counts[t[i]];
    for (TGrepPattern &p : Patterns)
        p.Tune(Counts);
}

bool TFileTester::Test(const char *path, TSearchHit &hit, QString &error, bool walked, int folder, const char *name)
{
    if (Silent())
        return false;
    const TFd fd(::openat(folder, folder == AT_FDCWD || !name ? path : name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st{};
    if (fd.get() < 0 || (!walked && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))) {
        failed(path, error);
        return false;
    }
    // The kind is decided by the first 1024 bytes; a text file's first buffer is read at once.
    const qsizetype got = readFull(fd.get(), Buffer.data(), AnyPattern ? TSearchEngine::TextBuffer : TSearchEngine::HeadSize);
    const TFileKind kind = DetectKind(QByteArrayView(Buffer.data(), std::min<qsizetype>(got, TSearchEngine::HeadSize)));
    if (kind == TFileKind::Binary && Req.SkipBinaries)
        return false;

    bool found = !AnyPattern;
    if (!found) {
        std::fill(Matched.begin(), Matched.end(), 0);
        MatchedCount = 0;
        if (kind == TFileKind::Binary) {
            if (::lseek(fd.get(), 0, SEEK_SET) != 0) {
                failed(path, error);
                return false;
            }
            found = testBinary(fd.get());
        } else {
            sample(Buffer.data(), got);
            found = testLines(fd.get(), got);
        }
    }
    if (!found)
        return false;

    hit.Path = SearchPathOf(path);
    hit.Kind = kind;
    struct statx times;
    const bool known = ::statx(fd.get(), "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME | STATX_SIZE, &times) == 0;
    if (walked && (!known || !(times.stx_mask & STATX_SIZE) || !(times.stx_mask & STATX_MTIME))
        && ::fstat(fd.get(), &st) != 0)
        st = {};
    hit.Size = known && (times.stx_mask & STATX_SIZE) ? qint64(times.stx_size) : qint64(st.st_size);
    hit.Created = known && (times.stx_mask & STATX_BTIME) ? stamp(time_t(times.stx_btime.tv_sec)) : QStringLiteral("(unknown)");
    hit.Written = stamp(known && (times.stx_mask & STATX_MTIME) ? time_t(times.stx_mtime.tv_sec) : st.st_mtime);
    return true;
}

// True when the search's condition is met after testing one more text.
bool TFileTester::testText(const char *text, qsizetype n)
{
    for (size_t i = 0; i < Patterns.size(); ++i) {
        if (Matched[i] || !Patterns[i].SRGrep(text, n))
            continue;
        if (!Req.And)
            return true;
        Matched[i] = 1;
        if (++MatchedCount == int(Patterns.size()))
            return true;
    }
    return false;
}

// Printable runs of 5 or more characters (at most 1024 kept); a run still open at the end of a
// block is dropped, so a word across a block's end is not found.
bool TFileTester::testBinary(int fd)
{
    std::vector<char> &block = Buffer;
    char run[TSearchEngine::RunLimit];
    for (;;) {
        if (Engine.poll())
            return false;
        const qsizetype n = readFull(fd, block.data(), TSearchEngine::BinaryBlock);
        if (n <= 0)
            return false;
        qsizetype len = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(block[size_t(i)]);
            if (c >= 32 && c <= 126) {
                if (len < TSearchEngine::RunLimit)
                    run[len++] = char(c);
                continue;
            }
            if (len >= TSearchEngine::RunTested && testText(run, len))
                return true;
            len = 0;
        }
        if (n < TSearchEngine::BinaryBlock)
            return false;
    }
}

// Where the next line that may hold a match begins, at or after p: a line can only match when it
// holds the plain text of a pattern still wanted, so the lines before the first such text are
// passed over. Returns end when no line can, after the last line end (a line left open goes on
// in the next buffer).
const char *TFileTester::nextCandidate(const char *buffer, const char *p, const char *end, bool &skipLF) const
{
    qsizetype first = end - buffer;
    for (size_t i = 0; i < Patterns.size(); ++i) {
        if (Matched[i])
            continue;
        const qsizetype at = Patterns[i].NextCandidate(buffer, first, p - buffer);
        if (at >= 0)
            first = at;
    }
    const char *limit = buffer + first;
    // The last line end before limit: a CR is only looked for after the last LF, so that text
    // without CRs is not read through a second time.
    const auto *lf = static_cast<const char *>(memrchr(p, '\n', size_t(limit - p)));
    const char *after = lf ? lf + 1 : p;
    const auto *cr = static_cast<const char *>(memrchr(after, '\r', size_t(limit - after)));
    const char *eol = cr ? cr : lf;
    if (!eol)
        return p;
    if (eol + 1 == end && *eol == '\r')
        skipLF = true;
    return eol + 1;
}

// Lines end at LF, CR LF or a lone CR; the first 255 characters of each are tested. The first
// buffer holds `first` bytes already read.
bool TFileTester::testLines(int fd, qsizetype first)
{
    constexpr int LineTested = TSearchEngine::LineTested;
    std::vector<char> &buffer = Buffer;
    char line[LineTested];
    qsizetype len = 0;
    bool inLine = false; // characters of the current line have been seen
    bool skipLF = false; // the previous buffer ended with CR
    for (;;) {
        // No line starts inside a line that runs on past the buffer: there a stop or a pause is
        // seen at each buffer, as at each block of a binary file (a file of one endless line would
        // else be read to its end first).
        if (inLine && Engine.poll())
            return false;
        const qsizetype n = first >= 0 ? first : readFull(fd, buffer.data(), TSearchEngine::TextBuffer);
        first = -1;
        if (n <= 0)
            break;
        const char *p = buffer.data();
        const char *end = p + n;
        if (skipLF && *p == '\n')
            ++p;
        skipLF = false;
        const char *nextCR = nullptr, *nextLF = nullptr;
        while (p < end) {
            if (!inLine) {
                if (Engine.poll())
                    return false;
                if (Skippable) {
                    p = nextCandidate(buffer.data(), p, end, skipLF);
                    if (p == end)
                        break;
                }
            }
            if (!nextCR || nextCR < p)
                nextCR = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
            if (!nextCR)
                nextCR = end;
            if (!nextLF || nextLF < p)
                nextLF = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!nextLF)
                nextLF = end;
            const char *eol = std::min(nextCR, nextLF);
            const qsizetype take = std::min<qsizetype>(eol - p, LineTested - len);
            if (take > 0) {
                std::memcpy(line + len, p, size_t(take));
                len += take;
            }
            if (eol == end) {
                inLine = true;
                break;
            }
            if (testText(line, len))
                return true;
            len = 0;
            inLine = false;
            p = eol + 1;
            if (*eol == '\r') {
                if (p < end && *p == '\n')
                    ++p;
                else if (p == end)
                    skipLF = true;
            }
        }
        if (n < TSearchEngine::TextBuffer)
            break;
    }
    return inLine && testText(line, len);
}

// The workers of one Run: the searching thread adds the walk's files in order, a folder's files at
// once (the listing holds their paths until the last of them is reported); workers take them
// in that order, test them, and mark them done; the searching thread reports the finished files
// at the front in order. At most Window files are in hand at once: a large file at the front
// holds the reports back, not the work, so the window is wide enough for the other workers to go
// on through tens of thousands of small files meanwhile. Its slots are small (a file that is
// neither a hit nor an error has no answer to keep) and come in chunks as the walk first needs
// them, so a search of a few files touches little memory.
//
// The hand-off takes no lock while there is work: files go into a ring of slots, a worker claims
// the next one by a ticket, and a slot's done mark tells the searching thread that its answer is
// there. The lock and the condition variables are only for a thread that has to sleep: a worker
// that found no file to take, or the searching thread waiting for the front file.
//
// Waking a thread costs more than testing a small file, so sleeping workers are woken only for a
// batch of waiting files (WakeBatch per worker already awake), and all of them when the searching
// thread itself has to wait for their answers or the walk is over. A worker never sleeps while a
// file waits for it; workers beyond those that the walk keeps busy stay asleep, so more workers
// than the walk can feed cost nothing.
class TSearchPool
{
public:
    // help: lists a folder ahead of the walk for a worker that found no file to take; false when
    // there was none to list (the worker then sleeps).
    TSearchPool(TSearchEngine &engine, int workers, std::function<bool()> help)
        : Engine(engine), MaxWorkers(workers), Help(std::move(help))
    {
    }
    ~TSearchPool() { close(); }

    // Hands a folder's files to the workers; reports what has finished meanwhile. False once the
    // search is to end.
    bool Add(std::shared_ptr<const TFolderLister::TListing> files);
    // Reports every file still in hand, in order, then ends the workers.
    void Finish();
    // The walk goes on without adding files: files waiting with no worker awake are taken up.
    void Tick() { wake(false); }

private:
    // What a file's test found, kept only for a hit or an error.
    struct TAnswer
    {
        bool Hit = false;
        TSearchHit Found;
        QString Error;
    };
    struct TJob
    {
        const TFolderLister::TListing *Files = nullptr; // the folder's listing and the file's place in it
        size_t Index = 0;
        std::unique_ptr<TAnswer> Answer; // none: neither a hit nor an error
        std::atomic<bool> Done{false};

        const char *Path() const { return Files->FilePath(Index); }
    };
    static constexpr size_t Window = 65536;
    static constexpr size_t Chunk = 4096; // slots allocated at once
    static constexpr size_t Batch = 1024;
    static constexpr size_t WakeBatch = 16;

    // The slot of file n; its chunk exists once file n has been added.
    TJob &slot(size_t n) { return Chunks[(n % Window) / Chunk][n % Chunk]; }

    bool deliver(bool wait); // false once the search is to end
    void work();
    // Has workers started until wanted run (at most MaxWorkers). Starting a thread can take a
    // millisecond, and longer while the process's other threads map memory (a window showing for
    // the first time): the starter thread starts them, so that the walk goes on listing folders
    // meanwhile rather than waiting for each.
    void startWorkers(int wanted);
    void starter();
    void close();
    // Wakes sleeping workers for the files not yet taken: one per WakeBatch of them, or all.
    void wake(bool all);

    TSearchEngine &Engine;
    const int MaxWorkers;
    const std::function<bool()> Help;
    TSideThread Starter;
    std::vector<TSideThread> Workers; // under StartMutex until the starter is joined
    std::atomic<int> Started{0};      // workers running
    std::mutex StartMutex;
    std::condition_variable StartWanted;
    int Wanted = 0; // workers asked for (under StartMutex)
    // File n in slot n % Window; a chunk is made by the searching thread before the first file
    // that uses it is added.
    std::unique_ptr<TJob[]> Chunks[Window / Chunk];
    std::atomic<size_t> Added{0};        // files added: slots below are filled
    std::atomic<size_t> Claimed{0};      // files taken by workers
    size_t Delivered = 0;                // files reported (searching thread only)
    // The listings of the files in hand, each with the number of files added up to its last
    // (searching thread only): a listing goes once its last file is reported.
    std::deque<std::pair<size_t, std::shared_ptr<const TFolderLister::TListing>>> Listings;
    std::atomic<bool> Closing{false};
    std::atomic<int> Sleepers{0};           // workers waiting for a file to be added
    std::atomic<bool> WaitingForFront{false}; // the searching thread waits for these two files:
    std::atomic<size_t> FrontWanted{0}, LastWanted{0};
    std::mutex Mutex;
    std::condition_variable WorkReady, JobDone;
    bool Ended = false; // the search is to end (stop)
    // Files wait with every worker asleep since IdleSince (searching thread only).
    bool Idle = false;
    std::chrono::steady_clock::time_point IdleSince;
    static constexpr std::chrono::milliseconds MaxIdle{2};
};

bool TSearchPool::Add(std::shared_ptr<const TFolderLister::TListing> files)
{
    if (Ended || !deliver(false))
        return false;
    const size_t count = files->FileCount();
    Listings.emplace_back(Added.load(std::memory_order_relaxed) + count, files);
    for (size_t i = 0; i < count;) {
        const size_t n = Added.load(std::memory_order_relaxed);
        while (n - Delivered >= Window)
            if (!deliver(true))
                return false;
        const size_t take = std::min(count - i, Window - (n - Delivered));
        for (size_t k = 0; k < take; ++k) {
            std::unique_ptr<TJob[]> &chunk = Chunks[((n + k) % Window) / Chunk];
            if (!chunk)
                chunk = std::make_unique<TJob[]>(Chunk);
            TJob &job = slot(n + k);
            job.Files = files.get();
            job.Index = i + k;
        }
        i += take;
        Added.store(n + take); // publishes the slots (and their chunks)
        const int wanted = int(std::min<size_t>(MaxWorkers, (n + take + WakeBatch - 1) / WakeBatch));
        if (wanted > Started.load())
            startWorkers(wanted);
        else
            wake(false);
    }
    return true;
}

void TSearchPool::startWorkers(int wanted)
{
    {
        std::lock_guard lock(StartMutex);
        if (wanted <= Wanted)
            return;
        Wanted = wanted;
        if (!Starter.joinable()) {
            Starter = TSideThread([this] { starter(); });
            return;
        }
    }
    StartWanted.notify_one();
}

void TSearchPool::starter()
{
    std::unique_lock lock(StartMutex);
    for (;;) {
        StartWanted.wait(lock, [this] { return Closing.load() || Started.load() < Wanted; });
        if (Closing.load())
            return;
        lock.unlock();
        TSideThread worker([this] { work(); });
        lock.lock();
        Workers.push_back(std::move(worker));
        Started.fetch_add(1);
    }
}

void TSearchPool::wake(bool all)
{
    const int sleeping = Sleepers.load();
    if (sleeping == 0)
        return;
    const size_t waiting = Added.load() - std::min(Added.load(), Claimed.load());
    if (waiting == 0)
        return;
    const int awake = Started.load() - sleeping;
    // One worker for each WakeBatch files waiting: a folder's files come at once, and may be
    // worth several.
    int wanted = all ? sleeping : std::min(sleeping, int(waiting / WakeBatch) - awake);
    if (wanted <= 0) {
        if (awake > 0)
            return;
        // No one works on the files waiting: a slow walk keeps them at most a moment.
        const auto now = std::chrono::steady_clock::now();
        if (!Idle) {
            Idle = true;
            IdleSince = now;
            return;
        }
        if (now - IdleSince < MaxIdle)
            return;
        wanted = 1;
    }
    Idle = false;
    { std::lock_guard lock(Mutex); }
    if (wanted >= sleeping) {
        WorkReady.notify_all();
    } else {
        for (int i = 0; i < wanted; ++i)
            WorkReady.notify_one();
    }
}

// Reports the finished files at the front; with wait, waits for the front one first.
bool TSearchPool::deliver(bool wait)
{
    while (Delivered < Added.load(std::memory_order_relaxed)) {
        if (Engine.reportsHeld()) {
            if (!wait)
                return true;
            Engine.waitWhileHeld();
        }
        TJob &job = slot(Delivered);
        if (!job.Done.load(std::memory_order_acquire)) {
            if (!wait)
                return true;
            // The answers are wanted now: every file waiting is worth a worker.
            wake(true);
            // Waits for a run of files, not for each one: the front and the last of the next
            // Batch (the workers take them in order, so the ones between are mostly done too),
            // or for a while when the front is done, so that its hit is not held back long.
            const size_t last = std::min(Delivered + Batch, Added.load(std::memory_order_relaxed)) - 1;
            TJob &lastJob = slot(last);
            std::unique_lock lock(Mutex);
            FrontWanted.store(Delivered);
            LastWanted.store(last);
            WaitingForFront.store(true);
            JobDone.wait_for(lock, std::chrono::milliseconds(20), [&] { return job.Done.load() && lastJob.Done.load(); });
            WaitingForFront.store(false);
            if (!job.Done.load(std::memory_order_acquire))
                continue;
        }
        wait = false;
        // A stop (or a pause) between two files is honoured here as by one thread.
        if (Engine.poll()) {
            Ended = true;
            return false;
        }
        static const TAnswer none;
        const TAnswer &answer = job.Answer ? *job.Answer : none;
        Engine.report(job.Path(), answer.Hit, answer.Found, answer.Error);
        // Emptied for the file that will take the slot; a worker reads it only once that file is
        // added.
        job.Files = nullptr;
        job.Answer.reset();
        job.Done.store(false, std::memory_order_relaxed);
        ++Delivered;
        while (!Listings.empty() && Listings.front().first <= Delivered)
            Listings.pop_front();
    }
    return true;
}

void TSearchPool::work()
{
    // The workers open and close every file they test, each on its own, and would otherwise wait
    // on one another for the process's file table.
    UsePrivateFileTable();
    TFileTester tester(Engine);
    TOpenFolder folder;
    TSearchHit found;
    QString error;
    for (;;) {
        // Claims the next added file, or sleeps until one is added.
        size_t ticket = Claimed.load();
        for (;;) {
            if (ticket < Added.load(std::memory_order_acquire)) {
                if (Claimed.compare_exchange_weak(ticket, ticket + 1))
                    break;
                continue;
            }
            // Rather than sleep until the walk adds files, lists the folders it will need: the
            // walk is what feeds the workers. Not while the search is paused or stopped.
            if (Help && !Closing.load() && !Engine.Paused() && !Engine.StopRequested() && Help()) {
                ticket = Claimed.load();
                continue;
            }
            std::unique_lock lock(Mutex);
            // Counted as asleep before the last look, under the lock the waker takes: a file
            // added after that look finds this worker counted and wakes it.
            Sleepers.fetch_add(1);
            WorkReady.wait(lock, [&] { return Claimed.load() < Added.load() || Closing.load(); });
            Sleepers.fetch_sub(1);
            ticket = Claimed.load();
            if (ticket >= Added.load() && Closing.load())
                return; // closing and nothing left
        }
        TJob &job = slot(ticket);
        // A stopped search tests nothing more; the file is not reported.
        if (!Engine.poll()) {
            const bool hit = tester.Test(job.Path(), found, error, true,
                                         folder.For(job.Path(), job.Files->FolderLength), job.Files->FileNameIn(job.Index));
            if (hit || !error.isEmpty()) {
                job.Answer = std::make_unique<TAnswer>();
                job.Answer->Hit = hit;
                if (hit)
                    job.Answer->Found = std::move(found);
                job.Answer->Error = std::move(error);
                found = TSearchHit();
                error.clear();
            }
        }
        job.Done.store(true); // ordered before the look at WaitingForFront: no wake-up is lost
        if (WaitingForFront.load() && (ticket == FrontWanted.load() || ticket == LastWanted.load())) {
            { std::lock_guard lock(Mutex); }
            JobDone.notify_one();
        }
    }
}

void TSearchPool::Finish()
{
    wake(true);
    while (!Ended && Delivered < Added.load(std::memory_order_relaxed))
        deliver(true);
    close();
}

void TSearchPool::close()
{
    {
        std::lock_guard lock(Mutex);
        Closing.store(true);
    }
    WorkReady.notify_all();
    {
        std::lock_guard lock(StartMutex); // a starter checks Closing under it before it waits
    }
    StartWanted.notify_all();
    if (Starter.joinable())
        Starter.join();
    for (TSideThread &t : Workers)
        t.join();
    Workers.clear();
}

std::atomic<bool> TSearchEngine::PauseAtFirstHit{false};

TSearchEngine::TSearchEngine(TSearchRequest request)
    : Req(std::move(request)), Workers(QThread::idealThreadCount())
{
    Tester = std::make_unique<TFileTester>(*this);
}

TSearchEngine::~TSearchEngine() = default;

void TSearchEngine::SetWorkers(int count)
{
    Workers = std::clamp(count, 1, QThread::idealThreadCount());
}

void TSearchEngine::Stop()
{
    StopFlag->store(true);
    Wake();
}

void TSearchEngine::Wake()
{
    std::lock_guard lock(PauseMutex);
    PauseChanged.notify_all();
}

void TSearchEngine::Pause()
{
    std::lock_guard lock(PauseMutex);
    PauseFlag.store(true);
}

void TSearchEngine::HoldReports(bool hold)
{
    std::lock_guard lock(PauseMutex);
    Held.store(hold);
    PauseChanged.notify_all();
}

void TSearchEngine::waitWhileHeld()
{
    std::unique_lock lock(PauseMutex);
    PauseChanged.wait(lock, [this] { return !Held.load() || StopFlag->load(); });
}

void TSearchEngine::Resume()
{
    std::lock_guard lock(PauseMutex);
    PauseFlag.store(false);
    PauseChanged.notify_all();
}

bool TSearchEngine::poll()
{
    if (PauseFlag.load() && !StopFlag->load()) {
        if (OnWaiting && std::this_thread::get_id() == RunThread)
            OnWaiting();
        std::unique_lock lock(PauseMutex);
        PauseChanged.wait(lock, [this] { return !PauseFlag.load() || StopFlag->load(); });
    }
    return StopFlag->load();
}

void TSearchEngine::Run()
{
    if (Tester->Silent())
        return; // nothing can match: the walk has nothing to report
    RunThread = std::this_thread::get_id();
    TFolderWalk walk;
    TSearchPool pool(*this, Workers, [&walk] { return walk.HelpAhead(); });
    walk.Subfolders = Req.Subfolders;
    walk.Stopped = [this, &pool] {
        pool.Tick();
        return poll();
    };
    walk.OnFiles = [&pool](std::shared_ptr<const TFolderLister::TListing> files) { pool.Add(std::move(files)); };
    for (const QString &folder : std::as_const(Req.Folders)) {
        if (poll())
            break;
        for (const QString &mask : std::as_const(Req.Masks)) {
            if (poll())
                break;
            walk.Walk(folder, mask);
        }
    }
    pool.Finish();
}

// One tested file, reported on the searching thread as a test there would have: its status, its
// error line, its hit.
void TSearchEngine::report(const char *path, bool hit, const TSearchHit &found, const QString &error)
{
    if (OnStatus && (!StatusWanted || StatusWanted()))
        OnStatus(QStringLiteral("Searching: ") + SearchPathOf(path));
    if (!error.isEmpty())
        ErrorList << error;
    if (hit && OnHit)
        OnHit(found);
    if (hit && PauseAtFirstHit.exchange(false))
        Pause();
}

bool TSearchEngine::SearchFile(const QString &path, TSearchHit &hit)
{
    if (Tester->Silent())
        return false;
    QString error;
    const QByteArray native = QFile::encodeName(path);
    const bool found = Tester->Test(native.constData(), hit, error);
    report(native.constData(), false, hit, error);
    return found;
}
