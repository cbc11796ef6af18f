#include "tools/search/searchengine.h"

#include "engine/ansi.h"
#include "tools/search/folderwalk.h"
#include "tools/search/searchwords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstring>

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
    }
    return got;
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

QString TSearchHit::Name() const
{
    return QFileInfo(Path).fileName();
}

QString TSearchHit::Folder() const
{
    return QDir::toNativeSeparators(QFileInfo(Path).path());
}

QString SearchDescription(const TSearchRequest &r)
{
    const QString mode = r.And ? QStringLiteral("AND") : r.Or ? QStringLiteral("OR") : QStringLiteral("<none>");
    return QStringLiteral("Filemask:  ") + r.MaskText + QStringLiteral("    Expression:  ")
           + (r.SearchText.isEmpty() ? QStringLiteral("<none>") : r.SearchText)
           + QStringLiteral("   Boolean: ") + mode + QStringLiteral("    Searched in:  ") + r.FolderText;
}

TSearchEngine::TSearchEngine(TSearchRequest request) : Req(std::move(request))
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
    Buffer.resize(std::max(TextBuffer, BinaryBlock));
    Skippable = !Patterns.empty()
                && std::all_of(Patterns.begin(), Patterns.end(), [](const TGrepPattern &p) { return p.ContextFree(); });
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

void TSearchEngine::Resume()
{
    std::lock_guard lock(PauseMutex);
    PauseFlag.store(false);
    PauseChanged.notify_all();
}

bool TSearchEngine::poll()
{
    if (PauseFlag.load() && !StopFlag->load()) {
        std::unique_lock lock(PauseMutex);
        PauseChanged.wait(lock, [this] { return !PauseFlag.load() || StopFlag->load(); });
    }
    return StopFlag->load();
}

void TSearchEngine::Run()
{
    TFolderWalk walk;
    walk.Subfolders = Req.Subfolders;
    walk.Stopped = [this] { return poll(); };
    walk.OnFile = [this](const QString &path) {
        TSearchHit hit;
        if (SearchFile(path, hit) && OnHit)
            OnHit(hit);
    };
    for (const QString &folder : std::as_const(Req.Folders)) {
        if (poll())
            break;
        for (const QString &mask : std::as_const(Req.Masks)) {
            if (poll())
                break;
            walk.Walk(folder, mask);
        }
    }
}

void TSearchEngine::logError(const QString &path)
{
    if (!Req.DontWarn)
        ErrorList << QStringLiteral("Could not access file:  ") + QDir::toNativeSeparators(path);
}

bool TSearchEngine::SearchFile(const QString &path, TSearchHit &hit)
{
    // With AND or OR and no term at all, nothing can match.
    if (AnyPattern && Patterns.empty())
        return false;
    if (OnStatus)
        OnStatus(QStringLiteral("Searching: ") + QDir::toNativeSeparators(path));

    const TFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        logError(path);
        return false;
    }
    // The kind is decided by the first 1024 bytes; a text file's first buffer is read at once.
    const qsizetype got = readFull(fd.get(), Buffer.data(), AnyPattern ? TextBuffer : HeadSize);
    const TFileKind kind = DetectKind(QByteArrayView(Buffer.data(), std::min<qsizetype>(got, HeadSize)));
    if (kind == TFileKind::Binary && Req.SkipBinaries)
        return false;

    bool found = !AnyPattern;
    if (!found) {
        std::fill(Matched.begin(), Matched.end(), 0);
        MatchedCount = 0;
        if (kind == TFileKind::Binary) {
            if (::lseek(fd.get(), 0, SEEK_SET) != 0) {
                logError(path);
                return false;
            }
            found = testBinary(fd.get());
        } else {
            found = testLines(fd.get(), got);
        }
    }
    if (!found)
        return false;

    const QFileInfo info(path);
    hit.Path = QDir::toNativeSeparators(path);
    hit.Size = qint64(st.st_size);
    hit.Kind = kind;
    hit.Created = SearchTimeText(info.birthTime());
    hit.Written = SearchTimeText(info.lastModified());
    return true;
}

// True when the search's condition is met after testing one more text.
bool TSearchEngine::testText(const char *text, qsizetype n)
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
bool TSearchEngine::testBinary(int fd)
{
    std::vector<char> &block = Buffer;
    char run[RunLimit];
    for (;;) {
        if (poll())
            return false;
        const qsizetype n = readFull(fd, block.data(), BinaryBlock);
        if (n <= 0)
            return false;
        qsizetype len = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(block[size_t(i)]);
            if (c >= 32 && c <= 126) {
                if (len < RunLimit)
                    run[len++] = char(c);
                continue;
            }
            if (len >= RunTested && testText(run, len))
                return true;
            len = 0;
        }
        if (n < BinaryBlock)
            return false;
    }
}

// Where the next line that may hold a match begins, at or after p: lines before the first place
// where any pattern still wanted matches in the rest of the buffer cannot match on their own.
// Returns end when none can, after the last line end (a line left open goes on in the next
// buffer).
const char *TSearchEngine::nextCandidate(const char *buffer, const char *p, const char *end, bool &skipLF) const
{
    qsizetype first = end - buffer;
    for (size_t i = 0; i < Patterns.size(); ++i) {
        if (Matched[i])
            continue;
        const qsizetype at = Patterns[i].FirstMatch(buffer, first, p - buffer);
        if (at >= 0)
            first = at;
    }
    const char *limit = buffer + first;
    const auto *cr = static_cast<const char *>(memrchr(p, '\r', size_t(limit - p)));
    const auto *lf = static_cast<const char *>(memrchr(p, '\n', size_t(limit - p)));
    const char *eol = std::max(cr, lf);
    if (!eol)
        return p;
    if (eol + 1 == end && *eol == '\r')
        skipLF = true;
    return eol + 1;
}

// Lines end at LF, CR LF or a lone CR; the first 255 characters of each are tested. The first
// buffer holds `first` bytes already read.
bool TSearchEngine::testLines(int fd, qsizetype first)
{
    std::vector<char> &buffer = Buffer;
    char line[LineTested];
    qsizetype len = 0;
    bool inLine = false;   // characters of the current line have been seen
    bool skipLF = false;   // the previous buffer ended with CR
    for (;;) {
        const qsizetype n = first >= 0 ? first : readFull(fd, buffer.data(), TextBuffer);
        first = -1;
        if (n <= 0)
            break;
        const char *p = buffer.data();
        const char *end = p + n;
        if (skipLF && *p == '\n')
            ++p;
        skipLF = false;
        const char *nextCR = nullptr, *nextLF = nullptr;
        int jumps = 0;
        while (p < end) {
            if (!inLine) {
                if (poll())
                    return false;
                // Skipping lines costs a search of the rest of the buffer: a buffer whose
                // candidates keep failing is read line by line instead.
                if (Skippable && jumps++ < 8) {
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
        if (n < TextBuffer)
            break;
    }
    return inLine && testText(line, len);
}
