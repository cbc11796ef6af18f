// Joins the mail folders' viewer to the main window: the check at start whether the mail reader's
// folder files can be used (the Tools menu's item follows it), the command that opens the viewer,
// the viewer's print of a message through the program's printer, the setting its check box
// writes at exit, and the drops of its message rows on the frame and on documents (they open as
// text). User-interface thread only.
#pragma once

class QString;
class TMainForm;

void InstallVRNCommands(TMainForm &form);

// Whether the folder files in folder can be used now (they exist, can be read and written, and
// no other program holds the folder list locked).
bool CheckVRNQwkFolders(const QString &folder);
