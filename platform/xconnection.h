// The X server behind the application's windows, for the few questions Qt does not answer:
// the connection and a window's id, and replies that free themselves.
#pragma once

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

struct TXcbReplyFree
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using TXcbReply = std::unique_ptr<T, TXcbReplyFree>;

// The application's X connection; null off X.
inline xcb_connection_t *XConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X connection and the window's id, when the window lives on an X server and has been made.
inline bool XWindowOf(const QWindow &window, xcb_connection_t **connection, xcb_window_t *id)
{
    xcb_connection_t *c = XConnection();
    if (!c || !window.handle())
        return false;
    *connection = c;
    *id = xcb_window_t(window.winId());
    return true;
}
