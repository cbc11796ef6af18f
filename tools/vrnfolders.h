#pragma once
// The mail reader's message folders: the folder list "Folders.Dat" (134-byte records, record 0 a
// header), the index "Folders.Ndx" (8-byte records: folder id, header block) and the messages
// "Folders.Msg" (128-byte blocks: a header block, then the body with 0xE3 between lines). The
// store reads and changes them in place, record by record, at explicit little-endian offsets.
//
// The files belong to another program that may be running; the store never leaves them in a state
// that loses a message: a new message text is written in full before anything points at it, and
// a pack writes new files beside the old ones and swaps them by renaming (an interrupted swap is
// rolled back the next time the folders are opened).
//
// Widget-free; used on the window thread. Failed reads and writes throw EVrnError.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class EVrnError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Vrn {

inline constexpr int FolderRecordSize = 134;
inline constexpr int IndexRecordSize = 8;
inline constexpr int BlockSize = 128;
inline constexpr int FolderNameMax = 128;

inline constexpr char FlagActive = char(0xE1);
inline constexpr char FlagDeleted = char(0xE2);
inline constexpr char LineSeparator = char(0xE3);

// Offsets of a folder record.
inline constexpr int FolderNameAt = 0;
inline constexpr int FolderIdAt = 129;
inline constexpr int FolderActiveAt = 133;

// Offsets and widths of a message header block.
struct Field {
    int At;
    int Width;
};
inline constexpr Field Status{0, 1};
inline constexpr Field Number{1, 7};
inline constexpr Field Date{8, 8};
inline constexpr Field Time{16, 5};
inline constexpr Field To{21, 25};
inline constexpr Field From{46, 25};
inline constexpr Field Subject{71, 25};
inline constexpr Field Host{96, 12};
inline constexpr Field Blocks{116, 6};
inline constexpr Field Flag{122, 1};
inline constexpr Field Conference{123, 2};

// The message text of body blocks: 0xE3 becomes CR LF. And back, padded with blanks to blocks.
QByteArray BodyToText(const QByteArray &body);
QByteArray TextToBody(const QByteArray &text);

// A header's date field "mm-dd-yy" (also with "." or "/"): years 00-49 are 2000-2049, 50-99
// 1950-1999. Invalid for anything else.
QDate HeaderDate(const QByteArray &dateField);

} // namespace Vrn

// One folder record.
struct TVrnFolder {
    int Record = 0;     // record number in "Folders.Dat" (1 and up)
    QByteArray Name;    // as stored, without the NUL
    qint32 Id = 0;
    bool Active = false;
};

// One message header block with its fields.
struct TVrnHeader {
    QByteArray Bytes = QByteArray(Vrn::BlockSize, ' ');

    QByteArray Get(Vrn::Field f) const { return Bytes.mid(f.At, f.Width); }
    void Set(Vrn::Field f, const QByteArray &value); // left-justified, blank-padded
    char FlagByte() const { return Bytes[Vrn::Flag.At]; }
    void SetFlag(char flag) { Bytes[Vrn::Flag.At] = flag; }
    bool IsPublic() const { return Bytes[0] == ' ' || Bytes[0] == '-'; }
    quint16 ConferenceNumber() const;
    // The stored block count, including the header; nullopt when it is not a number of at least 1.
    std::optional<int> BlockCount() const;
};

// One row of a folder's message list.
struct TVrnMessageRow {
    QByteArray Date;    // "-" and "." made "/", blank-padded to 9
    QByteArray To, From, Subject;
    QByteArray Host;    // upper-cased
    qint32 Block = 0;   // the header block ("Number")
};

class TVrnFolders {
public:
    // `folder`: the mail reader's folder directory (VRNDir).
    explicit TVrnFolders(QString folder);
    ~TVrnFolders();

    // The three files, found in the folder without regard to case (the mail reader may write
    // them in capitals); the standard names when they are missing.
    QString DatPath() const;
    QString NdxPath() const;
    QString MsgPath() const;

    // The files exist and can be read and written, and no other program holds the folder list
    // locked. What can be known on this system of another program's use of the files.
    bool Usable() const;

    // Opens the three files for reading and writing (rolling back an interrupted pack first).
    // False, with nothing open, when any cannot be opened.
    bool Open();
    void Close();
    bool IsOpen() const;

    // Folder records 1 and up (inactive ones too, with Active false).
    QList<TVrnFolder> Folders();
    TVrnFolder Folder(int record);
    qint32 LastFolderId();

    // Rows of a folder's active messages, in index order.
    QList<TVrnMessageRow> Messages(qint32 folderId);
    TVrnHeader Header(qint32 block);
    // The message's text with CR LF line ends. A block count that is not a number, is 0 or
    // reaches past the end of the file throws EVrnError ("damaged"), never reads past the end.
    QByteArray MessageText(qint32 block);
    // The folder id of the first index record pointing at a header block; -1 for none.
    qint32 FolderOfMessage(qint32 block);

    // Folders. The name is cut to 128 characters. AddFolder returns the new record's number.
    int AddFolder(const QByteArray &name);
    void RenameFolder(int record, const QByteArray &name);
    void DeleteFolder(int record);
    // The id of the first active folder whose trimmed name matches without regard to case; -1.
    qint32 FindFolderByName(const QByteArray &name);

    // Messages.
    void DeleteMessage(qint32 block);
    void MoveMessages(qint32 folderId, const QList<qint32> &blocks);
    // Replaces a message's text (CR LF line ends). The new header and body are written in full
    // at the end of the message file, then the index is pointed at them, and only then is the
    // old header marked deleted. Returns the new header block.
    qint32 ReplaceText(qint32 block, const QByteArray &text);

    enum class TPackResult { Packed, InUse, CreateFailed, Damaged };
    // Keeps every active message of an active folder (and of the auto-save folder only those at
    // most daysToKeep days old when daysToKeep > 0), without gaps, in index order. The store must
    // be closed. An unreadable date keeps the message. A message it would keep that cannot be
    // read whole (its index points past the end of the message file, its block count is not a
    // number or reaches past the end) stops the pack: Damaged, LastPackDamage says which, and
    // every folder file stays as it was.
    TPackResult Pack(const QByteArray &autoSaveFolder, int daysToKeep, const QDate &today);
    // After Damaged: "The message at block N is damaged: ...". Empty otherwise.
    const QString &LastPackDamage() const { return lastPackDamage_; }

    // Called between the steps of a replace and a pack with the step's name; tests throw from it
    // to stand for a crash there.
    std::function<void(const char *step)> FaultPoint;

    // Names of the pack's files (beside the folder files).
    static constexpr char PackedMsgName[] = "vrnfoldr.tmp";
    static constexpr char PackedNdxName[] = "VrnNdx.Tmp";

private:
    static QString PackDamage(qint64 block, const QString &what);
    QString path(const char *standardName) const;
    void rollBackInterruptedPack();
    QByteArray readRecord(QFile &f, qint64 index, int size);
    void writeRecord(QFile &f, qint64 index, const QByteArray &bytes);
    qint64 recordCount(QFile &f, int size) const;
    void writeHeader(qint32 block, const TVrnHeader &h);

    QString folder_;
    QString lastPackDamage_;
    std::unique_ptr<QFile> dat_, ndx_, msg_;
};
