/*
 * Turns a results list into the fixed CR LF text of a results file and reads such text back.
 * FormatResultsFile measures each column's widest cell, then writes the header lines and one
 * padded row per result. ParseResultsFile splits the lines, checks the count and the heading, then
 * splits each row on TABs and strips the padding. ResultRowWritable and ResultsNameProblem catch
 * names and folders that would not survive that round trip.
 */
#include "tools/resultsfile.h"

#include "config/settings.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Indexed by kind 0 to 3; KindWord and KindOfWord map between the index and the word.
const char *const KindWords[] = {"DOS", "MAC", "UNIX", "BINARY"};
// The Type column's width is fixed rather than measured, and is wider than every word above.
constexpr qsizetype KindWidth = 8;

QByteArray blanks(qsizetype n)
{
    // A text already at or past the width gets no blanks rather than a negative count.
    return QByteArray(std::max<qsizetype>(0, n), ' ');
}

QByteArray padRight(const QByteArray &text, qsizetype width)
{
    return text + blanks(width - text.size());
}

QByteArray padLeft(const QByteArray &text, qsizetype width)
{
    return blanks(width - text.size()) + text;
}

QByteArray centred(const QByteArray &text, qsizetype width)
{
    const qsizetype free = width - text.size();
    if (free <= 0)
        return text;
    // An odd leftover goes to the right: "ab" centred in 5 gets one blank before it and two after.
    return blanks(free / 2) + text + blanks(free - free / 2);
}

// Blanks only: a TAB inside a field is never padding.
QByteArray stripBlanks(QByteArray field)
{
    qsizetype from = 0, to = field.size();
    while (from < to && field[from] == ' ')
        ++from;
    while (to > from && field[to - 1] == ' ')
        --to;
    return field.mid(from, to - from);
}

QList<QByteArray> words(const QByteArray &line, const char *separators)
{
    QList<QByteArray> out;
    QByteArray word;
    for (char c : line) {
        // A zero byte is never a separator, because strchr would match the separators' own
        // terminator.
        if (c != '\0' && std::strchr(separators, c)) {
            // Runs of separators yield no empty words, so two TABs in a row count as one.
            if (!word.isEmpty())
                out << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

bool badEdge(const QString &text)
{
    // An empty cell would vanish between two TABs and shift the columns after it.
    return text.isEmpty() || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
           || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
}

} // namespace

QString TResultRow::Path() const
{
    QString folder = QDir::toNativeSeparators(Folder);
    // One trailing separator is dropped, so folder "/" and name "a" give "/a", not "//a".
    if (folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder + QDir::separator() + Name;
}

QString KindWord(int kind)
{
    return kind >= 0 && kind < 4 ? QString::fromLatin1(KindWords[kind]) : QString();
}

int KindOfWord(const QString &word)
{
    for (int k = 0; k < 4; ++k)
        if (word == QLatin1String(KindWords[k]))
            return k;
    return -1;
}

QString ResultsFilePath(const QString &name)
{
    // Only this exact name is redirected; any other text is taken as a path.
    if (name == QLatin1String(LastResultsName))
        return QDir(ConfigDir).filePath(QStringLiteral("searchresults/") + name);
    return name;
}

bool ResultRowWritable(const TResultRow &row)
{
    return !badEdge(row.Name) && !badEdge(row.Folder);
}

QString ResultsNameProblem(const QList<TResultRow> &rows)
{
    for (const TResultRow &row : rows)
        if (!ResultRowWritable(row))
            return row.Path();
    return {};
}

QByteArray FormatResultsFile(const QList<TResultRow> &rows, const QString &description)
{
    struct Cells
    {
        QByteArray Name, Kind, Folder, Size, Created, Written;
    };
    QList<Cells> cells;
    // Widths start at zero, so with no rows each heading keeps its own width.
    qsizetype nameW = 0, folderW = 0, sizeW = 0, createdW = 0, writtenW = 0;
    for (const TResultRow &row : rows) {
        // Texts become file-system bytes before they are measured, so the widths count bytes
        // rather than characters.
        Cells c{QFile::encodeName(row.Name),
                KindWord(row.Kind).toLatin1(),
                QFile::encodeName(QDir::toNativeSeparators(row.Folder)),
                QByteArray::number(row.Size),
                row.Created.toLatin1(),
                row.Written.toLatin1()};
        nameW = std::max(nameW, c.Name.size());
        folderW = std::max(folderW, c.Folder.size());
        sizeW = std::max(sizeW, c.Size.size());
        createdW = std::max(createdW, c.Created.size());
        writtenW = std::max(writtenW, c.Written.size());
        cells << c;
    }

    QByteArray out = QByteArray::number(rows.size()) + "  files were found that matched your search criteria!\r\n";
    out += " \r\n";
    out += QFile::encodeName(description) + "\r\n";
    out += " \r\n";
    // The heading cells are padded like the rows beneath them, with Size right-aligned. The two
    // blanks before Creation Date are written again in each row.
    out += padRight("File Name", nameW) + '\t' + padRight("Type", KindWidth) + '\t' + padRight("Path", folderW) + '\t'
           + padLeft("Size", sizeW) + '\t' + "  " + centred("Creation Date", createdW) + '\t'
           + centred("Last Modified Date", writtenW) + "\r\n";
    out += " \r\n";
    for (const Cells &c : std::as_const(cells))
        out += padRight(c.Name, nameW) + '\t' + padRight(c.Kind, KindWidth) + '\t' + padRight(c.Folder, folderW) + '\t'
               + padLeft(c.Size, sizeW) + '\t' + "  " + padRight(c.Created, createdW) + '\t' + c.Written + "\r\n";
    return out;
}

TResultsFileContent ParseResultsFile(const QByteArray &bytes)
{
    TResultsFileContent content;
    // Splitting on LF and then dropping one trailing CR reads both CR LF and bare LF files.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);

    const QList<QByteArray> first = words(lines.value(0), " ");
    bool ok = false;
    content.Count = first.value(0).toInt(&ok);
    if (!ok) {
        content.Status = TResultsFileContent::BadCount;
        content.BadText = QString::fromLatin1(first.value(0));
        return content;
    }
    const QList<QByteArray> heading = words(lines.value(4), " \t");
    if (heading.value(0) != "File" || heading.value(5) != "Creation") {
        content.Status = TResultsFileContent::NotValid;
        return content;
    }
    content.Description = QFile::decodeName(lines.value(2));

    // Rows start on the seventh line. Empty lines, such as the one after the final CR LF, are
    // skipped.
    for (qsizetype i = 6; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        // A missing field reads as empty, so a row without a size fails the number check below.
        const QList<QByteArray> fields = words(lines[i], "\t");
        auto field = [&fields](int n) { return stripBlanks(fields.value(n)); };
        TResultRow row;
        row.Name = QFile::decodeName(field(0));
        // An unknown kind word gives -1 rather than stopping the read.
        row.Kind = KindOfWord(QString::fromLatin1(field(1)));
        row.Folder = QFile::decodeName(field(2));
        const QByteArray size = field(3);
        row.Size = size.toLongLong(&ok);
        if (!ok) {
            content.Status = TResultsFileContent::BadNumber;
            content.BadText = QString::fromLatin1(size);
            return content;
        }
        row.Created = QString::fromLatin1(field(4));
        row.Written = QString::fromLatin1(field(5));
        content.Rows << row;
    }
    return content;
}
