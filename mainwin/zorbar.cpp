/*
 * Converts user toolbars to and from the fixed records of the layout file, and reads and writes
 * that file. Small helpers put and get little-endian integers and NUL-ended texts at the named
 * offsets. TBRecError is the one rule that EncodeTBRec, DecodeTBRec and WriteLayoutFile share, so
 * any record that is read can also be written back. ReadLayoutFile decodes whole records, skips
 * bad ones and duplicate names, and reports each skip.
 */
#include "mainwin/zorbar.h"

#include "platform/safewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdint>
#include <cstring>

using namespace ZorBar;

namespace {

// Least significant byte first: -1 gives FF FF FF FF, 0x01020304 gives 04 03 02 01.
void putInt(QByteArray &rec, int offset, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        rec[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t getInt(QByteArrayView rec, int offset)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(static_cast<unsigned char>(rec[offset + i])) << (8 * i);
    // The unsigned value is cast back, so a set top bit reads as negative: FF FF FF FF gives -1.
    return static_cast<std::int32_t>(u);
}

void putText(QByteArray &rec, int offset, const QByteArray &text)
{
    // Only the text's bytes are copied; its NUL comes from the zero-filled record. TBRecError has
    // already checked that the text fits its field with room for that NUL.
    std::memcpy(rec.data() + offset, text.constData(), size_t(text.size()));
}

// The text before the field's first NUL; nullopt when the field has none.
std::optional<QByteArray> getText(QByteArrayView rec, int offset, int size)
{
    // Callers pass whole records, so the field lies inside rec.
    const QByteArrayView field = rec.sliced(offset, size);
    const qsizetype end = field.indexOf('\0');
    if (end < 0)
        return std::nullopt;
    return field.first(end).toByteArray();
}

QString latin(const QByteArray &b)
{
    // 8-bit names are shown as Latin-1 in messages and compared that way for duplicates.
    return QString::fromLatin1(b);
}

} // namespace

bool IsValidToolbarName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > MaxNameLength)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit is allowed only after the first character: "Bar2" passes, "2Bar" fails, and a
        // space or hyphen fails anywhere.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString TBRecError(const TTBRec &rec)
{
    if (!IsValidToolbarName(rec.Name))
        return QStringLiteral("\"%1\" is not a valid toolbar name").arg(latin(rec.Name));
    if (rec.Controls.size() > MaxControls)
        return QStringLiteral("toolbar %1 has %2 controls; at most %3 fit")
            .arg(latin(rec.Name))
            .arg(rec.Controls.size())
            .arg(MaxControls);
    for (const TTBControl &c : rec.Controls) {
        if (c.Hint.isEmpty() || c.Hint.size() > MaxHintLength || c.Hint.contains('\0'))
            return QStringLiteral("toolbar %1 has a control whose hint does not fit: \"%2\"")
                .arg(latin(rec.Name), latin(c.Hint));
    }
    return {};
}

std::optional<QByteArray> EncodeTBRec(const TTBRec &rec)
{
    // Checked first so that no text overflows its field.
    if (!TBRecError(rec).isEmpty())
        return std::nullopt;
    QByteArray out(RecordSize, '\0');
    putText(out, NameOffset, rec.Name);
    // Stored as count minus one: 3 controls give 2, none give -1.
    putInt(out, CountOffset, std::int32_t(rec.Controls.size()) - 1);
    for (qsizetype i = 0; i < rec.Controls.size(); ++i) {
        const TTBControl &c = rec.Controls[i];
        const int slot = int(i) * 4;
        putText(out, HintsOffset + int(i) * HintSize, c.Hint);
        putInt(out, WidthsOffset + slot, c.Width);
        putInt(out, HeightsOffset + slot, c.Height);
        putInt(out, LeftsOffset + slot, c.Left);
        // Only the low 7 bits are kept: 130 is stored as 2.
        putInt(out, NumGlyphsOffset + slot, c.NumGlyphs & 0x7F);
        putInt(out, TopsOffset + slot, c.Top);
    }
    // A single byte; the three after it stay zero from the fill.
    out[VisibleOffset] = rec.Visible ? 1 : 0;
    putInt(out, CaptionOffset, rec.CaptionDefault ? 1 : 0);
    return out;
}

std::optional<TTBRec> DecodeTBRec(QByteArrayView bytes, QString *why)
{
    const auto fail = [why](const QString &reason) -> std::optional<TTBRec> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.size() != RecordSize)
        return fail(QStringLiteral("a record of %1 bytes instead of %2").arg(bytes.size()).arg(RecordSize));
    const std::optional<QByteArray> name = getText(bytes, NameOffset, NameSize);
    if (!name)
        return fail(QStringLiteral("the toolbar name has no end"));
    if (!IsValidToolbarName(*name))
        return fail(QStringLiteral("\"%1\" is not a valid toolbar name").arg(latin(*name)));
    const std::int32_t count = getInt(bytes, CountOffset);
    // Valid counts are -1..110, that is 0..111 controls. The count is widened before adding 1, so
    // INT_MAX does not overflow in the message.
    if (count < -1 || count >= MaxControls)
        return fail(QStringLiteral("toolbar %1 claims %2 controls").arg(latin(*name)).arg(qint64(count) + 1));

    TTBRec rec;
    rec.Name = *name;
    // Only count + 1 slots are read: a count of -1 reads none.
    for (int i = 0; i <= count; ++i) {
        const std::optional<QByteArray> hint = getText(bytes, HintsOffset + i * HintSize, HintSize);
        if (!hint)
            return fail(QStringLiteral("toolbar %1: the hint of control %2 has no end").arg(latin(*name)).arg(i + 1));
        TTBControl c;
        c.Hint = *hint;
        c.Width = getInt(bytes, WidthsOffset + i * 4);
        c.Height = getInt(bytes, HeightsOffset + i * 4);
        c.Left = getInt(bytes, LeftsOffset + i * 4);
        // Masked as the encoder does, so decoding an encoded record gives an equal one.
        c.NumGlyphs = getInt(bytes, NumGlyphsOffset + i * 4) & 0x7F;
        c.Top = getInt(bytes, TopsOffset + i * 4);
        rec.Controls << c;
    }
    rec.Visible = bytes[VisibleOffset] != 0;
    rec.CaptionDefault = getInt(bytes, CaptionOffset) != 0;
    // A record that could not be stored again (an empty hint, say) is not taken either, so that
    // the toolbars read can always be written back.
    if (const QString error = TBRecError(rec); !error.isEmpty())
        return fail(error);
    return rec;
}

TLayoutFileRead ReadLayoutFile(const QString &fileName)
{
    TLayoutFileRead result;
    QFile file(fileName);
    // A missing file is created empty and gives no records.
    if (!QFileInfo::exists(fileName)) {
        // NewOnly: a file made in between by another instance is not truncated.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // If another instance created the file in between, the failed open is no error; the
            // result is empty with Created false.
            if (!QFileInfo::exists(fileName))
                result.Error = file.errorString();
            return result;
        }
        result.Created = true;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = file.errorString();
        return result;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.Error = file.errorString();
        return result;
    }
    // The fixed toolbar holds the name "Default" already.
    QSet<QString> names{QStringLiteral("default")};
    // Only whole records are decoded: 16,500 bytes give 2 records and 500 bytes reported at the
    // end.
    const qsizetype whole = all.size() / RecordSize;
    for (qsizetype i = 0; i < whole; ++i) {
        QString why;
        std::optional<TTBRec> rec = DecodeTBRec(QByteArrayView(all).sliced(i * RecordSize, RecordSize), &why);
        // The first record with a name is kept; each later one with the same name is skipped.
        if (rec && names.contains(latin(rec->Name).toLower())) {
            why = QStringLiteral("a second toolbar named %1").arg(latin(rec->Name));
            rec.reset();
        }
        if (!rec) {
            // Records are numbered from 1 in the report.
            result.Skipped << QStringLiteral("record %1: %2").arg(i + 1).arg(why);
            continue;
        }
        names.insert(latin(rec->Name).toLower());
        result.Records << *rec;
    }
    if (all.size() % RecordSize != 0)
        result.Skipped << QStringLiteral("%1 bytes at the end are not a whole record").arg(all.size() % RecordSize);
    return result;
}

QString WriteLayoutFile(const QString &fileName, const QList<TTBRec> &records)
{
    QByteArray all;
    all.reserve(records.size() * RecordSize);
    for (const TTBRec &rec : records) {
        const std::optional<QByteArray> bytes = EncodeTBRec(rec);
        // One record that cannot be stored ends the write before the file is touched.
        if (!bytes)
            return TBRecError(rec);
        all += *bytes;
    }
    QString error;
    // The file is written only once every record has been encoded.
    if (!WriteFileSafely(fileName, all, &error))
        return error;
    return {};
}
