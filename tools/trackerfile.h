// The configuration's history file as the file tracker and the document windows edit it: which
// file it is, and forgetting one tracked file with the tracker's failure box. The rows of the
// tracker's list follow through the tool-window listener. User-interface thread.
#pragma once

#include "tools/filehistory.h"

#include <QString>

class QWidget;

// The history file of the current configuration (ConfigDir, ConfigName); its name is empty when
// the configuration has none.
TFileHistory ConfigFileHistory();

// Shows the history's last failure: "Unable to open <path>!" and its cause, titled "File Tracker
// Error".
void ReportHistoryFailure(const TFileHistory &history, QWidget *parent);

// Removes every line of path from the configuration's history file. A failure is reported and
// leaves the file as it was; false then.
bool ForgetTrackedFile(const QString &path, QWidget *parent = nullptr);
