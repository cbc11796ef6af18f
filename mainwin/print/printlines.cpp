/*
 * Builds the print snapshots. Each source line is copied once into one byte buffer, with its tabs
 * expanded and cut at PrintLineLimit, and an offset table marks where each line starts.
 * SnapshotLines takes every line, and SnapshotSelection trims the first and last lines of a
 * selection. The editor overloads hold the paragraph list's lock while a TParaListLines source is
 * read.
 */
#include "mainwin/print/printlines.h"

#include "engine/editor.h"
#include "engine/paralist.h"
#include "engine/textwriter.h"

#include <algorithm>

void TPrintLines::Append(QByteArrayView line)
{
    Text.append(line);
    // Before the push, Count() is the new line's index. Appending "ab" and then "" gives Starts
    // 0,2,2, Count 2 and FLastNonEmpty 0.
    if (!line.isEmpty())
        FLastNonEmpty = Count();
    Starts.push_back(Text.size());
}

void TPrintLines::Reserve(qint64 lines, qint64 bytes)
{
    // One offset more than there are lines, for the leading zero.
    Starts.reserve(size_t(lines) + 1);
    Text.reserve(bytes);
}

void AppendExpanded(QByteArray &out, QByteArrayView raw, int tabSize, int limit)
{
    // A tabSize below 1 is treated as 1, so the stop arithmetic never divides by zero.
    const int tab = std::max(1, tabSize);
    // Fast path: a line without tabs is only cut to limit.
    if (!raw.contains('\t')) {
        out.append(raw.first(std::min<qsizetype>(raw.size(), limit)));
        return;
    }
    int n = 0;
    for (char c : raw) {
        if (n >= limit)
            break;
        if (c == '\t') {
            // A tab jumps to the next multiple of tab, clamped to limit. With tab 8 and n 3 it
            // adds 5 blanks and reaches column 8.
            const int stop = std::min((n / tab + 1) * tab, limit);
            out.append(stop - n, ' ');
            n = stop;
        } else {
            out.append(c);
            ++n;
        }
    }
}

int ExpandedWidth(QByteArrayView raw, int count, int tabSize)
{
    const int tab = std::max(1, tabSize);
    int n = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(count, raw.size()); ++i)
        n = raw[i] == '\t' ? (n / tab + 1) * tab : n + 1;
    return n;
}

TPrintLines SnapshotLines(TLineSource &source, int tabSize)
{
    TPrintLines lines;
    const qint64 count = source.LineCount();
    QByteArray line;
    qint64 bytes = 0;
    // The first 64 lines estimate the byte size, with one extra byte per line.
    for (qint64 i = 0; i < std::min<qint64>(count, 64); ++i)
        bytes += source.Line(i).size() + 1;
    // Longer sources scale the estimate by count/64 in integer division. For example, 128 lines
    // with 3000 sampled bytes reserve 6000, while 100 lines reserve only the sample.
    lines.Reserve(count, count > 64 ? bytes * (count / 64) : bytes);
    for (qint64 i = 0; i < count; ++i) {
        line.clear();
        AppendExpanded(line, source.Line(i), tabSize);
        lines.Append(line);
    }
    return lines;
}

TPrintLines SnapshotSelection(TLineSource &source, int tabSize, int firstLine, int startCol, int lastLine,
                              int endCol)
{
    TPrintLines lines;
    // Line numbers outside the source are cut off; a range that ends before it starts gives no
    // lines.
    firstLine = std::max(firstLine, 1);
    lastLine = int(std::min<qint64>(lastLine, source.LineCount()));
    QByteArray line;
    for (int n = firstLine; n <= lastLine; ++n) {
        const QByteArrayView raw = source.Line(n - 1);
        line.clear();
        if (n == lastLine) {
            // endCol is 1-based and exclusive: endCol 5 keeps the first 4 characters. Values out
            // of range clamp to nothing or to the whole line.
            const int end = std::clamp(endCol - 1, 0, int(raw.size()));
            AppendExpanded(line, raw.first(end), tabSize);
        } else {
            AppendExpanded(line, raw, tabSize);
        }
        if (n == firstLine) {
            // The blanks cover the expanded width of the unselected prefix. With tab 8 and
            // startCol 2 on "\tx", 8 columns are blanked. The count is capped at the line's length
            // after the cut.
            const int blanks = std::min<int>(ExpandedWidth(raw, startCol - 1, tabSize), line.size());
            std::fill_n(line.begin(), blanks, ' ');
        }
        lines.Append(line);
    }
    return lines;
}

TPrintLines SnapshotDocument(const TCustomEditor &editor)
{
    TParaList &list = editor.Paragraphs();
    // The lock is held until return, so it covers every read of the source.
    const auto lock = list.Locked();
    TParaListLines source(list, TParaListLines::DisplayLines);
    return SnapshotLines(source, editor.TabSize());
}

TPrintLines SnapshotSelection(const TCustomEditor &editor)
{
    TParaList &list = editor.Paragraphs();
    const auto lock = list.Locked();
    int s1 = 0, c1 = 0, s2 = 0, c2 = 0;
    // Without a selection the snapshot is empty, with Count 0.
    if (!editor.GetSelection(s1, c1, s2, c2))
        return {};
    TParaListLines source(list, TParaListLines::DisplayLines);
    return SnapshotSelection(source, editor.TabSize(), s1, c1, s2, c2);
}
