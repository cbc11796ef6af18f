// The main window's print commands: quick print (Print1Click), printer setup (PrinterSetup1Click)
// and page setup (Pagesetup1Click). InstallPrintCommands makes the printer service and the page
// setup dialog (both owned by the main window, living until it goes) and binds the handlers.
#pragma once

class TMainForm;
class TMDIChild;

void InstallPrintCommands(TMainForm &form);

// Quick print of the window's document (Editor1) or the selection of its active pane.
void QuickPrint(TMainForm &form, TMDIChild &child);
