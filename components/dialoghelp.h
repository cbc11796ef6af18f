// The help of a dialog: its F1 key and Help button ask for the help file "zorvek32.hlp" at the
// dialog's context number in the help window "graphics". It goes to the same viewer as the tool
// windows' help (ToolWindowHelp); while none is set the request does nothing. User-interface
// thread only.
#pragma once

class QWidget;

// Asks for the help at context, owned by owner.
void ShowDialogHelp(QWidget *owner, int context);
