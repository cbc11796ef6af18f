/*
 * Reads one old table through pxlib after checking its header and data-block chain with plain file
 * reads first. Open validates the file and creates a library document whose error handler stores
 * its texts in error_. It then records each column's type, byte offset and length under its
 * lower-cased name. ReadRecord fills the shared record buffer with one record; the As* readers
 * find the column, decode its bytes at that offset through number() or the library's text reader,
 * and convert the value. Close frees the document and empties the column map and buffer, and Open
 * calls it first so an object can be reopened.
 */
#include "converter/pxtable.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <paradox.h>
}

namespace {

// Day 1 of these tables is 1 January of year 1; this is the Julian day number of day 0.
constexpr qint64 JulianDayOfDayZero = 1721425;
constexpr qint64 MsPerDay = 86400000;

// Runs PX_boot once per process, on the first TPxTable or LibraryUsable call, because the static's
// initializer runs only on its first pass.
void boot()
{
    static const bool booted = [] { PX_boot(); return true; }();
    (void)booted;
}

// The library reports through this handler instead of printing; the last text is kept.
void keepError(pxdoc_t *, int, const char *msg, void *data)
{
    // data is the &error_ that Open passes to PX_new3, so each reported text replaces the previous
    // one there.
    if (data && msg)
        *static_cast<QString *>(data) = QString::fromLocal8Bit(msg).trimmed();
}

// Turns a day count and the milliseconds of that day into a time. Day 0 or less, a day outside
// QDate's range, or milliseconds outside one day give an invalid QDateTime, which the readers
// treat as empty; day 1 maps to Julian day 1721426.
QDateTime fromDays(qint64 days, qint64 msOfDay)
{
    if (days <= 0)
        return {};
    const QDate date = QDate::fromJulianDay(days + JulianDayOfDayZero);
    if (!date.isValid() || msOfDay < 0 || msOfDay >= MsPerDay)
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msOfDay)));
}

// Only these two column types are read as dates by AsDateTime; the time-of-day type is not among
// them.
bool isDateColumn(int type) { return type == pxfDate || type == pxfTimestamp; }

} // namespace

TPxTable::TPxTable() { boot(); }

TPxTable::~TPxTable() { Close(); }

// Boots the library, then checks that a document can be created and freed; no file is touched.
bool TPxTable::LibraryUsable()
{
    boot();
    pxdoc_t *doc = PX_new();
    if (!doc)
        return false;
    PX_delete(doc);
    return true;
}

namespace {

// Little-endian 16-bit value at byte `at`; callers keep at + 1 within the bytes they read.
quint16 le16(const QByteArray &b, int at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// The table library follows the chain of data blocks that the file's header starts without
// checking it, so a damaged chain (a loop, a block past the end) would hang or misread it. The
// chain is walked here first; false when it cannot be followed to its end.
bool blockChainIsSound(const QString &fileName, QString &error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    const qint64 size = f.size();
    // Up to 0x60 header bytes are read, but only 0x58 are required; the bytes at 0x5C are checked
    // only when all 0x60 arrived and the header is at least that long.
    const QByteArray head = f.read(0x60);
    if (head.size() < 0x58) {
        error = QStringLiteral("The table is too short");
        return false;
    }
    const int headerSize = le16(head, 0x02);
    const int blockSize = int(uchar(head[0x05])) * 0x400;
    const int fileBlocks = le16(head, 0x0C);
    const int firstBlock = le16(head, 0x0E);
    const int recordSize = le16(head, 0x00);
    const int fieldCount = le16(head, 0x21);
    const int keyFields = le16(head, 0x23);
    // History tables were never enciphered; the table library deciphers a damaged key without end.
    const QByteArray keyBytes = head.size() >= 0x60 && headerSize >= 0x60 ? head.mid(0x5C, 4) : QByteArray();
    // The first key field holds 0, or 0xFF00FF00 where the second one (at 0x5C) is used.
    const quint32 firstKey = quint32(le16(head, 0x25)) | quint32(le16(head, 0x27)) << 16;
    const bool firstKeyClear = firstKey == 0 || firstKey == 0xFF00FF00u;
    // Either a first key other than the two allowed values or nonzero bytes at 0x5C refuses the
    // table before the library sees it.
    if (!firstKeyClear || (keyBytes.size() == 4 && keyBytes != QByteArray(4, '\0'))) {
        error = QStringLiteral("The table is enciphered");
        return false;
    }
    const qint64 records = qint64(quint32(le16(head, 0x06)) | quint32(le16(head, 0x08)) << 16);
    // Each block holds (blockSize - 6) / recordSize records after its 6-byte head. For example,
    // blockSize 2048 and recordSize 100 give 20 per block, so 10 blocks hold at most 200 records,
    // and a larger record count counts as a damaged header.
    const qint64 capacity = recordSize > 0 ? qint64(fileBlocks) * ((blockSize - 6) / recordSize) : 0;
    if (recordSize <= 0 || fieldCount <= 0 || fieldCount > 255 || keyFields > fieldCount || records > capacity) {
        error = QStringLiteral("The table's header is damaged");
        return false;
    }
    // Every block the header declares must lie whole in the file: the library reads a short
    // block without end.
    const bool blocksFit = qint64(headerSize) + qint64(fileBlocks) * blockSize <= size;
    if (headerSize < 0x58 || headerSize > size || blockSize <= 0 || !blocksFit) {
        error = QStringLiteral("The table's header is damaged");
        return false;
    }
    // seen is indexed by 1-based block number, so it has one slot more than the block count; a
    // next-block number of 0 ends the chain.
    std::vector<bool> seen(size_t(fileBlocks) + 1, false);
    int steps = 0;
    for (int block = firstBlock; block != 0; ++steps) {
        // A block number past the count, a block met twice, or more steps than blocks all stop the
        // walk, so a loop or a stray link ends in an error instead of a hang.
        if (block > fileBlocks || seen[size_t(block)] || steps > fileBlocks) {
            error = QStringLiteral("The table's data blocks are damaged");
            return false;
        }
        seen[size_t(block)] = true;
        // Blocks are numbered from 1 and follow the header directly: block 3 with headerSize 2048
        // and blockSize 2048 starts at 2048 + 2 * 2048 = 6144.
        const qint64 at = qint64(headerSize) + qint64(block - 1) * blockSize;
        if (at + blockSize > size || !f.seek(at)) {
            error = QStringLiteral("The table's data blocks are damaged");
            return false;
        }
        const QByteArray blockHead = f.read(6);
        if (blockHead.size() < 6) {
            error = QStringLiteral("The table's data blocks are damaged");
            return false;
        }
        // The first two bytes of each block's head name the next block.
        block = le16(blockHead, 0);
    }
    return true;
}

} // namespace

bool TPxTable::Open(const QString &fileName)
{
    // Closing first means a reopen starts with no old document, columns or record.
    Close();
    error_.clear();
    if (!blockChainIsSound(fileName, error_))
        return false;
    doc_ = PX_new3(keepError, nullptr, nullptr, nullptr, &error_);
    if (!doc_) {
        error_ = QStringLiteral("Out of memory");
        return false;
    }
    if (PX_open_file(doc_, QFile::encodeName(fileName).constData()) < 0) {
        // The library's own message, caught by keepError, is kept when there is one; the generic
        // text is only a fallback.
        if (error_.isEmpty())
            error_ = QStringLiteral("Unable to open %1").arg(fileName);
        Close();
        return false;
    }
    const int count = PX_get_num_fields(doc_);
    pxfield_t *list = PX_get_fields(doc_);
    int offset = 0;
    // Offsets are the running sum of column lengths in table order. A repeated name keeps its
    // first column, but its length still moves the offset on.
    for (int i = 0; list && i < count; ++i) {
        const QByteArray name = QByteArray(list[i].px_fname ? list[i].px_fname : "").toLower();
        if (!fields_.contains(name))
            fields_.insert(name, Field{list[i].px_ftype, offset, list[i].px_flen});
        offset += list[i].px_flen;
    }
    const int size = PX_get_recordsize(doc_);
    // The record must be at least as long as all columns together, or reading a column at its
    // offset would run past the buffer.
    if (size < offset || size <= 0) {
        error_ = QStringLiteral("The table's record layout is damaged");
        Close();
        return false;
    }
    // The buffer is sized once per table and reused by every ReadRecord.
    record_.assign(size_t(size), 0);
    return true;
}

void TPxTable::Close()
{
    if (doc_) {
        PX_close(doc_);
        PX_delete(doc_);
        doc_ = nullptr;
    }
    fields_.clear();
    record_.clear();
}

int TPxTable::RecordCount() const { return doc_ ? PX_get_num_records(doc_) : 0; }

bool TPxTable::HasField(const QByteArray &name) const { return fields_.contains(name.toLower()); }

bool TPxTable::ReadRecord(int index)
{
    // Reading fails without an open table or for an index outside 0 .. RecordCount() - 1.
    if (!doc_ || index < 0 || index >= RecordCount())
        return false;
    std::fill(record_.begin(), record_.end(), 0);
    if (PX_get_record(doc_, index, record_.data()) == nullptr) {
        if (error_.isEmpty())
            error_ = QStringLiteral("Unable to read record %1").arg(index + 1);
        return false;
    }
    return true;
}

const TPxTable::Field *TPxTable::field(const QByteArray &name) const
{
    // Names are lower-cased here as in Open, so lookups ignore case.
    auto it = fields_.constFind(name.toLower());
    return it == fields_.cend() ? nullptr : &it.value();
}

std::optional<double> TPxTable::number(const Field &f) const
{
    // The library's readers take a non-const pointer, hence the cast; the value's bytes start at
    // the column's offset in the current record.
    char *data = const_cast<char *>(record_.data()) + f.offset;
    // Each column type goes through the library reader for its width. Only a result above zero
    // counts as a value; anything else, and any other type, gives nullopt.
    switch (f.type) {
    case pxfShort: {
        short int v = 0;
        if (PX_get_data_short(doc_, data, f.length, &v) > 0)
            return v;
        return std::nullopt;
    }
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime: {
        long v = 0;
        if (PX_get_data_long(doc_, data, f.length, &v) > 0)
            return double(v);
        return std::nullopt;
    }
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: {
        double v = 0;
        if (PX_get_data_double(doc_, data, f.length, &v) > 0)
            return v;
        return std::nullopt;
    }
    case pxfLogical: {
        char v = 0;
        if (PX_get_data_byte(doc_, data, f.length, &v) > 0)
            return v;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QByteArray TPxTable::AsText(const QByteArray &name) const
{
    const Field *f = field(name);
    if (!f)
        return {};
    // Text is copied out of the string the library allocates, which is then freed through the
    // document's own free function. Numeric columns become whole-number text, so 2.6 gives 3.
    if (f->type == pxfAlpha) {
        char *value = nullptr;
        char *data = const_cast<char *>(record_.data()) + f->offset;
        if (PX_get_data_alpha(doc_, data, f->length, &value) > 0 && value) {
            QByteArray text(value);
            doc_->free(doc_, value);
            return text;
        }
        return {};
    }
    if (const auto v = number(*f))
        return QByteArray::number(qint64(std::llround(*v)));
    return {};
}

qint64 TPxTable::AsInteger(const QByteArray &name) const
{
    const Field *f = field(name);
    if (!f)
        return 0;
    if (f->type == pxfAlpha)
        return AsText(name).trimmed().toLongLong();
    const auto v = number(*f);
    // Non-finite values and magnitudes above 9.0e18 give 0, which keeps the rounded value within
    // qint64's range.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 9.0e18)
        return 0;
    return qint64(std::llround(*v));
}

QDateTime TPxTable::AsDateTime(const QByteArray &name) const
{
    const Field *f = field(name);
    if (!f || !isDateColumn(f->type))
        return {};
    const auto v = number(*f);
    // Values up to 1.0e15 are accepted; 0, negatives and larger values count as empty.
    if (!v || !std::isfinite(*v) || *v <= 0 || *v > 1.0e15)
        return {};
    if (f->type == pxfDate)
        return fromDays(qint64(*v), 0);
    const qint64 ms = std::llround(*v);
    // Timestamps are milliseconds, split into whole days and the rest of the day, with the rest
    // cut to whole seconds. For example, 2 * 86400000 + 3723456 gives day 2 at 01:02:03.
    return fromDays(ms / MsPerDay, (ms % MsPerDay) / 1000 * 1000);
}

bool TPxTable::AsBoolean(const QByteArray &name) const
{
    const Field *f = field(name);
    if (!f)
        return false;
    if (f->type == pxfAlpha) {
        const QByteArray t = AsText(name).trimmed().toUpper();
        // Text counts as true only for T, TRUE, Y or 1 after trimming and upper-casing; any number
        // other than zero is true.
        return t == "T" || t == "TRUE" || t == "Y" || t == "1";
    }
    const auto v = number(*f);
    return v && *v != 0;
}
