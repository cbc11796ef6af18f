// Joins the file tracker and the private clipboard to the main window: their hosts (the main
// window's operations they may run), their entries in the tool windows' registry, the menu
// commands "File Tracker" and the private clipboard's four, and the drops of their lists on a
// document. User-interface thread only.
#pragma once

class TMainForm;
class TToolWindows;

void InstallFileTools(TToolWindows &tools, TMainForm &form);
