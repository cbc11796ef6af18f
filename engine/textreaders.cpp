#include "engine/textreaders.h"

#include "engine/filekinds.h"
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "engine/regularfile.h"

#include <QFileDevice>
#include <QIODevice>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qint64 ReadChunk = 64 * 1024;
constexpr char CtrlZ = 26;

[[noreturn]] void throwReadError(QIODevice &in)
{
    throw ETextFileError(QStringLiteral("Read error: %1").arg(in.errorString()).toStdString());
}

// A file is read only when it is a regular one, whoever opened it: a device such as /dev/zero
// never ends, and a pipe holds the reader for as long as its writer likes.
void refuseSpecialFile(QIODevice &in)
{
    const auto *file = qobject_cast<const QFileDevice *>(&in);
    if (!file || file->handle() < 0)
        return;
    if (const TFileNode node = FileNodeOfHandle(file->handle()); IsSpecialNode(node))
        throw ETextFileError(NotRegularFileText(file->fileName(), node).toStdString());
}

// Builds one line at a time from the pieces of it that the reader finds, and hands it to the sink:
// drops a NUL and the rest of its line, keeps at most `maxKeep` characters (negative: no limit),
// and stores text over the paragraph limit as pieces cut at word starts, without ever holding more
// than a paragraph's worth of one line.
class LineBuilder
{
public:
    LineBuilder(TLineSink &sink, const TReadOptions &options, TLoadReport &report, qsizetype maxKeep)
        : sink_(sink), options_(options), report_(report), maxKeep_(maxKeep),
          limit_(std::max(1, options.ParaLengthLimit))
    {
    }

    bool started() const { return started_; }

    // A whole line found in one stretch of the buffer.
    void line(const char *p, qsizetype n)
    {
        if (!started_ && n <= limit_ && (maxKeep_ < 0 || n <= maxKeep_) && !std::memchr(p, 0, n)) {
            emitPiece(p, n); // the common case: no copy
            pieces_ = 0;
            return;
        }
        add(p, n);
        end();
    }

    // Bytes of the current line, without its line end.
    void add(const char *p, qsizetype n)
    {
        if (n <= 0)
            return;
        started_ = true;
        if (nul_) {
            report_.NulBytesDropped += n;
            return;
        }
        if (const void *z = std::memchr(p, 0, n)) {
            const qsizetype k = static_cast<const char *>(z) - p;
            nul_ = true;
            ++report_.LinesWithNul;
            report_.NulBytesDropped += n - k;
            n = k;
        }
        if (maxKeep_ >= 0) {
            const qsizetype room = maxKeep_ - kept_;
            if (n > room) {
                report_.CharsSkipped += n - room;
                if (!cut_) {
                    cut_ = true;
                    ++report_.LinesCut;
                }
                n = room;
            }
            kept_ += n;
        }
        pending_.append(p, static_cast<size_t>(n));
        if (static_cast<qsizetype>(pending_.size()) > limit_)
            drainFullPieces();
    }

    // The line ends here (a line end, or the end of the file after some of its bytes).
    void end()
    {
        emitPiece(pending_.data(), static_cast<qsizetype>(pending_.size()));
        if (pieces_ > 1)
            ++report_.LinesSplit;
        pending_.clear();
        started_ = nul_ = cut_ = false;
        kept_ = 0;
        pieces_ = 0;
    }

private:
    void drainFullPieces()
    {
        size_t off = 0;
        while (pending_.size() - off > static_cast<size_t>(limit_)) {
            const qsizetype piece = FirstPieceLength(pending_.data() + off,
                                                     static_cast<qsizetype>(pending_.size() - off), limit_);
            emitPiece(pending_.data() + off, piece);
            off += static_cast<size_t>(piece);
        }
        pending_.erase(0, off);
    }

    void emitPiece(const char *p, qsizetype n)
    {
        ++pieces_;
        if (sink_.AppendLine(p, n) != 0) {
            ++report_.LinesRefused;
            return;
        }
        ++report_.Paragraphs;
        if (options_.OnLine)
            options_.OnLine(report_.Paragraphs);
    }

    TLineSink &sink_;
    const TReadOptions &options_;
    TLoadReport &report_;
    const qsizetype maxKeep_;
    const qsizetype limit_;
    std::string pending_;
    qsizetype kept_ = 0;
    int pieces_ = 0;
    bool started_ = false;
    bool nul_ = false;
    bool cut_ = false;
};

bool cancelled(const TReadOptions &options, TLoadReport &report)
{
    if (options.KeepLoading && !options.KeepLoading->load(std::memory_order_acquire)) {
        report.Cancelled = true;
        return true;
    }
    return false;
}

qint64 readChunk(QIODevice &in, char *buf, qint64 size, TLoadReport &report)
{
    const qint64 got = in.read(buf, size);
    if (got < 0)
        throwReadError(in);
    report.BytesRead += got;
    return got;
}

// Bytes of the device not yet read, for the report of a Ctrl-Z that ended the text early.
qint64 countRest(QIODevice &in)
{
    if (!in.isSequential())
        return std::max<qint64>(0, in.size() - in.pos());
    qint64 rest = 0;
    char buf[4096];
    for (qint64 got; (got = in.read(buf, sizeof buf)) > 0;)
        rest += got;
    return rest;
}

// Splits a buffer into lines at `terminator`, feeding the builder; the reader loops share it.
template <typename OnEnd>
void forEachLine(const char *buf, qsizetype n, char terminator, LineBuilder &builder, OnEnd onEnd)
{
    qsizetype i = 0;
    while (i < n) {
        const void *hit = std::memchr(buf + i, terminator, static_cast<size_t>(n - i));
        if (!hit) {
            builder.add(buf + i, n - i);
            return;
        }
        const qsizetype j = static_cast<const char *>(hit) - buf;
        if (!onEnd(i, j))
            return;
        i = j + 1;
    }
}

} // namespace

int TParaListSink::AppendLine(const char *text, qsizetype length)
{
    std::unique_lock<TParaList::TMutex> guard(list_->Lock(), std::defer_lock);
    // The lock is nearly always free: a plain try first, since a timed one reads the clock.
    if (!guard.try_lock())
        while (!guard.try_lock_for(std::chrono::milliseconds(20)))
            if (keepLoading_ && !keepLoading_->load(std::memory_order_acquire))
                return ecNoMemory; // cancelled while the window held the text: nothing more is kept
    return list_->AppendPara(text, static_cast<int>(length), trim_);
}

bool TLoadReport::Altered() const
{
    return LinesCut > 0 || LinesWithNul > 0 || LinesSplit > 0 || LinesRefused > 0 || BytesAfterCtrlZ > 0;
}

QString TLoadReport::Describe() const
{
    QStringList parts;
    if (LinesCut > 0)
        parts << QStringLiteral("%1 line(s) were longer than the line limit; %2 character(s) were cut off.")
                     .arg(LinesCut).arg(CharsSkipped);
    if (LinesWithNul > 0)
        parts << QStringLiteral("%1 line(s) held a NUL byte; %2 byte(s) from the NUL to the line end were dropped.")
                     .arg(LinesWithNul).arg(NulBytesDropped);
    if (BytesAfterCtrlZ > 0)
        parts << QStringLiteral("The text ended at an end-of-file mark (Ctrl-Z); %1 byte(s) after it were not read.")
                     .arg(BytesAfterCtrlZ);
    if (LinesSplit > 0)
        parts << QStringLiteral("%1 line(s) were longer than the paragraph limit and were split into several lines.")
                     .arg(LinesSplit);
    if (LinesRefused > 0)
        parts << QStringLiteral("%1 line(s) exceeded the editor's limits and were dropped.").arg(LinesRefused);
    return parts.join(QLatin1Char('\n'));
}

void ReadDosMacText(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report)
{
    refuseSpecialFile(in);
    LineBuilder builder(sink, options, report, options.MaxLine);
    std::vector<char> buffer(ReadChunk);
    char *buf = buffer.data();
    bool afterCr = false; // the previous chunk ended with a CR: an LF first in this one is its pair
    if (cancelled(options, report))
        return;
    for (;;) {
        const qint64 n = readChunk(in, buf, ReadChunk, report);
        if (n == 0)
            break;
        qsizetype i = 0;
        if (afterCr) {
            if (buf[0] == '\n') {
                i = 1;
                ++report.CrLfEnds;
            } else {
                ++report.LoneCrEnds;
            }
        }
        afterCr = false;
        while (i < n) {
            // The next CR or Ctrl-Z, whichever comes first.
            qsizetype j = i;
            while (j < n && buf[j] != '\r' && buf[j] != CtrlZ)
                ++j;
            if (j == n) {
                builder.add(buf + i, n - i);
                break;
            }
            if (buf[j] == CtrlZ) {
                builder.add(buf + i, j - i);
                if (builder.started())
                    builder.end();
                report.EndedAtCtrlZ = true;
                report.BytesAfterCtrlZ = (n - j - 1) + countRest(in);
                return;
            }
            builder.line(buf + i, j - i);
            if (cancelled(options, report))
                return;
            if (j + 1 < n) {
                const bool pair = buf[j + 1] == '\n';
                ++(pair ? report.CrLfEnds : report.LoneCrEnds);
                i = pair ? j + 2 : j + 1;
            } else {
                afterCr = true;
                i = n;
            }
        }
    }
    if (afterCr)
        ++report.LoneCrEnds; // the file's last byte
    if (builder.started())
        builder.end();
}

void ReadUnixText(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report)
{
    refuseSpecialFile(in);
    LineBuilder builder(sink, options, report, -1);
    std::vector<char> buffer(ReadChunk);
    char *buf = buffer.data();
    for (;;) {
        if (cancelled(options, report))
            return;
        const qint64 n = readChunk(in, buf, ReadChunk, report);
        if (n == 0)
            break;
        forEachLine(buf, n, '\n', builder, [&](qsizetype i, qsizetype j) {
            builder.line(buf + i, j - i);
            return true;
        });
    }
    if (builder.started())
        builder.end();
}

void ReadBinaryRuns(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report)
{
    refuseSpecialFile(in);
    LineBuilder builder(sink, options, report, -1);
    std::vector<char> buffer(BinaryBlockSize);
    char *buf = buffer.data();
    std::string run;
    run.reserve(BinaryRunLimit);
    for (;;) {
        if (cancelled(options, report))
            return;
        const qint64 n = readChunk(in, buf, BinaryBlockSize, report);
        if (n == 0)
            break;
        run.clear();
        for (qint64 i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(buf[i]);
            if (c >= 32 && c <= 126) {
                if (static_cast<qsizetype>(run.size()) < BinaryRunLimit)
                    run.push_back(static_cast<char>(c));
            } else {
                if (static_cast<qsizetype>(run.size()) >= MinBinaryRun)
                    builder.line(run.data(), static_cast<qsizetype>(run.size()));
                run.clear();
            }
            if (i == 50 && options.OnEarlyBlock)
                options.OnEarlyBlock();
        }
        if (options.OnBlock)
            options.OnBlock(n);
    }
}
