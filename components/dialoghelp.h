// The help of a dialog: its F1 key and Help button ask for the help file "zorvek32.hlp" at the
// dialog's context number in the help window "graphics". The help viewer plugs in here; while
// none is set the request does nothing. User-interface thread only.
#pragma once

#include <functional>

class QWidget;

extern std::function<void(QWidget *owner, int context)> DialogHelp;

// Asks for the help at context, owned by owner.
void ShowDialogHelp(QWidget *owner, int context);
