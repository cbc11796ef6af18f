// Joins the multi-file search's results window and the fast file finder to the main window: their
// hosts (the main window's operations they may run), the results window's entry in the tool
// windows' registry (made at the first paint, shown again when it was open at the last exit), the
// results list of the search, its file written at exit, the commands "Last Didoz Azizid results"
// and "Fast finder", the drops of the results list, and the refusal to close during a fast-finder
// walk. Call once, after the tool windows and the search commands are installed.
// User-interface thread only.
#pragma once

class TMainForm;

void InstallFileFinders(TMainForm &form);
