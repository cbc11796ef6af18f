#pragma once
// The Text menu's transform commands, block fill and sort lines, bound into the main window by
// their handler names. They act on the active document's pane that last had the focus (in a
// split window, the pane the user works in), each as one undo step. User-interface thread only.

class TMainForm;

// Binds the handlers and makes the block-fill dialog (kept until the window goes) with its
// settings hooks. Called once, after the main window's own commands.
void InstallTransformCommands(TMainForm &form);
