#pragma once
// Dragging toolbar controls while a toolbar builder is open: a palette button onto a user
// toolbar (copied there), a toolbar button or spacer to another place or toolbar, or back onto
// the palette (removed). The drag carries no data across processes: the dragged control is kept
// here for the one drag that can run at a time. User-interface thread only.

#include <functional>

class QMimeData;
class QWidget;

// The drag's mime format.
extern const char *const ToolbarControlMime;

// SetBeginDrag: once the mouse has moved the system's drag distance with the left button alone
// down over control, and allowed() says so, the control starts a drag.
void EnableControlDrag(QWidget *control, std::function<bool()> allowed);

// The control being dragged, set for the duration of a drag (a drop handler given a drag
// without it ignores the drop); null ends it.
void SetDraggedControl(QWidget *control);

// The control of the running drag when mime is one of ours and the control still exists.
QWidget *DraggedControl(const QMimeData *mime);
