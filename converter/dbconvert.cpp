/*
 * Turns each found table into a plain-text history file with the .ft extension beside it, then
 * deletes the table's files. FindFilesRecursive collects table paths depth first. ConvertTable
 * reads each record through TPxTable and makes it one TAB-separated line through HistoryLineOf. It
 * merges any history already at the target through MergeHistory, writes the result with
 * WriteFileSafely, and deletes the table only after that write. TDbConverter::Convert runs
 * ConvertTable over the list, tallies outcomes and stops at the first failure.
 */
#include "converter/dbconvert.h"

#include "converter/pxtable.h"
#include "engine/ansi.h"
#include "platform/safewrite.h"
#include "components/listdates.h"
#include "tools/filehistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DbConvert {

namespace {

bool isTableName(const QString &name)
{
    // The name is lower-cased before the suffix test; names starting with a dot are skipped.
    return name.toLower().endsWith(QLatin1String(TableSuffix)) && !name.startsWith(QLatin1Char('.'));
}

void findIn(const QString &folder, const std::function<bool()> &keepRunning, QStringList &out, bool &stop)
{
    const QDir dir(folder);
    // A folder's files come before its subfolders, each in name order, so the same tree always
    // gives the same list order.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : files) {
        if (stop)
            return;
        if (!isTableName(f.fileName()))
            continue;
        // keepRunning is asked once per table found, not once per entry. A false answer sets stop,
        // which ends every level of the recursion.
        if (keepRunning && !keepRunning()) {
            stop = true;
            return;
        }
        out << f.absoluteFilePath();
    }
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &d : dirs) {
        if (stop)
            return;
        // Hidden folders and links (which could lead back up the tree) are not searched.
        if (d.fileName().startsWith(QLatin1Char('.')) || d.isSymLink())
            continue;
        findIn(d.absoluteFilePath(), keepRunning, out, stop);
    }
}

QByteArray dateField(const QDateTime &t)
{
    // An invalid time is written as ListDates::Unknown instead of a formatted date.
    return t.isValid() ? ListDates::FormatListDate(t) : QByteArray(ListDates::Unknown);
}

QByteArray flag(bool on) { return on ? "T" : "F"; }

bool breaksLine(const QByteArray &field)
{
    // A TAB or line end inside a field would shift the fields or split the line.
    return field.contains('\t') || field.contains('\r') || field.contains('\n');
}

// Field `index` (from 0) of a history line as every reader splits it: a run of TABs is one
// separator and leading TABs are skipped. Empty when the line has fewer fields.
QByteArrayView fieldOf(QByteArrayView line, int index)
{
    qsizetype i = 0;
    for (int n = 0;; ++n) {
        // For "\ta\t\tb", index 0 gives "a", index 1 gives "b" and index 2 gives an empty view.
        while (i < line.size() && line[i] == '\t')
            ++i;
        if (i >= line.size())
            return {};
        qsizetype end = line.indexOf('\t', i);
        if (end < 0)
            end = line.size();
        if (n == index)
            return line.sliced(i, end - i);
        i = end;
    }
}

// Positions in the line HistoryLineOf builds: the name is first and TimeDate is sixth.
constexpr int NameField = 0;
constexpr int TimeDateField = 5;

// The history file's lines without line ends; blank lines carry nothing and are not kept.
QList<QByteArray> splitLines(const QByteArray &all)
{
    QList<QByteArray> lines;
    for (QByteArray line : all.split('\n')) {
        // Dropping a trailing CR after splitting at LF accepts both LF and CRLF files.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

QStringList FindFilesRecursive(const QString &folder, const std::function<bool()> &keepRunning)
{
    QStringList out;
    bool stop = false;
    findIn(folder, keepRunning, out, stop);
    return out;
}

std::optional<QByteArray> HistoryLineOf(const TPxTable &t)
{
    const QByteArray name = t.AsText("FName");
    // The field order here is the history line format that NameField and TimeDateField index into.
    const QList<QByteArray> fields = {
        QByteArray::fromStdString(AnsiLowerCase(name.toStdString())),
        t.AsText("FileType"),
        QByteArray::number(t.AsInteger("TType")),
        QByteArray::number(t.AsInteger("FileSize")),
        dateField(t.AsDateTime("Created")),
        dateField(t.AsDateTime("TimeDate")),
        QByteArray::number(t.AsInteger("WrapCol")),
        flag(t.AsBoolean("WrapOn")),
        flag(t.AsBoolean("WrapWindow")),
        flag(t.AsBoolean("IndentOn")),
        t.AsText("FontAttr"),
        QByteArray::number(t.AsInteger("TSize")),
        t.AsText("Markers"),
        QByteArray::number(t.AsInteger("CursLine")),
        QByteArray::number(t.AsInteger("CursCol")),
    };
    for (const QByteArray &f : fields)
        if (breaksLine(f))
            return std::nullopt;
    return fields.join('\t');
}

QList<QByteArray> MergeHistory(const QList<QByteArray> &converted, const QList<QByteArray> &editorLines, int limit,
                               int *superseded)
{
    QList<QString> editorNames;
    for (const QByteArray &line : editorLines)
        editorNames << QFile::decodeName(fieldOf(line, NameField).toByteArray());
    const auto editorHas = [&](QByteArrayView line) {
        const QString name = QFile::decodeName(fieldOf(line, NameField).toByteArray());
        for (const QString &own : editorNames)
            if (!own.isEmpty() && own.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    QList<QByteArray> merged;
    int gone = 0;
    for (const QByteArray &line : converted) {
        // A converted line for a file the editor already lists is dropped and counted, so the
        // editor's own line wins.
        if (editorHas(line))
            ++gone;
        else
            merged << line;
    }
    // Converted lines come before the editor's, so on equal dates the stable sort drops converted
    // lines first.
    const qsizetype editorStart = merged.size();
    merged << editorLines;

    // A negative limit means no cap.
    if (limit >= 0 && merged.size() > limit) {
        // Closed longest ago first; a stable sort keeps the earlier line first on a tie.
        QList<qsizetype> order(merged.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return ListDates::CompareListTexts(fieldOf(merged[a], TimeDateField), fieldOf(merged[b], TimeDateField))
                   < 0;
        });
        QList<bool> drop(merged.size(), false);
        for (qsizetype i = 0; i < merged.size() - limit; ++i)
            drop[order[i]] = true;
        QList<QByteArray> kept;
        for (qsizetype i = 0; i < merged.size(); ++i) {
            if (!drop[i])
                kept << merged[i];
            else if (i < editorStart)
                ++gone;
        }
        merged = kept;
    }
    if (superseded)
        *superseded = gone;
    return merged;
}

QString OutputFileOf(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    // The editor reads its history under the lower-cased name (tools/filehistory.cpp).
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName().toLower() + QStringLiteral(".ft");
}

TTableOutcome ConvertTable(const QString &tablePath)
{
    TTableOutcome outcome;
    if (!QFileInfo::exists(tablePath)) {
        // Convert skips a Missing table without listing it.
        outcome.Result = TTableResult::Missing;
        return outcome;
    }
    TPxTable table;
    if (!table.Open(tablePath)) {
        outcome.Result = TTableResult::NotOpened;
        outcome.Error = table.ErrorText();
        return outcome;
    }

    // A failed outcome reports no written or superseded lines, whatever was counted before the
    // failure.
    const auto fail = [&outcome](const QString &error) {
        outcome.Result = TTableResult::Failed;
        outcome.Error = error;
        outcome.Lines = 0;
        outcome.Superseded = 0;
        return outcome;
    };

    QList<QByteArray> converted;
    const int count = table.RecordCount();
    for (int i = 0; i < count; ++i) {
        if (!table.ReadRecord(i))
            return fail(table.ErrorText());
        const std::optional<QByteArray> line = HistoryLineOf(table);
        if (!line) {
            ++outcome.LeftOut;
            continue;
        }
        converted << *line;
    }
    // The table is closed before its output is written and its files are deleted.
    table.Close();

    // The editor may already keep its history here: its lines are merged in, never lost.
    const QString output = OutputFileOf(tablePath);
    QList<QByteArray> lines = converted;
    if (QFileInfo::exists(output)) {
        QFile existing(output);
        if (!existing.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Unable to read %1: %2")
                            .arg(QDir::toNativeSeparators(output), existing.errorString()));
        const QByteArray all = existing.readAll();
        if (existing.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Unable to read %1: %2")
                            .arg(QDir::toNativeSeparators(output), existing.errorString()));
        // Without an existing file the converted lines are written as they are, and no limit is
        // applied.
        lines = MergeHistory(converted, splitLines(all), TFileHistory::Limit, &outcome.Superseded);
    }

    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    QString error;
    if (!WriteFileSafely(output, bytes, &error))
        return fail(error);
    outcome.Lines = int(converted.size()) - outcome.Superseded;
    // Deletion happens only after a successful write; every failure path returns earlier and keeps
    // the table.
    DeleteTableFiles(tablePath);
    return outcome;
}

void DeleteTableFiles(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QString base = info.completeBaseName().toLower();
    QStringList wanted;
    for (const char *ext : CompanionExtensions)
        wanted << base + QLatin1String(ext);
    const QDir dir(info.absolutePath());
    // Hidden entries are listed too. Each name is lower-cased to compare with the lower-cased base
    // plus each companion extension.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries)
        if (wanted.contains(e.fileName().toLower()))
            QFile::remove(e.absoluteFilePath());
}

} // namespace DbConvert

TDbConverter::TReport TDbConverter::Run(const QString &startFolder)
{
    // Finds the tables under startFolder and converts them in one call, with the same callbacks.
    return Convert(DbConvert::FindFilesRecursive(startFolder, KeepRunning));
}

TDbConverter::TReport TDbConverter::Convert(const QStringList &tables)
{
    TReport report;
    report.Found = int(tables.size());
    for (const QString &path : tables) {
        if (OnStatus)
            OnStatus(QStringLiteral("Converting file ")
                     + QDir::toNativeSeparators(DbConvert::OutputFileOf(path)));
        const DbConvert::TTableOutcome o = DbConvert::ConvertTable(path);
        switch (o.Result) {
        case DbConvert::TTableResult::Converted:
            ++report.Converted;
            break;
        case DbConvert::TTableResult::Missing:
            // A table that no longer exists is neither counted nor listed.
            break;
        case DbConvert::TTableResult::NotOpened:
            // A table that cannot be opened is listed, and the run goes on with the next one.
            report.NotConverted << QDir::toNativeSeparators(path);
            break;
        case DbConvert::TTableResult::Failed:
            report.NotConverted << QDir::toNativeSeparators(path);
            // A failure stops the run; tables after it stay unprocessed and are not listed.
            report.StopError = o.Error;
            return report;
        }
    }
    return report;
}

QString TDbConverter::FinalStatus(const TReport &report)
{
    if (report.NotConverted.isEmpty())
        return QStringLiteral("All db files have been converted!");
    // For example, two kept tables give "Not converted: <first>, <second>".
    return QStringLiteral("Not converted: %1").arg(report.NotConverted.join(QStringLiteral(", ")));
}
