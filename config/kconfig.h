// The configuration dialog's class-level operations. LoadConfig and SaveConfig use no dialog
// instance; the dialog itself builds on this class.
#pragma once

#include "config/settings.h"

class TConfigBox
{
public:
    // Once, when the main window is first shown, after ConfigName is fixed and after the
    // page-setup and block-fill dialogs have registered their ConfigHooks: every setting of
    // ConfigName from the registry store, defaults for what is missing.
    static void LoadConfig();
    // Once, when the main window closes, after the placement (LastX...), Lastfiles and the tool
    // windows' state are in the settings: everything back to the store, the password as a digest
    // (never for "ZORVEK" or an empty password).
    static void SaveConfig();
    // Plays the WAV file bound to the event in the run's configuration, when UseSounds is on
    // (config/sounds.cpp).
    static void PlaySystemSound(int event);
};
