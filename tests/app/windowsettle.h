// Waits for the window manager to be done with a shown top-level window, and activates a window
// as the user does.
#pragma once

#include "platform/windowframe.h"
#include "platform/xconnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

// Until the window is shown (or minimized), framed (its frame told, unless it has none) and the rectangle Qt reports is
// the one the X server has on the screen. Under load the window manager answers a show, a move or
// a resize late, and Qt's view passes through the older places on the way: checks of a place read
// before this are read too early. Off X there is nothing to wait for.
inline bool WaitForWindowSettled(QWidget &w, int timeoutMs = 10000)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return QTest::qWaitFor(
        [&] {
            QGuiApplication::sync(); // every event the server sent so far is in
            QCoreApplication::processEvents();
            if (w.isMinimized())
                return true; // not on the screen: nothing to settle
            const QWindow *handle = w.windowHandle();
            if (!handle || !handle->isExposed())
                return false;
            const bool framed = w.windowFlags().testFlag(Qt::FramelessWindowHint) || WindowFrameExtents(*handle);
            const std::optional<QRect> onScreen = WindowOnScreen(*handle);
            return framed && onScreen && *onScreen == w.geometry();
        },
        timeoutMs);
}

// Asks the window manager to activate the window as a click on it or a task bar does
// (_NET_ACTIVE_WINDOW from a pager): a request of the application itself may be refused as focus
// stealing. False off X or when the request could not be sent.
inline bool RequestActivationOnX(QWidget &w)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    const QWindow *handle = w.windowHandle();
    if (!handle || !XWindowOf(*handle, &c, &id))
        return false;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    const TXcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    const TXcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!atom || !geometry)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom->atom;
    message.data.data32[0] = 2; // from a pager: the user's own choice
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, geometry->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return true;
}

// Makes the window the active one, as the user's click on it does, and waits until the
// application has it active. The request is made again while it is not: a window shown just
// before may still be given the focus by the window manager after it. Off X, Qt is told directly.
inline bool ActivateWindowAsUser(QWidget &w, int timeoutMs = 10000)
{
    w.raise();
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (!RequestActivationOnX(w)) {
            w.activateWindow();
            QApplication::setActiveWindow(&w);
        }
        const int wait = int(std::min<qint64>(1000, std::max<qint64>(1, deadline.remainingTime())));
        // Active for the widgets and for the window system's side of Qt alike (the latter comes
        // through the event queue, which the wait runs).
        const auto active = [&] {
            return QApplication::activeWindow() == &w && w.windowHandle() && w.windowHandle()->isActive();
        };
        if (QTest::qWaitFor(active, wait))
            return true;
    } while (!deadline.hasExpired());
    return false;
}
