// The main window's print preview: the component PrintPreview1 (made here, owned by the main
// window) and the File menu's "Previe&w Print" (Printpreview2Click), which previews the active
// document window's text, or the selection of its active pane, through the main window's page
// events (pageevents.h). Called once by TMainForm::InstallCommands after the print commands.
#pragma once

class TMainForm;
class TMDIChild;
class TPrintPreview;

void InstallPreviewCommands(TMainForm &form);

// The preview of the window's active pane; the snapshot it prints is taken here.
void PreviewDocument(TMainForm &form, TMDIChild &child, TPrintPreview &preview);

// The main window's preview component while it exists.
extern TPrintPreview *PrintPreview1;
