// The rectangle a top-level window covers on the screen, as placement and hit tests need it.
#pragma once

#include "components/placement.h"
#include "platform/windowframe.h"

#include <QRect>
#include <QWidget>
#include <QWindow>

// The window manager's frame round a top-level window: as the window system says it now where it
// can, else as Qt last read it (see platform/windowframe.h); none for a frameless window.
inline QMargins FrameMarginsOf(const QWidget &w)
{
    if (!w.isWindow() || w.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (const QWindow *window = w.windowHandle())
        if (const std::optional<QMargins> extents = WindowFrameExtents(*window))
            return *extents;
    const QRect client = w.geometry(), frame = w.frameGeometry();
    // A frame that does not hold the window was read while it was being made: no frame yet.
    if (!frame.contains(client))
        return {};
    return MarginsOf(frame, client);
}

// The window with its frame.
inline QRect OuterGeometry(const QWidget &w)
{
    return w.geometry().marginsAdded(FrameMarginsOf(w));
}
