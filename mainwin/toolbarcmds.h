#pragma once
// The main window's toolbar layout at start and exit: the "Toolbars" values of the configuration
// (button size, the fixed toolbar's caption and visibility) and the user toolbars' records in
// "ZorBar.dat". InstallToolbarCommands makes one TMainToolbars owned by the main window and plugs
// its load and save into the main window's hooks. User-interface thread.

#include "mainwin/tbmodes.h"
#include "mainwin/zorbar.h"

#include <QObject>

class TMainForm;
class TToolbarBinder;

class TMainToolbars : public QObject
{
    Q_OBJECT
public:
    explicit TMainToolbars(TMainForm &form);

    // The configuration's values, read by GetTBMode and written by SaveTBMode.
    TTBModes Modes;
    // The user toolbars as the layout file held them; written back at exit.
    QList<TTBRec> Records;
    // Binds toolbar buttons to the main window's handlers.
    TToolbarBinder *Binder = nullptr;

    QString LayoutFileName() const; // ConfigDir + "/ZorBar.dat"

    void GetTBMode();
    void SaveTBMode();
    // Reads the layout file (created empty when missing: the run is then the configuration's
    // first, FirstRun). Records that cannot be used are left out with one warning for all.
    void LoadTB();
    // Rewrites the layout file from Records, atomically; not when it could not be read at the
    // start (its records would be lost).
    void SaveTB();

private:
    TMainForm &Form;
    bool LayoutReadable = false;
};

// The main window's toolbar layout object, or null before InstallToolbarCommands.
TMainToolbars *MainToolbars(const TMainForm &form);

void InstallToolbarCommands(TMainForm &form);
