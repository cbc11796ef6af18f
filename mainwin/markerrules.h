// The rules of the marker dialog, window-free: what its list shows for the ten markers of a pane,
// which marker the clear mode preselects, and what OK does in each mode. A line holds at most one
// marker. Lines are display lines. User-interface thread, with the pane's list usable.
#pragma once

#include <QStringList>

class TCustomEditor;

enum class TMarkerMode { None, Set, Clear, GoTo };

// The ten list items: "n  " and the marker's line (TABs expanded, up to 256 characters) or
// "<none set>".
QStringList MarkerItems(const TCustomEditor &pane);

// The highest marker on line, or -1 when none lies there.
int HighestMarkerOnLine(const TCustomEditor &pane, int line);

// The item the dialog selects when it opens: in clear mode the highest marker on caretLine,
// otherwise (and when none lies there) item 0.
int PreselectedMarker(const TCustomEditor &pane, TMarkerMode mode, int caretLine);

// OK with marker k: set it at the caret (clearing any other marker on the caret's line), clear
// it, or move the caret to it (nothing when it is unset).
void ApplyMarker(TCustomEditor &pane, TMarkerMode mode, int k);

// Any of the ten markers is set.
bool AnyMarkerSet(const TCustomEditor &pane);
