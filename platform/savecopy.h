#pragma once
// The copy of a file's old text that guards a save written in place (a file with other hard links,
// in a folder that takes no new file, or whose name or path leaves no room for a temporary name).
// Written in place, the file holds a mix of the new text and the old until the write is complete;
// a program ended on the way (killed, a crash, the power gone) leaves it so. The copy is what lets
// the user have the old text back, so it has to be found again and say what it is:
//
// - Its name: the file's name + " (old text of an unfinished save)" beside the file. Where that
//   name does not fit or the folder takes no new file, it lies in the program's data folder under
//   "unfinished saves", named by a digest of the file's path and the file's name; last, the same
//   name in the temporary folder.
// - It is first written under its name + ".part" and renamed once complete and synced, so a copy
//   under its own name always holds the whole old text.
// - The save holds a lock on it (flock) for as long as the write runs; a copy nobody holds was left
//   by a save that did not finish. It is removed only after the new text was synced in full.
//
// FindUnfinishedSave looks for such a copy when the file is opened again, by the name it was saved
// under (a hard link's other names lead to no copy: nothing ties them to it).
#include <QByteArrayView>
#include <QString>

#include <optional>

// The steps of a save written in place, for tests that end the saving process at one of them and
// look at what it leaves. Unset in the program.
enum class TInPlaceStep {
    CopyBegun,  // a part of the copy is written, under its ".part" name
    CopyMade,   // the copy is complete under its own name; the file is untouched
    TextBegun,  // a part of the new text is written over the old
    TextSynced, // the new text is complete and synced; the copy is still there
};
extern void (*InPlaceStepHook)(TInPlaceStep step);

// Low-level writes shared by the safe write and the restore; each returns 0 or the errno.
namespace RawWrite {
// All of data at the descriptor's position.
int WriteAll(int fd, QByteArrayView data, TInPlaceStep step = TInPlaceStep::TextBegun, bool report = false);
// The open file from its start with data, cut to data's length, synced.
int RewriteAll(int fd, QByteArrayView data, bool report = false);
// fsync, where the file system keeps data at all (EINVAL and EROFS are no failure).
int Sync(int fd);
// The folder's entries reach the disk (a rename or an unlink in it).
void SyncFolder(const QString &folder);
QString Reason(int err);
} // namespace RawWrite

// The guard copy of one save, made beside the file or in one of the other places.
class TSaveCopy
{
public:
    TSaveCopy() = default;
    ~TSaveCopy(); // releases the lock; the copy stays unless Remove was called
    TSaveCopy(const TSaveCopy &) = delete;
    TSaveCopy &operator=(const TSaveCopy &) = delete;

    // Writes old as the copy of the file target (an existing file, absolute). False with the
    // reason in why when no place took it.
    bool Make(const QString &target, QByteArrayView old, QString &why);
    // After the guarded write is complete. False (the copy kept) when it could not be deleted.
    bool Remove();
    QString Name() const { return FName; }

private:
    QString FName;
    int FFd = -1;
};

// The names a copy of target may have, in the order a save tries them ("" where none fits).
QStringList SaveCopyNames(const QString &target);

struct TUnfinishedSave
{
    QString FileName; // the file as the file system names it (a symbolic link's target)
    QString CopyName; // its old text
};

// A copy of fileName's old text left by a save that did not finish, or nullopt. Leftovers that
// keep nothing the file lacks (a copy still being written when the save ended, or one equal to
// the file) are deleted on the way.
std::optional<TUnfinishedSave> FindUnfinishedSave(const QString &fileName);

// Puts the copy's text back into the file in place (it keeps its inode, links, owner and mode),
// then deletes the copy. False with the message in error; the copy is then kept.
bool RestoreUnfinishedSave(const TUnfinishedSave &save, QString *error = nullptr);
// Deletes the copy, the file staying as it is. False with the message in error.
bool DiscardUnfinishedSave(const TUnfinishedSave &save, QString *error = nullptr);
