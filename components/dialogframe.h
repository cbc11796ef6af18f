// Dialogs as the window manager shows them. Every dialog and message box of the program, as it
// is shown:
//  - is marked as a dialog of the window it belongs to (dialog window type, owned by its parent's
//    window, or by the active window when it has no parent), so that the window manager keeps it
//    above that window and treats it as a part of it;
//  - is at least as wide as its caption needs beside the window manager's icon and buttons, so
//    that the caption is never cut short;
//  - keeps its size when it holds no scrolling view (no list, tree or text view): nothing in it
//    would gain from a larger window, and the window manager then draws it without a resize
//    handle along its bottom and offers no maximizing. It still grows when one of its parts
//    needs more room while it is shown (a longer text), as its layout would have made it. A
//    dialog with a fixed border (SetFixedBorder, and the font dialog, also as a part of another
//    dialog) keeps its size although it holds a scrolling view;
//  - keeps the size it was fixed at: a size the window system reports for it (an old one, or one
//    taken before its layout was done) is never made its own, and one too small for its parts is
//    asked back to the fixed one;
//  - lies within the screen it is shown on, once its size is final (a message box takes its
//    size from its text only as it is shown, after its place was chosen for another size);
//  - offers the system menu and closing only, never minimizing nor maximizing (it asks the window
//    manager for no minimize or maximize button); a modal one minimized all the same by a window
//    manager that offers it on every dialog (with the windows it belongs to) comes back at once
//    with those windows, which are not told of a minimizing undone at once: the program never
//    leaves the screen while a dialog waits for an answer.
// Frameless and splash windows are left alone. User-interface thread only.
#pragma once

class QString;
class QWidget;

// The width of a window's client area at which the window manager shows the caption whole: the
// caption in the bold title font, with room for the window's icon, its three buttons and the
// spacing between them.
int CaptionClientWidth(const QString &caption);

// Applies the rules above to one dialog window (any other window is left as it is).
void FitDialogFrame(QWidget &dialog);

// A dialog window that asks for no minimize button (every dialog of the program but the help
// window opened from a modal one).
bool OffersNoMinimizing(const QWidget &dialog);

// The dialog has a fixed border: it is never sized by the user nor maximized, whatever it holds.
// Before it is shown.
void SetFixedBorder(QWidget &dialog);

// From now on every dialog follows the rules as it is shown. Idempotent.
void InstallDialogFrames();
