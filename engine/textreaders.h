#pragma once
// The readers that turn the bytes of a DOS, Mac or Unix text file, or the printable runs of a
// binary file, into paragraphs. They stream through a sink, so the same code serves the
// synchronous loads and the loader thread, and each read reports what it could not keep.
#include "engine/ansi.h" // FirstPieceLength: how an overlong line is cut

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class TParaList;

// Receives the paragraphs a reader finds, in order. Returns 0 when the paragraph was taken, or an
// editor error code (the store's limits); a refused paragraph is dropped and reading goes on.
class TLineSink
{
public:
    virtual ~TLineSink() = default;
    virtual int AppendLine(const char *text, qsizetype length) = 0;
};

// Appends to a paragraph list before its last, empty paragraph, taking the list's lock for each
// paragraph only, so the user-interface thread can paint the list while a loader thread fills it.
// With a keep-loading flag the wait for the lock gives up once the flag is cleared (the paragraph
// is then dropped): the user-interface thread may stop the load while it holds the lock.
class TParaListSink : public TLineSink
{
public:
    TParaListSink(std::shared_ptr<TParaList> list, bool trim,
                  std::shared_ptr<const std::atomic<bool>> keepLoading = nullptr)
        : list_(std::move(list)), trim_(trim), keepLoading_(std::move(keepLoading))
    {
    }
    int AppendLine(const char *text, qsizetype length) override;

private:
    std::shared_ptr<TParaList> list_;
    const bool trim_;
    const std::shared_ptr<const std::atomic<bool>> keepLoading_;
};

// Everything a load could not keep of the file, and how far it got.
struct TLoadReport
{
    qint64 BytesRead = 0;
    qint64 Paragraphs = 0;      // paragraphs handed to the sink
    qint64 LinesCut = 0;        // lines longer than the line limit, their rest skipped
    qint64 CharsSkipped = 0;
    qint64 LinesWithNul = 0;    // lines whose text ended at a NUL byte
    qint64 NulBytesDropped = 0; // the NULs and the bytes after them up to the line end
    qint64 LinesSplit = 0;      // lines longer than the paragraph limit, kept as several paragraphs
    qint64 LinesRefused = 0;    // paragraphs the store refused
    // Line ends of a DOS or Mac file, by form. The reader takes both as line ends; saving writes
    // the file kind's own, so a file holding both forms is changed by an untouched save.
    qint64 CrLfEnds = 0;
    qint64 LoneCrEnds = 0;
    bool EndedAtCtrlZ = false;
    qint64 BytesAfterCtrlZ = 0; // bytes of the file after the Ctrl-Z, never read
    bool Cancelled = false;

    // The text differs from the file in more than its final line end or a final Ctrl-Z, so saving
    // it over the file would change the file.
    bool Altered() const;
    // One line per kind of loss, for the message to the user.
    QString Describe() const;
    // Lines whose end is not the form a save as DOS (CR LF) or as Mac (CR) writes.
    qint64 ForeignLineEnds(bool savedAsDos) const { return savedAsDos ? LoneCrEnds : CrLfEnds; }
};

struct TReadOptions
{
    int MaxLine = 32767;          // DOS and Mac lines: characters kept, the rest skipped
    int ParaLengthLimit = 32767;  // longer text is stored as pieces cut at a word start
    const std::atomic<bool> *KeepLoading = nullptr; // cleared to cancel
    std::function<void(qint64 paragraphs)> OnLine;  // after each paragraph handed over
    std::function<void(qint64 blockBytes)> OnBlock; // binary: after each block read
    std::function<void()> OnEarlyBlock;             // binary: once a block's 51st byte is read
};

// Each reader refuses a file device open on a pipe, a device or a socket (ETextFileError) before
// reading anything.

// DOS and Mac text: lines end at CR (an LF right after it belongs to the line end; a lone LF is
// text); a Ctrl-Z ends the file; a NUL ends the text of its line. Throws ETextFileError on a read
// failure.
void ReadDosMacText(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report);
// Unix text: lines end at LF (a CR before it is text); a NUL ends the text of its line; lines
// without an end are cut into paragraphs at the paragraph limit, never held whole.
void ReadUnixText(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report);
// Binary: runs of more than four printable characters (32..126), each at most 1024 long, become
// paragraphs; a run starts empty at every block and one still open at the end is dropped.
void ReadBinaryRuns(QIODevice &in, TLineSink &sink, const TReadOptions &options, TLoadReport &report);

constexpr qint64 BinaryBlockSize = 32764;
constexpr qsizetype BinaryRunLimit = 1024;
constexpr qsizetype MinBinaryRun = 5;
