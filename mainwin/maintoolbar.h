// The main window's dock areas and its fixed toolbar "Default": the four areas stand around the
// MDI area, and "Default" docks at the top unless its saved position says otherwise. The
// toolbar's buttons run the main window's handlers by name; a button's hint is its command key.
// Called once by TMainForm::InstallCommands; user-interface thread only.
#pragma once

#include <QString>

class TDToolBar;
class TMainForm;

// The dock site around the MDI area and the "Default" toolbar with its buttons.
void InstallMainToolbar(TMainForm &form);
// The main window's "Default" toolbar (null before InstallMainToolbar).
TDToolBar *MainToolbar(const TMainForm &form);
