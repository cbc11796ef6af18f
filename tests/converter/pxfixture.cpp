/*
 * Builds a table file in the older table format through the table library's own writer. A fixed
 * list of fifteen columns becomes the library's field list, the file is created from it, and each
 * record is packed field by field into one zeroed buffer before being put. The lambdas advance
 * through the buffer by the same widths the column list gives, so both must change together. Every
 * failure path deletes the document and returns false.
 */
#include "pxfixture.h"

#include <QFile>

#include <cstring>
#include <vector>

extern "C" {
#include <paradox.h>
}

namespace {

// One table column: its name, the library's type code and its width in bytes within a record.
struct Column {
    const char *name;
    int type;
    int length;
};

// The order here is the order of the fields in each record, and it must match the sequence of put
// calls below.
constexpr Column columns[] = {
    {"FName", pxfAlpha, 120},   {"FileType", pxfAlpha, 10},  {"TType", pxfShort, 2},
    {"FileSize", pxfLong, 4},   {"Created", pxfTimestamp, 8}, {"TimeDate", pxfTimestamp, 8},
    {"WrapCol", pxfShort, 2},   {"WrapOn", pxfLogical, 1},   {"WrapWindow", pxfLogical, 1},
    {"IndentOn", pxfLogical, 1}, {"FontAttr", pxfAlpha, 60}, {"TSize", pxfShort, 2},
    {"Markers", pxfAlpha, 120}, {"CursLine", pxfLong, 4},    {"CursCol", pxfLong, 4},
};
constexpr int columnCount = int(std::size(columns));

// Converts to the library's stored number: whole days after Julian day 1721425, times 86400000,
// plus milliseconds since midnight. For example, 14:05:09 adds 50709000; an invalid time gives 0.
double timestamp(const QDateTime &t)
{
    if (!t.isValid())
        return 0;
    const qint64 days = t.date().toJulianDay() - 1721425;
    return double(days) * 86400000.0 + double(t.time().msecsSinceStartOfDay());
}

} // namespace

bool WriteOldHistoryTable(const QString &fileName, const QList<TOldHistoryRecord> &records)
{
    PX_boot();
    pxdoc_t *doc = PX_new();
    if (!doc)
        return false;
    // The library takes over the column list and frees it with the document.
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, columnCount * sizeof(pxfield_t), "columns"));
    // Each name is duplicated with the document's allocator so that it goes with the list when the
    // document frees it; the decimal count is 0 for every column.
    for (int i = 0; i < columnCount; ++i) {
        fields[i].px_fname = PX_strdup(doc, columns[i].name);
        fields[i].px_ftype = char(columns[i].type);
        fields[i].px_flen = columns[i].length;
        fields[i].px_fdc = 0;
    }
    // Creation failed, so there is nothing to close; only the document is deleted.
    if (PX_create_file(doc, fields, columnCount, QFile::encodeName(fileName).constData(),
                       pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return false;
    }
    // One buffer of the library's own record size is reused for every record.
    std::vector<char> rec(size_t(PX_get_recordsize(doc)));
    for (const TOldHistoryRecord &r : records) {
        // Cleared each time, so a skipped field (empty text, invalid time) stays all zero instead
        // of keeping the previous record's bytes.
        std::fill(rec.begin(), rec.end(), 0);
        char *p = rec.data();
        // Works on a copy so that a mutable pointer can be handed over; empty text writes nothing
        // but still moves past the field's full width.
        auto alpha = [&](const QByteArray &v, int len) {
            QByteArray copy = v;
            if (!copy.isEmpty())
                PX_put_data_alpha(doc, p, len, copy.data());
            p += len;
        };
        auto shortv = [&](int v) { PX_put_data_short(doc, p, 2, short(v)); p += 2; };
        auto longv = [&](int v) { PX_put_data_long(doc, p, 4, v); p += 4; };
        auto stamp = [&](const QDateTime &t) {
            if (t.isValid())
                PX_put_data_double(doc, p, 8, timestamp(t));
            p += 8;
        };
        auto logical = [&](bool v) { PX_put_data_byte(doc, p, 1, v ? 1 : 0); p += 1; };
        alpha(r.FName, 120);
        alpha(r.FileType, 10);
        shortv(r.TType);
        longv(r.FileSize);
        stamp(r.Created);
        stamp(r.TimeDate);
        shortv(r.WrapCol);
        logical(r.WrapOn);
        logical(r.WrapWindow);
        logical(r.IndentOn);
        alpha(r.FontAttr, 60);
        shortv(r.TSize);
        alpha(r.Markers, 120);
        longv(r.CursLine);
        longv(r.CursCol);
        // A refused record ends the write with false; the file written so far is closed and left
        // on disk.
        if (PX_put_record(doc, rec.data()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            return false;
        }
    }
    PX_close(doc);
    PX_delete(doc);
    return true;
}
