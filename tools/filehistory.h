#pragma once
// The per-configuration file-history file: one line per file that was closed in the editor, with
// how it was shown (line-end kind, tabs, wrap, indent, font, markers, caret). The document window
// reads and records lines and the file tracker lists and edits them. (The converter writes the
// same format with its own writer and the shared list dates.)
//
// A line is 15 fields joined by single TABs and ended by CR LF. Every write replaces the file
// atomically, so a crash or a full disk never leaves it half written or missing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// One marker of field 13: set ones carry a line and a column counted from 1.
// A strict decimal as the history file writes it: digits only, no sign, no blanks, within
// [min, max]; anything else gives nothing.
std::optional<qint64> ParseHistoryNumber(QByteArrayView s, qint64 min, qint64 max);

struct THistoryMarker {
    bool Set = false;
    int Line = 0;
    int Col = 0;
    bool operator==(const THistoryMarker &) const = default;
};

// One line of the file, its fields in file order.
struct TFileHistoryLine {
    static constexpr int FieldCount = 15;
    static constexpr int MarkerCount = 10;
    static constexpr int FaceNameMax = 31; // a face name longer than this is cut; its comma stays

    QString FName;                  // the file's full path, as the file system has it
    QByteArray FileType = "DOS";    // "DOS", "MAC", "UNIX" or "BINARY"
    int TType = 0;                  // 0 real tabs, 1 fixed (blanks), 2 smart
    qint64 FileSize = 0;            // size on disk when the line was written
    QByteArray Created = "(unknown)"; // list date text (components/listdates) or "(unknown)"
    QByteArray TimeDate = "(unknown)";// when the line was written, list date text
    int WrapCol = 80;               // 1..32767
    bool WrapOn = false;
    bool WrapWindow = false;
    bool IndentOn = false;
    QByteArray FontAttr;            // font text: face,colour,size,pitch,styles
    int TSize = 8;                  // 1..255
    std::array<THistoryMarker, MarkerCount> Markers{};
    int CursLine = 1;               // caret, counted from 1
    int CursCol = 1;

    bool operator==(const TFileHistoryLine &) const = default;

    // Splits a line into its fields the way every reader of the format does: a run of TABs is one
    // separator and leading TABs are skipped.
    static QList<QByteArrayView> SplitFields(QByteArrayView line);

    // The line's values when every field is present and valid; nullopt otherwise (such a line is
    // skipped, never applied). A trailing CR is ignored.
    static std::optional<TFileHistoryLine> Parse(QByteArrayView line);

    // The line's text without line end, or nullopt when a value is invalid or would break the
    // line (TAB, CR or LF in a field, an empty field). A face name longer than FaceNameMax is cut.
    std::optional<QByteArray> ToLine() const;

    // Builds a font text; pitch is 'd' default, 'v' variable or 'f' fixed.
    static QByteArray MakeFontAttr(QByteArrayView face, QByteArrayView colour, int pointSize, char pitch,
                                   bool bold, bool italic, bool underline, bool strikeOut);

    // The kind's list icon: 0 DOS, 1 MAC, 2 UNIX, 3 BINARY, -1 for anything else.
    static int KindIndex(QByteArrayView fileType);
};

class TFileHistory {
public:
    // When the file holds exactly this many lines, recording a new file first drops the one closed
    // longest ago. A longer file (from the converter) is left as it is.
    static constexpr int Limit = 100;

    explicit TFileHistory(QString fileName);

    // The history file of a configuration: the lower-cased configuration name + "filehistory.ft"
    // in the given configuration folder. Empty when the name is empty or could leave the folder.
    static QString FileNameFor(const QString &configFolder, const QString &configName);

    // Paths compare case-sensitively after being made absolute and clean (see LinesOf for the
    // lines of older versions).
    static QString PathKey(const QString &path);

    const QString &FileName() const { return fileName_; }
    bool Exists() const;

    // Every valid line in file order; bad lines are skipped and counted in `skipped`. A missing file
    // reads as empty. False when the file exists but cannot be read.
    bool Load(QList<TFileHistoryLine> &lines, int *skipped = nullptr) const;

    // The valid lines of one file, in file order (a file listed twice gives both, the later last).
    // The exact path counts first; when no line has it and the file exists, the lines that name
    // it without case count (older versions' lines arrive lower-cased), unless the line's own
    // spelling is another existing file.
    bool LinesOf(const QString &path, QList<TFileHistoryLine> &lines) const;

    // Creates the file empty when it is missing.
    bool EnsureExists();

    // Appends one line at the end. Refuses an invalid line.
    bool AddToFile(const TFileHistoryLine &line);

    // Removes every line of the file `path` (lines that do not parse but name it go too), with
    // the lines LinesOf would take for it without case.
    bool DeleteFromFile(const QString &path);

    // What closing a document does, in one rewrite: drop the file's own lines (as DeleteFromFile
    // does); when exactly Limit
    // valid lines remain, drop the file closed longest ago (by TimeDate, "(unknown)" oldest, the
    // earlier line first on a tie) with all its lines; append the new line. `dropped` receives the
    // path dropped for the limit, or stays empty.
    bool Record(const TFileHistoryLine &line, QString *dropped = nullptr);

    // Empties the file (when it exists).
    bool Clear();

    // Replaces the whole file with these lines, without a limit (the converter). Lines that cannot
    // be written are left out and counted in `refused`.
    bool WriteAll(const QList<TFileHistoryLine> &lines, int *refused = nullptr);

    // After a failure: the path that could not be opened or replaced (for "Unable to open ..."),
    // and why (the system's words, or the writer's message).
    const QString &ErrorPath() const { return errorPath_; }
    const QString &ErrorCause() const { return errorCause_; }

private:
    bool readRaw(QList<QByteArray> &rawLines) const;
    bool writeRaw(const QList<QByteArray> &rawLines);
    bool fail(const QString &path, const QString &cause) const;

    QString fileName_;
    mutable QString errorPath_;
    mutable QString errorCause_;
};
