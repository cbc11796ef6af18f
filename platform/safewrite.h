#pragma once
// The one way the program replaces a file's contents. Every writer (documents, clips, toolbars,
// results, logs, history, INI files, the registry store, shortcuts, the speller's word list) goes
// through it, because a plain QSaveFile reports success on a full disk: a write smaller than its
// buffer returns the full count and commit() then renames an empty temporary file over the target.
//
// What it guarantees:
// - Success is reported only when every byte reached the file: the data is flushed, the device's
//   error checked and the file synced before the new text takes the old one's place.
// - A failed write leaves the old file byte for byte (and a new file is not left behind), no
//   temporary file remains, and ErrorString() says why in the program's usual words:
//   "Unable to create <name>: <reason>" or "Unable to write <name>: <reason>".
// - The file keeps its identity. A symbolic link is followed and its target written. The new text
//   replaces the file atomically (temporary file + rename) only when the replacement can carry the
//   owner, group, mode, extended attributes and ACLs and the file has no other hard link, the folder
//   is writable and the temporary name (and its whole path) fits; otherwise the file is rewritten
//   in place, after a copy of its old bytes was made (savecopy.h: named for what it is, kept until
//   the new text is complete and synced, found again at the next open should the program end on
//   the way; and the backup too when one was asked for). A failed in-place write puts the old
//   bytes back; should even that fail, the message names the copy, which is then kept.
//
// Single-threaded per object; any thread may use its own writer. Never throws.
#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

class TSafeFileWriter
{
public:
    explicit TSafeFileWriter(const QString &fileName);
    ~TSafeFileWriter(); // an uncommitted write is cancelled
    TSafeFileWriter(const TSafeFileWriter &) = delete;
    TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

    // Before Open: keep the old file's bytes under this name (an older file of that name is
    // replaced). Not made when the file is new or the name is the file's own.
    void SetBackupName(const QString &backupName);
    // Before Open: the mode the file gets, new or not (otherwise a new file gets the usual mode
    // and an existing one keeps its own).
    void SetPermissions(QFileDevice::Permissions permissions);

    bool Open();
    bool Write(QByteArrayView bytes);
    // Puts the written text in place. False (with ErrorString) when anything failed on the way.
    bool Commit();
    void Cancel();

    QString ErrorString() const { return FError; }
    // How the text is put in place; known after Open (for tests and diagnostics).
    bool WritesInPlace() const { return FInPlace; }
    // The name actually written (a symbolic link's target).
    QString TargetName() const { return FTarget; }

private:
    bool fail(const QString &what, const QString &why);
    bool failOn(const QString &what, const QString &name, const QString &why);
    bool openAtomic();
    bool carryIdentity();
    bool commitAtomic();
    bool commitInPlace();
    bool makeBackupCopy(const QByteArray &old);
    bool makeBackupByLink();
    bool restoreInPlace(const QByteArray &old);

    QString FFileName; // the name the user gave, used in messages
    QString FTarget;
    QString FBackup;
    std::optional<QFileDevice::Permissions> FPermissions;
    QString FError;
    QString FReason; // the cause alone ("No space left on device")
    bool FInPlace = false;
    bool FOpen = false;
    bool FExisted = false;
    bool FFailed = false;
    std::unique_ptr<class QSaveFile> FAtomic;
    QByteArray FPending; // the new text of an in-place write, put in place at Commit
    qint64 FWritten = 0;       // bytes of an atomic write so far
    qint64 FWritebackFrom = 0; // where the device's work was not yet started
};

// Writes the whole of bytes to the file with TSafeFileWriter. On failure returns false and, when
// error is given, the message ("Unable to write <name>: No space left on device").
bool WriteFileSafely(const QString &fileName, QByteArrayView bytes, QString *error = nullptr,
                     std::optional<QFileDevice::Permissions> permissions = std::nullopt);
