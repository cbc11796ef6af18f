// What the window system says of a top-level window's place: the frame its window manager drew
// round it and where the window stands on the screen right now.
//
// Qt learns both from events and keeps the frame it read first: read while the window manager is
// still framing the window, that can be no frame, or the corner of a frame not yet grown to it.
// These ask the X server itself. Off X (offscreen, another platform) nothing is known.
#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;
class QWindow;

// The window manager's frame round the window (_NET_FRAME_EXTENTS), once it has said so.
std::optional<QMargins> WindowFrameExtents(const QWindow &window);

// The window's own rectangle on the screen as the X server has it now (frame not included).
std::optional<QRect> WindowOnScreen(const QWindow &window);

// The window manager's frame round a top-level widget: as the window system says it now where it
// can, else as Qt last read it; none for a frameless window or one Qt has not seen framed yet.
QMargins FrameMarginsOf(const QWidget &w);

// The window with its frame.
QRect OuterGeometry(const QWidget &w);
