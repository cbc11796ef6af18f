/*
 * Carries out the delete command for the files selected in a tool window's list, and opens such a
 * list. DeleteSelectedFiles shows the shared multiple-deletion dialog. By the user's choice it
 * then deletes every file from disk after one confirmation, trashes every file, asks about each
 * file in the single-file dialog, or confirms each file in a message. Each file the user lets go
 * passes through DeleteOneFile, which does all its disk and document work through the host and
 * records the result in one outcome. OpenListedFiles loads each path through the host and reports
 * the ones that failed together.
 */
#include "tools/filedeletion.h"

#include "config/settings.h"
#include "components/deletedlg.h"
#include "components/pfdelete.h"
#include "components/shareddlg.h"
#include "platform/prompts.h"
#include "tools/search/unreadablename.h"

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Passed to the host's PlaySystemSound just before each file is trashed or removed.
constexpr int DeleteSound = 60;

enum class TAskAnswer { Cancel, Trash, Delete };

// For display only, e.g. "C:/a/b.txt" is shown as "C:\a\b.txt" on Windows.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// "File Delete Options" for one file.
TAskAnswer askOne(const QString &path, QWidget *parent)
{
    // SharedDialog takes an owner widget; when parent is null this local widget is used, and it
    // lasts only for this call.
    QWidget owner;
    TDelFileDlg &dialog = SharedDialog(DelFileDlg, parent ? *parent : owner);
    dialog.DName->setText(shown(path));
    const int result = Prompts().execModal(dialog);
    // Read after the dialog closes but before it is cleared; it matters only when the dialog was
    // accepted.
    const bool trash = dialog.RecBtn->isChecked();
    // Emptied so that the dialog holds no path between uses.
    dialog.DName->clear();
    if (result != QDialog::Accepted)
        return TAskAnswer::Cancel;
    return trash ? TAskAnswer::Trash : TAskAnswer::Delete;
}

} // namespace

// The order matters: documents are closed before the file goes, and the host forgets the file only
// after the move or removal succeeded. The result is true only when the file is gone.
bool DeleteOneFile(const QString &path, bool toTrash, TFileDeletionHost &host, QWidget *parent,
                   TDeletionOutcome &outcome)
{
    // A file that goes to the trash keeps the edits of its open documents; one deleted from disk
    // loses them anyway.
    if (!host.CloseDocuments(path, toTrash)) {
        // No message is shown here, and the file stays on disk and in the lists.
        outcome.Failed << path;
        return false;
    }
    host.PlaySystemSound(DeleteSound);
    const bool done = toTrash ? host.MoveToTrash(path) : host.RemoveFile(path);
    if (!done) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("Unable to delete ") + shown(path) +
                                                          QStringLiteral("!"),
                             mtError, mbOK, mbNone, parent);
        outcome.Failed << path;
        return false;
    }
    // Only a file that is really gone leaves the lists, so a failed file can be tried again.
    host.Forget(path);
    outcome.Deleted << path;
    return true;
}

// An empty selection returns an empty outcome without showing any dialog.
TDeletionOutcome DeleteSelectedFiles(const QStringList &paths, TFileDeletionHost &host, QWidget *parent)
{
    TDeletionOutcome outcome;
    if (paths.isEmpty())
        return outcome;
    QWidget owner;
    TPFDelDlg &dialog = SharedDialog(PFDelDlg, parent ? *parent : owner);
    // Without a trash (never on this system) only the group that deletes from disk is offered.
    const bool trash = !IsNT351;
    dialog.Group95->setVisible(trash);
    dialog.Group351->setVisible(!trash);
    // Each group has its own count label, so the text goes into the label of the visible group.
    QLabel *count = trash ? dialog.Label1 : dialog.Label3;
    const QString number = QString::number(paths.size());
    count->setText(QStringLiteral("You have selected ") + number + QStringLiteral(" files for deletion!"));
    // The preselected choice is to ask about each file (trash group) or to confirm each file (disk
    // group).
    if (trash)
        dialog.Askall->setChecked(true);
    else
        dialog.Confirm->setChecked(true);
    const int result = Prompts().execModal(dialog);
    count->clear();
    // Cancelling the dialog deletes nothing and returns an empty outcome.
    if (result != QDialog::Accepted)
        return outcome;

    // For example, with 3 paths the user sees "Are you sure you want to delete all 3 files from
    // disk?"; anything but OK stops the whole command.
    if ((trash && dialog.DeleteAll->isChecked()) || (!trash && dialog.DelAll->isChecked())) {
        if (Prompts().messageDlg(QStringLiteral("Are you sure you want to delete all ") + number +
                                     QStringLiteral(" files from disk?"),
                                 mtWarning, mbOKCancel, mbNone, parent) != mbOK)
            return outcome;
        // A failure on one file is recorded and the loop goes on with the next.
        for (const QString &path : paths)
            DeleteOneFile(path, false, host, parent, outcome);
    } else if (trash && dialog.Recycleall->isChecked()) {
        for (const QString &path : paths)
            DeleteOneFile(path, true, host, parent, outcome);
    } else if (trash) {
        for (const QString &path : paths) {
            // Cancel in the single-file dialog skips only this file; the remaining files are still
            // asked about.
            const TAskAnswer answer = askOne(path, parent);
            if (answer != TAskAnswer::Cancel)
                DeleteOneFile(path, answer == TAskAnswer::Trash, host, parent, outcome);
        }
    } else {
        for (const QString &path : paths)
            if (Prompts().messageDlg(QStringLiteral("Are you sure you want to delete ") + shown(path) +
                                         QStringLiteral(" from disk?"),
                                     mtWarning, mbOKCancel, mbNone, parent) == mbOK)
                DeleteOneFile(path, false, host, parent, outcome);
    }
    return outcome;
}

// Each path is tried on its own; a failure never stops the loop.
void OpenListedFiles(const QStringList &paths, TFileListHost &host, QWidget *parent)
{
    QStringList notFound;
    for (const QString &path : paths) {
        if (IsUnreadableName(path)) {
            // Its text names no file: saying "not found" would send the user looking for it.
            Prompts().messageBox(QStringLiteral("Error"), UnableToOpenText(path, UnreadableNameCause()), mtWarning, mbOK,
                                 mbNone, parent);
            continue;
        }
        // Only paths that reached LoadAFile can land here, because unreadable names already got
        // their own message.
        if (!host.LoadAFile(path))
            notFound << path;
    }
    // The host's list is shown once at the end, and only when at least one path failed.
    if (!notFound.isEmpty())
        host.ShowFilesNotFound(notFound);
}
