// The lines a print or a preview lays out: a snapshot taken before printing starts, with tabs
// expanded and each line cut at 1024 characters. Printing reads only the snapshot, so the document
// may change, finish a background load or close while pages are drawn without the print noticing.
//
// Snapshots are built on the user-interface thread from a TLineSource under the paragraph list's
// lock (the same way saving reads a document); after that they are plain values that any code may
// read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class TCustomEditor;
class TLineSource;

// The longest line a print reads; the rest of a longer line is not printed.
inline constexpr int PrintLineLimit = 1024;

class TPrintLines
{
public:
    qint64 Count() const { return qint64(Starts.size()) - 1; }
    // 0-based; valid while the snapshot lives.
    QByteArrayView Line(qint64 index) const
    {
        return QByteArrayView(Text.constData() + Starts[size_t(index)], Starts[size_t(index) + 1] - Starts[size_t(index)]);
    }
    bool IsEmpty(qint64 index) const { return Starts[size_t(index)] == Starts[size_t(index) + 1]; }
    // The index of the last line that holds a character, or -1 when every line is empty.
    qint64 LastNonEmpty() const { return FLastNonEmpty; }

    void Append(QByteArrayView line);
    void Reserve(qint64 lines, qint64 bytes);

private:
    QByteArray Text;
    std::vector<qint64> Starts{0}; // Count() + 1 offsets into Text
    qint64 FLastNonEmpty = -1;
};

// Appends raw with its tabs expanded to stops every tabSize columns, cut at limit characters.
void AppendExpanded(QByteArray &out, QByteArrayView raw, int tabSize, int limit = PrintLineLimit);
// The width, once tabs are expanded, of the first count characters of raw.
int ExpandedWidth(QByteArrayView raw, int count, int tabSize);

// Every line of the source.
TPrintLines SnapshotLines(TLineSource &source, int tabSize);
// The lines firstLine..lastLine (1-based) of the source, as a selection prints them: on the first
// line the characters before startCol are blanks, so the selected part keeps its place on paper;
// the last line ends before endCol. Columns are 1-based characters of the unexpanded line.
TPrintLines SnapshotSelection(TLineSource &source, int tabSize, int firstLine, int startCol, int lastLine,
                              int endCol);

// The editor's display lines, read under its list's lock.
TPrintLines SnapshotDocument(const TCustomEditor &editor);
// The editor's selected display lines under its list's lock; no lines without a selection.
TPrintLines SnapshotSelection(const TCustomEditor &editor);
