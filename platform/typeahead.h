// Keys typed ahead of a dialog reach the dialog.
//
// A key that opens a message box or dialog is often followed at once by the keys meant for it
// (Ctrl+L and "n", Ctrl+G and "5" Return, Ctrl+S and a file name). Until the window manager has
// given the new window the keyboard, the X server sends those keys to the window behind it: a
// window that a modal box blocks, where Qt drops them, or the main window's text behind a
// modeless dialog, where they would be typed into the document. Keys already read from the
// server before the box came up are queued for that window too.
//
// From the moment such a window is shown until it has the keyboard focus, this component holds
// every key (the ones queued for the windows behind it and the ones the server still sends there)
// and then hands them, in the order they were typed, to the window that has the focus. Keys go
// back through the X server (to a window of our own that nobody sees), so that Qt reads them as
// any other key, after the focus change, and translates them with the keyboard state they were
// typed with.
//
// Modal windows are followed by themselves; a modeless dialog shown in answer to a key is named
// with TypeAheadTo. Off X nothing is held.
#pragma once

class QWidget;
class QWindow;

// Puts the component in place for the whole application. Idempotent; user-interface thread only.
void InstallTypeAhead();

// The modeless window just shown (and asked to be activated) is where the keys typed from now on
// go, once it has the focus. Nothing happens when it already has the focus or the component is
// not installed.
void TypeAheadTo(QWindow *window);
void TypeAheadTo(QWidget *window);

// True while keys are held or on their way back to the application (for tests that wait for the
// component to be done).
bool TypeAheadBusy();
