// The rectangle a top-level window covers on the screen, as placement and hit tests need it.
#pragma once

#include <QRect>
#include <QWidget>

// X reports the window manager's frame in its own time: the margins read while a window is being
// framed can be those of a frame not yet grown to it (a frame rectangle that does not hold the
// window), and a frameless window has no frame at all. Either way the window's own rectangle is
// the truth.
inline QRect OuterGeometry(const QWidget &w)
{
    const QRect client = w.geometry();
    if (!w.isWindow() || w.windowFlags().testFlag(Qt::FramelessWindowHint))
        return client;
    const QRect frame = w.frameGeometry();
    return frame.contains(client) ? frame : client;
}
