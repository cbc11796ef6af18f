// The main window's Help menu (Index, Search, Show splash, About), F1 on the main window, the
// help of the dialogs and tool windows, and the minimize animation. Every help request of the
// program reaches the one help window (platform/help) here.
// User-interface thread only.
#pragma once

class TMainForm;
class QWidget;

void InstallHelpCommands(TMainForm &form);

// The help at a context, owned by the main window.
void ShowHelpContext(TMainForm &form, int context);
// The context of F1 with the focus in widget: the nearest "HelpContext" property, else 1000.
int HelpContextOf(const QWidget *widget);
