#pragma once
// Options > Configuration: shows the configuration dialog for one use and, on OK, gives the new
// settings to the main window (tab size, recent-files maximum), to every open document (last to
// first: editor settings, and the font when the dialog says so) and to the tool windows
// (SettingsWritten). Also the start-up's offer of a desktop shortcut for a new configuration.
// User-interface thread.

class TMainForm;

void InstallConfigCommands(TMainForm &form);
// The dialog's OK step on the main window and its documents.
void ApplyConfigToWindows(TMainForm &form, bool fontToAll);
// Sets the start-up's shortcut offer (OfferConfigShortcut); call before the configuration is chosen.
void InstallConfigShortcutOffer();
