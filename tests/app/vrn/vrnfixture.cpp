/*
 * Writes the mail reader's three folder files from a TFixtureSet, byte by byte at the format's
 * offsets. The folder file starts with a header record holding the header name and last id, then
 * one record per folder. The index holds one record per message: its folder id and the number of
 * its first block. The message file holds, per message, a header block of space-padded fixed-width
 * fields followed by the body blocks. Integers are written low byte first, over bytes that already
 * exist.
 */
#include "vrnfixture.h"

#include "tools/vrnfolders.h"

#include <QDir>
#include <QFile>

namespace {

// Stores v low byte first; b must already be at least at + 4 bytes long, since bytes are
// overwritten, not appended.
void put32(QByteArray &b, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
}

void field(QByteArray &b, Vrn::Field f, const QByteArray &v)
{
    // Cuts the value to the field's width and pads it with spaces, so replace keeps the block's
    // size: "Bob" in a width of 5 becomes "Bob  ".
    QByteArray x = v.left(f.Width);
    x.append(f.Width - x.size(), ' ');
    b.replace(f.At, f.Width, x);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

QByteArray FixtureHeaderBlock(const TFixtureMessage &m, int blockCount)
{
    QByteArray h(Vrn::BlockSize, ' ');
    h[0] = m.Status;
    field(h, Vrn::Number, m.Number);
    field(h, Vrn::Date, m.Date);
    field(h, Vrn::Time, m.Time);
    field(h, Vrn::To, m.To);
    field(h, Vrn::From, m.From);
    field(h, Vrn::Subject, m.Subject);
    field(h, Vrn::Host, m.Host);
    // An empty BlocksField writes the real count; a test sets it to write a wrong or odd count.
    field(h, Vrn::Blocks, m.BlocksField.isEmpty() ? QByteArray::number(blockCount) : m.BlocksField);
    h[Vrn::Flag.At] = m.Flag;
    // The conference number is two bytes, low byte first: 7 is written as 07 00.
    h[Vrn::Conference.At] = char(m.Conference & 0xFF);
    h[Vrn::Conference.At + 1] = char(m.Conference >> 8);
    return h;
}

void WriteFixture(const QString &folder, const TFixtureSet &set)
{
    QDir().mkpath(folder);
    QByteArray dat(Vrn::FolderRecordSize, '\0');
    dat.replace(0, set.HeaderName.size(), set.HeaderName);
    dat[Vrn::FolderActiveAt] = char(0x5A); // whatever the reader keeps there
    put32(dat, Vrn::FolderIdAt, set.LastId);
    for (const TFixtureFolder &f : set.Folders) {
        QByteArray r(Vrn::FolderRecordSize, '\0');
        r.replace(0, f.Name.size(), f.Name);
        put32(r, Vrn::FolderIdAt, f.Id);
        r[Vrn::FolderActiveAt] = f.Active ? 1 : 0;
        dat += r;
    }
    QByteArray ndx, msg;
    for (const TFixtureMessage &m : set.Messages) {
        const QByteArray body = Vrn::TextToBody(m.Text);
        QByteArray entry(Vrn::IndexRecordSize, '\0');
        put32(entry, 0, m.FolderId);
        // The first block number is the count of whole blocks written before it: 0 for the first
        // message, then 3 if that message took three blocks.
        put32(entry, 4, qint32(msg.size() / Vrn::BlockSize));
        ndx += entry;
        // One header block plus the body's blocks, e.g. a two-block body gives 3.
        msg += FixtureHeaderBlock(m, int(body.size() / Vrn::BlockSize + 1)) + body;
    }
    write(folder + "/Folders.Dat", dat);
    write(folder + "/Folders.Ndx", ndx);
    write(folder + "/Folders.Msg", msg);
}
