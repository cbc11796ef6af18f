#pragma once
// The conversion of the older versions' file-history tables into file-history files: every table
// whose name ends in "filehistory.db" below a start folder becomes a text file of the same name,
// lower-cased, with the extension "ft" beside it (one line per record, the history file's 15 TAB-separated
// fields, CR LF; merged into the file when the editor already keeps one there), after which the
// table and its companion files are deleted.
//
// Widget-free; the window only shows the status texts. Runs on the calling thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TPxTable;

namespace DbConvert {

// The table name pattern, compared without regard to case.
inline constexpr char TableSuffix[] = "filehistory.db";
// The extensions of a table's files, removed after its conversion.
inline constexpr const char *CompanionExtensions[] = {".db", ".fxp", ".px", ".x08", ".y08"};

// The tables below `folder`: those of a folder before those of its subfolders, each folder's
// entries by name. Hidden files and folders (names beginning with ".") and links to folders are
// left out. `keepRunning` is asked before each table is added; false ends the search.
QStringList FindFilesRecursive(const QString &folder, const std::function<bool()> &keepRunning = {});

// One record as its history line (without line end), or nullopt when a field would break the
// line (a TAB, CR or LF in a text); such a record is left out, as the editor's writer does.
std::optional<QByteArray> HistoryLineOf(const TPxTable &table);

// The output file of a table: its folder, its name without extension lower-cased (the name the
// editor reads), ".ft".
QString OutputFileOf(const QString &tablePath);

// The lines of a history file that the editor already keeps (it writes one from its first start)
// with a table's converted lines merged in, each line without its line end:
// - the converted lines come first (they are older), then the editor's in their order;
// - a converted line for a file the editor has a line of (names compared without case, as the
//   converted ones are lower-cased) is left out: the editor's line wins;
// - when more than `limit` lines result, the lines closed longest ago drop (by their TimeDate
//   field, "(unknown)" before every date, the earlier line first on a tie), so the file keeps
//   the editor's limit. The order of the lines that stay is kept.
// `superseded` receives the number of converted lines left out or dropped.
QList<QByteArray> MergeHistory(const QList<QByteArray> &converted, const QList<QByteArray> &editorLines, int limit,
                               int *superseded = nullptr);

enum class TTableResult {
    Converted,   // written; the table's files are deleted
    Missing,     // the table was gone by the time it came up
    NotOpened,   // could not be opened as a table: left as it is
    Failed,      // reading the table or writing the output failed: the table is kept
};

struct TTableOutcome {
    TTableResult Result = TTableResult::Converted;
    int Lines = 0;        // converted lines written
    int LeftOut = 0;      // records that could not be written as a line
    int Superseded = 0;   // converted lines that gave way to the editor's own (MergeHistory)
    QString Error;        // for Failed
};

// Converts one table. An existing output file (the editor's history) is merged with the table's
// lines (MergeHistory), never replaced. The output is replaced atomically, after every byte is
// written and flushed, and the table's files are deleted only after it is complete, so a failure
// leaves the old file as it was, no half-written file, and keeps the table.
TTableOutcome ConvertTable(const QString &tablePath);

// Deletes the table's companion files (matched without regard to case, deleted by the name the
// file system has); a file that is missing or cannot be deleted is passed over.
void DeleteTableFiles(const QString &tablePath);

} // namespace DbConvert

// The whole run over a start folder, as the converter's window drives it.
class TDbConverter {
public:
    // Status texts for the window's status line.
    std::function<void(const QString &)> OnStatus;
    // Asked while searching; lets the window stay responsive.
    std::function<bool()> KeepRunning;

    struct TReport {
        int Found = 0;
        int Converted = 0;
        QStringList NotConverted; // tables kept, each with its reason
        QString StopError;        // set when a failure stopped the run
    };

    // Searches startFolder and converts what it found.
    TReport Run(const QString &startFolder);
    // Converts tables found before (FindFilesRecursive), in their order.
    TReport Convert(const QStringList &tables);

    // The last status line of a run: "All db files have been converted!", or which tables were not.
    static QString FinalStatus(const TReport &report);
};
