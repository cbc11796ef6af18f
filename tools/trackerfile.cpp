/*
 * Ties the file history to the current configuration and shows its failures in one warning box.
 * Each function builds a fresh TFileHistory, so each call uses the configuration as it stands at
 * that moment.
 */
#include "tools/trackerfile.h"

#include "components/zorvekvar.h"
#include "tools/filestate.h"
#include "platform/prompts.h"

TFileHistory ConfigFileHistory()
{
    return TFileHistory(TFileHistory::FileNameFor(ConfigDir, ConfigName));
}

void ReportHistoryFailure(const TFileHistory &history, QWidget *parent)
{
    // The path that failed is preferred; if no error path was recorded, the history file's own
    // name is used.
    const QString path = history.ErrorPath().isEmpty() ? history.FileName() : history.ErrorPath();
    Prompts().messageBox(QString::fromLatin1(FileTrackerErrorCaption), FileTrackerErrorText(path, history.ErrorCause()),
                         mtWarning, mbOK, mbNone, parent);
}

bool ForgetTrackedFile(const QString &path, QWidget *parent)
{
    TFileHistory history = ConfigFileHistory();
    // With no history file or no path there is nothing to forget, and that counts as success.
    if (history.FileName().isEmpty() || path.isEmpty())
        return true;
    if (history.DeleteFromFile(path))
        return true;
    ReportHistoryFailure(history, parent);
    return false;
}
