#include "converter/dbconvert.h"

#include "converter/pxtable.h"
#include "engine/ansi.h"
#include "components/listdates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DbConvert {

namespace {

bool isTableName(const QString &name)
{
    return name.toLower().endsWith(QLatin1String(TableSuffix)) && !name.startsWith(QLatin1Char('.'));
}

void findIn(const QString &folder, const std::function<bool()> &keepRunning, QStringList &out, bool &stop)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : files) {
        if (stop)
            return;
        if (!isTableName(f.fileName()))
            continue;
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
    return t.isValid() ? ListDates::FormatListDate(t) : QByteArray(ListDates::Unknown);
}

QByteArray flag(bool on) { return on ? "T" : "F"; }

bool breaksLine(const QByteArray &field)
{
    return field.contains('\t') || field.contains('\r') || field.contains('\n');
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
        outcome.Result = TTableResult::Missing;
        return outcome;
    }
    TPxTable table;
    if (!table.Open(tablePath)) {
        outcome.Result = TTableResult::NotOpened;
        outcome.Error = table.ErrorText();
        return outcome;
    }

    const QString output = OutputFileOf(tablePath);
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        outcome.Result = TTableResult::Failed;
        outcome.Error = QStringLiteral("Unable to create %1").arg(QDir::toNativeSeparators(output));
        return outcome;
    }
    const int count = table.RecordCount();
    for (int i = 0; i < count; ++i) {
        if (!table.ReadRecord(i)) {
            out.cancelWriting();
            outcome.Result = TTableResult::Failed;
            outcome.Error = table.ErrorText();
            return outcome;
        }
        const std::optional<QByteArray> line = HistoryLineOf(table);
        if (!line) {
            ++outcome.LeftOut;
            continue;
        }
        out.write(*line);
        out.write("\r\n");
        ++outcome.Lines;
    }
    table.Close();
    if (!out.commit()) {
        outcome.Result = TTableResult::Failed;
        outcome.Error = QStringLiteral("Unable to write %1").arg(QDir::toNativeSeparators(output));
        outcome.Lines = 0;
        return outcome;
    }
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
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries)
        if (wanted.contains(e.fileName().toLower()))
            QFile::remove(e.absoluteFilePath());
}

} // namespace DbConvert

TDbConverter::TReport TDbConverter::Run(const QString &startFolder)
{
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
            break;
        case DbConvert::TTableResult::NotOpened:
            report.NotConverted << QDir::toNativeSeparators(path);
            break;
        case DbConvert::TTableResult::Failed:
            report.NotConverted << QDir::toNativeSeparators(path);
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
    return QStringLiteral("Not converted: %1").arg(report.NotConverted.join(QStringLiteral(", ")));
}
