/*
 * Reads and edits a message store made of three files in one folder. The folder file holds
 * fixed-size records, and record 0 holds the last folder id issued. The index holds entries with a
 * folder id at byte 0 and a block number at byte 4. The message file holds fixed-size blocks, and
 * each message is a header block followed by its body blocks. The record methods dereference the
 * open files, so Open must succeed first; read and write failures throw EVrnError. ReplaceText and
 * Pack write new data before anything points at it and keep the old files under other names, so
 * the roll-back in Open can restore a consistent pair after an interruption.
 */
#include "tools/vrnfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char DatName[] = "Folders.Dat";
constexpr char NdxName[] = "Folders.Ndx";
constexpr char MsgName[] = "Folders.Msg";
// The old files, kept under these names while a pack swaps the new ones in.
constexpr char OldMsgName[] = "vrnfoldr.old";
constexpr char OldNdxName[] = "VrnNdx.Old";

// The value is little-endian: bytes 01 00 00 00 starting at at give 1. The caller must keep at+3
// inside the array.
qint32 le32(const QByteArray &b, int at)
{
    return qint32(quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16
                  | quint32(uchar(b[at + 3])) << 24);
}

void putLe32(QByteArray &b, int at, qint32 v)
{
    const auto u = quint32(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((u >> (8 * i)) & 0xFF);
}

// Only ASCII a to z is raised; every other byte stays as it is.
QByteArray trimmedUpper(const QByteArray &s)
{
    QByteArray t = s.trimmed();
    for (char &c : t)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return t;
}

// A name ends at the first NUL within FolderNameMax+1 bytes. With no NUL there, it is cut to
// FolderNameMax bytes.
QByteArray nameOf(const QByteArray &record)
{
    const QByteArray field = record.left(Vrn::FolderNameMax + 1);
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field.left(Vrn::FolderNameMax) : field.left(nul);
}

[[noreturn]] void fail(const QString &what, const QFile &f)
{
    // The message names the action and the file, for example "Unable to read" followed by the
    // store's folder file path.
    throw EVrnError((what + QStringLiteral(" ") + QDir::toNativeSeparators(f.fileName())).toStdString());
}

// Durable before a rename makes the file the real one.
bool syncFile(QFile &f)
{
    // flush passes Qt's buffer to the system, and fsync pushes it to the disk; both must succeed.
    return f.flush() && ::fsync(f.handle()) == 0;
}

// Whether another program holds a lock on the file; our own handles take none.
bool lockedByOther(const QString &path)
{
    // A file that cannot be opened counts as locked, so Usable and Pack refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Only EWOULDBLOCK from a non-blocking exclusive flock means that another holder exists; any
    // other flock error counts as free. Closing the descriptor drops the probe's own lock.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

} // namespace

// ---- format helpers -----------------------------------------------------------------------

namespace Vrn {

QByteArray BodyToText(const QByteArray &body)
{
    QByteArray out;
    out.reserve(body.size() + body.size() / 16);
    for (char c : body) {
        // Each LineSeparator byte becomes CRLF, so "a", separator, "b" gives "a\r\nb".
        if (c == LineSeparator)
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QByteArray TextToBody(const QByteArray &text)
{
    QByteArray body = text;
    // Each CRLF pair becomes one separator byte, then spaces pad the body to whole blocks. A
    // length that is already a multiple, including empty text, gets no padding.
    body.replace("\r\n", QByteArray(1, LineSeparator));
    if (const qsizetype rest = body.size() % BlockSize)
        body.append(BlockSize - rest, ' ');
    return body;
}

QDate HeaderDate(const QByteArray &f)
{
    if (f.size() < 8)
        return {};
    auto two = [&](int at) -> int {
        const char a = f[at], b = f[at + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return -1;
        return (a - '0') * 10 + (b - '0');
    };
    // The field is read as MM?DD?YY, with any byte at positions 2 and 5. A non-digit in any pair
    // gives an invalid date.
    const int month = two(0), day = two(3), yy = two(6);
    if (month < 0 || day < 0 || yy < 0)
        return {};
    // "07-04-98" gives 1998-07-04 and "07-04-21" gives 2021-07-04. QDate makes an out-of-range
    // month or day invalid.
    return QDate(yy < 50 ? 2000 + yy : 1900 + yy, month, day);
}

} // namespace Vrn

void TVrnHeader::Set(Vrn::Field f, const QByteArray &value)
{
    // The value is cut or space-padded to exactly the field width, so Bytes keeps its size.
    QByteArray v = value.left(f.Width);
    v.append(f.Width - v.size(), ' ');
    Bytes.replace(f.At, f.Width, v);
}

quint16 TVrnHeader::ConferenceNumber() const
{
    // The conference number is a little-endian 16-bit value at the field's offset.
    return quint16(uchar(Bytes[Vrn::Conference.At]) | uchar(Bytes[Vrn::Conference.At + 1]) << 8);
}

std::optional<int> TVrnHeader::BlockCount() const
{
    bool ok = false;
    // The block count includes the header block, so a valid message has at least 1. A non-number
    // or a zero gives nullopt.
    const int n = Get(Vrn::Blocks).trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

// ---- the store ----------------------------------------------------------------------------

TVrnFolders::TVrnFolders(QString folder) : folder_(std::move(folder)) {}

TVrnFolders::~TVrnFolders() { Close(); }

QString TVrnFolders::path(const char *standardName) const
{
    const QDir dir(folder_);
    const QString wanted = QString::fromLatin1(standardName);
    // An existing file whose name matches in any letter case is used. With no match, the standard
    // name is returned, and exists or open then fails on it.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return dir.filePath(wanted);
}

QString TVrnFolders::DatPath() const { return path(DatName); }
QString TVrnFolders::NdxPath() const { return path(NdxName); }
QString TVrnFolders::MsgPath() const { return path(MsgName); }

bool TVrnFolders::Usable() const
{
    for (const QString &p : {DatPath(), NdxPath(), MsgPath()}) {
        const QFileInfo info(p);
        // All three files must be regular files that are readable and writable, and no other
        // program may hold a lock on the folder file.
        if (!info.isFile() || !info.isReadable() || !info.isWritable())
            return false;
    }
    return !lockedByOther(DatPath());
}

bool TVrnFolders::IsOpen() const { return dat_ != nullptr; }

bool TVrnFolders::Open()
{
    // Earlier handles are dropped first. The new handles are moved in only after all three files
    // open, so a failure leaves nothing open.
    Close();
    if (folder_.isEmpty())
        return false;
    // An interrupted pack is undone before any file is opened.
    rollBackInterruptedPack();
    auto dat = std::make_unique<QFile>(DatPath());
    auto ndx = std::make_unique<QFile>(NdxPath());
    auto msg = std::make_unique<QFile>(MsgPath());
    for (QFile *f : {dat.get(), msg.get(), ndx.get()})
        if (!f->exists() || !f->open(QIODevice::ReadWrite))
            return false;
    dat_ = std::move(dat);
    ndx_ = std::move(ndx);
    msg_ = std::move(msg);
    return true;
}

void TVrnFolders::Close()
{
    dat_.reset();
    ndx_.reset();
    msg_.reset();
}

void TVrnFolders::rollBackInterruptedPack()
{
    const QDir dir(folder_);
    const QString oldMsg = dir.filePath(QLatin1String(OldMsgName));
    const QString oldNdx = dir.filePath(QLatin1String(OldNdxName));
    const bool haveMsg = QFile::exists(oldMsg), haveNdx = QFile::exists(oldNdx);
    if (haveMsg && haveNdx) {
        // Interrupted while the new files went in: the old pair is consistent, so it comes back.
        ::rename(QFile::encodeName(oldMsg).constData(), QFile::encodeName(MsgPath()).constData());
        ::rename(QFile::encodeName(oldNdx).constData(), QFile::encodeName(NdxPath()).constData());
    } else {
        // Both new files were in place; only the clean-up was left.
        QFile::remove(oldMsg);
        QFile::remove(oldNdx);
    }
    // Packed files left half-written are discarded in both cases.
    QFile::remove(dir.filePath(QLatin1String(PackedMsgName)));
    QFile::remove(dir.filePath(QLatin1String(PackedNdxName)));
}

// Trailing bytes that make less than a whole record are not counted.
qint64 TVrnFolders::recordCount(QFile &f, int size) const { return f.size() / size; }

QByteArray TVrnFolders::readRecord(QFile &f, qint64 index, int size)
{
    if (index < 0 || !f.seek(index * size))
        fail(QStringLiteral("Unable to read"), f);
    QByteArray b = f.read(size);
    // A record that lies past the end reads short and throws.
    if (b.size() != size)
        fail(QStringLiteral("Unable to read"), f);
    return b;
}

void TVrnFolders::writeRecord(QFile &f, qint64 index, const QByteArray &bytes)
{
    // Every record of a file has the size of the one written.
    if (!f.seek(index * bytes.size()) || f.write(bytes) != bytes.size() || !f.flush())
        fail(QStringLiteral("Unable to write"), f);
}

QList<TVrnFolder> TVrnFolders::Folders()
{
    QList<TVrnFolder> out;
    if (!dat_)
        return out;
    const qint64 n = recordCount(*dat_, Vrn::FolderRecordSize);
    // Record 0 is the header, so folders start at record 1; at most 32767 folder records are read.
    for (qint64 r = 1; r < n && r <= 32767; ++r)
        out << Folder(int(r));
    return out;
}

TVrnFolder TVrnFolders::Folder(int record)
{
    const QByteArray b = readRecord(*dat_, record, Vrn::FolderRecordSize);
    TVrnFolder f;
    f.Record = record;
    f.Name = nameOf(b);
    f.Id = le32(b, Vrn::FolderIdAt);
    f.Active = b[Vrn::FolderActiveAt] != 0;
    return f;
}

qint32 TVrnFolders::LastFolderId()
{
    // An empty folder file has issued no id yet, so the result is 0.
    if (recordCount(*dat_, Vrn::FolderRecordSize) == 0)
        return 0;
    return le32(readRecord(*dat_, 0, Vrn::FolderRecordSize), Vrn::FolderIdAt);
}

TVrnHeader TVrnFolders::Header(qint32 block)
{
    TVrnHeader h;
    h.Bytes = readRecord(*msg_, block, Vrn::BlockSize);
    return h;
}

QList<TVrnMessageRow> TVrnFolders::Messages(qint32 folderId)
{
    QList<TVrnMessageRow> rows;
    if (!ndx_)
        return rows;
    if (!ndx_->seek(0))
        fail(QStringLiteral("Unable to read"), *ndx_);
    // The whole index is read at once and scanned in memory, in file order.
    const QByteArray index = ndx_->readAll();
    const qint64 blocks = recordCount(*msg_, Vrn::BlockSize);
    for (qsizetype at = 0; at + Vrn::IndexRecordSize <= index.size(); at += Vrn::IndexRecordSize) {
        if (le32(index, int(at)) != folderId)
            continue;
        const qint32 block = le32(index, int(at) + 4);
        if (block < 0 || block >= blocks)
            continue; // points at nothing: no message there
        const TVrnHeader h = Header(block);
        // Only messages flagged active are listed.
        if (h.FlagByte() != Vrn::FlagActive)
            continue;
        TVrnMessageRow row;
        row.Date = h.Get(Vrn::Date);
        // Dots and dashes in the date become '/', and the text is padded with spaces to 9
        // characters.
        row.Date.replace('-', '/').replace('.', '/');
        row.Date.append(9 - row.Date.size(), ' ');
        row.To = h.Get(Vrn::To);
        row.From = h.Get(Vrn::From);
        row.Subject = h.Get(Vrn::Subject);
        // Host is trimmed, upper-cased, and cut or padded to exactly 12 characters.
        row.Host = trimmedUpper(h.Get(Vrn::Host)).leftJustified(12, ' ', true);
        row.Block = block;
        rows << row;
    }
    return rows;
}

QByteArray TVrnFolders::MessageText(qint32 block)
{
    const TVrnHeader h = Header(block);
    const auto count = h.BlockCount();
    const qint64 blocks = recordCount(*msg_, Vrn::BlockSize);
    // The count must fit in the file from the header onward. A message at block 10 with count 3
    // uses blocks 10 to 12, so the file must hold at least 13 blocks.
    if (!count || qint64(block) + *count > blocks)
        throw EVrnError(QStringLiteral("The message at block %1 is damaged: its length is not what the "
                                       "message file holds.")
                            .arg(block)
                            .toStdString());
    // A count of 1 is a header without a body, so the text is empty.
    if (*count == 1)
        return {};
    if (!msg_->seek((qint64(block) + 1) * Vrn::BlockSize))
        fail(QStringLiteral("Unable to read"), *msg_);
    const qint64 size = qint64(*count - 1) * Vrn::BlockSize;
    const QByteArray body = msg_->read(size);
    if (body.size() != size)
        fail(QStringLiteral("Unable to read"), *msg_);
    return Vrn::BodyToText(body);
}

qint32 TVrnFolders::FolderOfMessage(qint32 block)
{
    // Returns the folder of the first index entry that points at block, or -1 when no entry does.
    const qint64 n = recordCount(*ndx_, Vrn::IndexRecordSize);
    for (qint64 i = 0; i < n; ++i) {
        const QByteArray r = readRecord(*ndx_, i, Vrn::IndexRecordSize);
        if (le32(r, 4) == block)
            return le32(r, 0);
    }
    return -1;
}

int TVrnFolders::AddFolder(const QByteArray &name)
{
    QByteArray header(Vrn::FolderRecordSize, '\0');
    // An empty folder file starts from a zeroed header, so the first id issued is 1.
    if (recordCount(*dat_, Vrn::FolderRecordSize) > 0)
        header = readRecord(*dat_, 0, Vrn::FolderRecordSize);
    const qint32 id = le32(header, Vrn::FolderIdAt) + 1;
    putLe32(header, Vrn::FolderIdAt, id);

    QByteArray record(Vrn::FolderRecordSize, '\0');
    const QByteArray cut = name.left(Vrn::FolderNameMax);
    record.replace(0, cut.size(), cut);
    putLe32(record, Vrn::FolderIdAt, id);
    record[Vrn::FolderActiveAt] = 1;

    // The header first: a folder record never carries an id the header has not issued.
    writeRecord(*dat_, 0, header);
    // The record goes at the current end. On an empty file, the header write makes record 0 and
    // the folder becomes record 1.
    const qint64 at = recordCount(*dat_, Vrn::FolderRecordSize);
    writeRecord(*dat_, at, record);
    return int(at);
}

void TVrnFolders::RenameFolder(int record, const QByteArray &name)
{
    QByteArray b = readRecord(*dat_, record, Vrn::FolderRecordSize);
    const QByteArray cut = name.left(Vrn::FolderNameMax);
    // The new name overwrites the start and a NUL ends it. Bytes after the NUL stay, but nameOf
    // stops at the NUL.
    b.replace(0, cut.size(), cut);
    b[cut.size()] = '\0';
    writeRecord(*dat_, record, b);
}

void TVrnFolders::DeleteFolder(int record)
{
    QByteArray b = readRecord(*dat_, record, Vrn::FolderRecordSize);
    // Only the active flag is cleared. The record and its id stay, and Pack later drops the
    // messages of an inactive folder.
    b[Vrn::FolderActiveAt] = 0;
    writeRecord(*dat_, record, b);
}

qint32 TVrnFolders::FindFolderByName(const QByteArray &name)
{
    // Case and blanks at either end are ignored. An empty name finds nothing, and the first active
    // folder that matches wins.
    const QByteArray wanted = trimmedUpper(name);
    if (wanted.isEmpty())
        return -1;
    for (const TVrnFolder &f : Folders())
        if (f.Active && trimmedUpper(f.Name) == wanted)
            return f.Id;
    return -1;
}

void TVrnFolders::writeHeader(qint32 block, const TVrnHeader &h) { writeRecord(*msg_, block, h.Bytes); }

void TVrnFolders::DeleteMessage(qint32 block)
{
    TVrnHeader h = Header(block);
    // Only the header flag changes and the index entry stays; Messages and Pack skip the message
    // by its flag.
    h.SetFlag(Vrn::FlagDeleted);
    writeHeader(block, h);
}

void TVrnFolders::MoveMessages(qint32 folderId, const QList<qint32> &blocks)
{
    // Every index entry that points at each block is repointed, not only the first one.
    const qint64 n = recordCount(*ndx_, Vrn::IndexRecordSize);
    for (qint32 block : blocks) {
        for (qint64 i = 0; i < n; ++i) {
            QByteArray r = readRecord(*ndx_, i, Vrn::IndexRecordSize);
            if (le32(r, 4) != block)
                continue;
            putLe32(r, 0, folderId);
            writeRecord(*ndx_, i, r);
        }
    }
}

qint32 TVrnFolders::ReplaceText(qint32 block, const QByteArray &text)
{
    const TVrnHeader old = Header(block);
    const qint64 n = recordCount(*ndx_, Vrn::IndexRecordSize);
    qint64 entry = -1;
    QByteArray entryBytes;
    // The first index entry that points at the block is the one that gets moved.
    for (qint64 i = 0; i < n && entry < 0; ++i) {
        entryBytes = readRecord(*ndx_, i, Vrn::IndexRecordSize);
        if (le32(entryBytes, 4) == block)
            entry = i;
    }
    if (entry < 0)
        throw EVrnError(QStringLiteral("The message at block %1 is not in the folder index.").arg(block).toStdString());

    const QByteArray body = Vrn::TextToBody(text);
    TVrnHeader fresh = old;
    fresh.SetFlag(Vrn::FlagActive);
    // A body of 3 blocks gives a count of 4, because the header is counted.
    fresh.Set(Vrn::Blocks, QByteArray::number(body.size() / Vrn::BlockSize + 1));

    // 1. The new message in full, at the end: nothing points at it yet.
    const qint64 p = recordCount(*msg_, Vrn::BlockSize);
    // The header and body go in one write and are synced before anything refers to them.
    if (!msg_->seek(p * Vrn::BlockSize) || msg_->write(fresh.Bytes + body) != fresh.Bytes.size() + body.size()
        || !syncFile(*msg_))
        fail(QStringLiteral("Unable to write"), *msg_);
    // When FaultPoint is set, it is called with the name of each step as that step finishes.
    if (FaultPoint)
        FaultPoint("replace: message written");
    // 2. The index moves to it.
    putLe32(entryBytes, 4, qint32(p));
    writeRecord(*ndx_, entry, entryBytes);
    syncFile(*ndx_);
    if (FaultPoint)
        FaultPoint("replace: index moved");
    // 3. Only now is the old message marked deleted.
    TVrnHeader gone = old;
    gone.SetFlag(Vrn::FlagDeleted);
    // An interruption before this leaves the old header active, but no index entry reaches it, so
    // neither Messages nor Pack sees the old message.
    writeHeader(block, gone);
    return qint32(p);
}

QString TVrnFolders::PackDamage(qint64 block, const QString &what)
{
    return QStringLiteral("The message at block %1 is damaged: %2.").arg(block).arg(what);
}

TVrnFolders::TPackResult TVrnFolders::Pack(const QByteArray &autoSaveFolder, int daysToKeep, const QDate &today)
{
    lastPackDamage_.clear();
    // The handles are reopened fresh, so any earlier interrupted pack is rolled back before
    // anything is read.
    Close();
    // A missing folder file or another program's lock gives InUse.
    if (!QFileInfo(DatPath()).isFile() || lockedByOther(DatPath()))
        return TPackResult::InUse;
    if (!Open())
        return TPackResult::InUse;

    // The id is -1 when the name is empty or matches no active folder, and then no message is
    // dropped for its age.
    const qint32 autoId = FindFolderByName(autoSaveFolder);
    QSet<qint32> active;
    for (const TVrnFolder &f : Folders())
        if (f.Active)
            active.insert(f.Id);

    const QDir dir(folder_);
    QFile packedMsg(dir.filePath(QLatin1String(PackedMsgName)));
    QFile packedNdx(dir.filePath(QLatin1String(PackedNdxName)));
    if (!packedMsg.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !packedNdx.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Close();
        packedMsg.remove();
        packedNdx.remove();
        return TPackResult::CreateFailed;
    }

    const qint64 blocks = recordCount(*msg_, Vrn::BlockSize);
    const qint64 entries = recordCount(*ndx_, Vrn::IndexRecordSize);
    qint64 written = 0;
    QString damage;
    try {
        for (qint64 i = 0; i < entries; ++i) {
            QByteArray entry = readRecord(*ndx_, i, Vrn::IndexRecordSize);
            const qint32 folderId = le32(entry, 0);
            const qint32 block = le32(entry, 4);
            // Entries of deleted or unknown folders are left out of the packed index.
            if (!active.contains(folderId))
                continue;
            // A message of an active folder that cannot be read whole stops the pack: cutting or
            // stretching it would keep other messages' bytes as its text, or lose its own.
            if (block < 0 || block >= blocks) {
                damage = PackDamage(block, QStringLiteral("it lies past the end of the message file"));
                break;
            }
            const TVrnHeader h = Header(block);
            if (h.FlagByte() != Vrn::FlagActive)
                continue;
            if (autoId != -1 && folderId == autoId && daysToKeep > 0) {
                // A date that cannot be read keeps the message.
                const QDate date = Vrn::HeaderDate(h.Get(Vrn::Date));
                // With daysToKeep at 30, a message dated 40 days before today is dropped, and one
                // dated exactly 30 days before is kept.
                if (date.isValid() && date.daysTo(today) > daysToKeep)
                    continue;
            }
            const auto stored = h.BlockCount();
            // A message at block 10 in a 13-block file may have a count of at most 3.
            if (!stored || *stored > blocks - block) {
                damage = PackDamage(block, QStringLiteral("its length is not what the message file holds"));
                break;
            }
            const qint64 count = *stored;

            // Messages sit back to back in the packed file: the first at block 0, the next at the
            // first one's count, and so on.
            putLe32(entry, 4, qint32(written));
            QByteArray body;
            if (count > 1) {
                if (!msg_->seek((qint64(block) + 1) * Vrn::BlockSize))
                    fail(QStringLiteral("Unable to read"), *msg_);
                body = msg_->read((count - 1) * Vrn::BlockSize);
                if (body.size() != (count - 1) * Vrn::BlockSize)
                    fail(QStringLiteral("Unable to read"), *msg_);
            }
            if (packedNdx.write(entry) != entry.size() || packedMsg.write(h.Bytes) != h.Bytes.size()
                || packedMsg.write(body) != body.size())
                fail(QStringLiteral("Unable to write"), packedMsg);
            written += count;
        }
        // A damaged message makes the pack discard both packed files and leaves the store as it
        // was; the reason is kept in lastPackDamage_.
        if (!damage.isEmpty()) {
            Close();
            packedMsg.remove();
            packedNdx.remove();
            lastPackDamage_ = damage;
            return TPackResult::Damaged;
        }
        if (!syncFile(packedMsg) || packedMsg.error() != QFileDevice::NoError)
            fail(QStringLiteral("Unable to write"), packedMsg);
        if (!syncFile(packedNdx) || packedNdx.error() != QFileDevice::NoError)
            fail(QStringLiteral("Unable to write"), packedNdx);
    } catch (...) {
        Close();
        packedMsg.remove();
        packedNdx.remove();
        throw;
    }
    packedMsg.close();
    packedNdx.close();
    Close();
    if (FaultPoint)
        FaultPoint("pack: new files written");

    // The old pair stays under other names until both new files are in place, so that an
    // interruption can always be rolled back to a consistent pair.
    const QString msgPath = MsgPath(), ndxPath = NdxPath();
    const QString oldMsg = dir.filePath(QLatin1String(OldMsgName));
    const QString oldNdx = dir.filePath(QLatin1String(OldNdxName));
    QFile::remove(oldMsg);
    QFile::remove(oldNdx);
    // A hard link keeps the old file under the second name without copying it; a copy is used when
    // linking fails.
    auto keepOld = [](const QString &from, const QString &to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
            || QFile::copy(from, to);
    };
    // If either old file cannot be kept, both kept names and both packed files are removed before
    // the error is thrown.
    if (!keepOld(msgPath, oldMsg) || !keepOld(ndxPath, oldNdx)) {
        QFile::remove(oldMsg);
        QFile::remove(oldNdx);
        packedMsg.remove();
        packedNdx.remove();
        throw EVrnError(QStringLiteral("Unable to keep the old folder files while packing in %1")
                            .arg(QDir::toNativeSeparators(folder_))
                            .toStdString());
    }
    if (FaultPoint)
        FaultPoint("pack: old files kept");
    // The FaultPoint call between the two renames always evaluates to false, so it never counts as
    // a failure.
    if (::rename(QFile::encodeName(packedMsg.fileName()).constData(), QFile::encodeName(msgPath).constData()) != 0
        || (FaultPoint && (FaultPoint("pack: message file replaced"), false))
        || ::rename(QFile::encodeName(packedNdx.fileName()).constData(), QFile::encodeName(ndxPath).constData()) != 0) {
        // Both kept old files exist at this point, so the roll-back renames them back over
        // whatever was swapped in.
        rollBackInterruptedPack();
        throw EVrnError(QStringLiteral("Unable to replace the folder files in %1")
                            .arg(QDir::toNativeSeparators(folder_))
                            .toStdString());
    }
    if (FaultPoint)
        FaultPoint("pack: both files replaced");
    // Both new files are in place. An interruption from here on leaves only clean-up, which the
    // roll-back in Open finishes.
    QFile::remove(oldMsg);
    QFile::remove(oldNdx);
    return TPackResult::Packed;
}
