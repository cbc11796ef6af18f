// The main window's Find, Replace and Find next commands, the marker commands, the statistics and
// the date and time command, with the three dialogs of them that live until exit (Find, Replace,
// Date and Time). InstallFindCommands makes those dialogs, owned by the main window, binds the
// handlers and adds the marker and Find-box conditions to the menu state. User-interface thread.
#pragma once

class TMainForm;

void InstallFindCommands(TMainForm &form);
