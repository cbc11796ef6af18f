// The main window's dock areas and its fixed toolbar "Default": the four areas stand around the
// MDI area, and "Default" docks at the top unless its saved position says otherwise. Its buttons
// are put on it by the toolbar commands (toolbarcmds.h) from the command table.
// Called once by TMainForm::InstallCommands; user-interface thread only.
#pragma once

#include <QString>

class TDToolBar;
class TMainForm;

// The dock site around the MDI area and the "Default" toolbar.
void InstallMainToolbar(TMainForm &form);
// The main window's "Default" toolbar (null before InstallMainToolbar).
TDToolBar *MainToolbar(const TMainForm &form);
