// A mouse button pressed while Alt is down ends what Alt began: Alt let go after the click does not
// hand the keys to the menu bar. Qt forgets a pending Alt at a mouse press it sees, but a window
// manager takes presses with Alt for itself (Alt and a drag move a window), and then the program
// sees no press, only the pointer taken from its window while Alt is down. That, or a press with
// Alt the program does see, is told to the application as the press it is.
//
// Off X nothing is done (Qt sees every press there). User-interface thread only.
#pragma once

// Puts the behaviour in place for the whole application. Idempotent.
void InstallAltClick();
