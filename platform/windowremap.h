// A window hidden and shown again at once must not be lost to the window manager.
//
// Hiding a top-level window asks the window manager to let it go: it takes its state (WM_STATE)
// back and hands the window from its frame back to the root window. That takes the manager a
// moment, longer on a busy machine. A window mapped again before the manager is done is mapped
// inside the old frame, which the manager then takes down: the window stays unmapped for good
// while the program believes it is shown (a modal dialog nobody can see, a help window that never
// comes back). So a window is shown again only once the manager has let it go.
//
// Off X, and for windows the manager never held, nothing waits.
#pragma once

class QWindow;

// True while the window manager still holds the window: its WM_STATE is not withdrawn, or it
// still sits in a frame of the manager's.
bool WindowHeldByManager(const QWindow &window);

// Waits, up to timeoutMs, until the window manager has let the window go. True when it has (or
// never held it); false when the time ran out.
bool WaitUntilManagerLetsGo(const QWindow &window, int timeoutMs = 2000);

// From now on every top-level window of the application waits, as it is about to be shown, until
// the window manager has let it go. Idempotent; user-interface thread only.
void InstallWindowRemapGuard();
