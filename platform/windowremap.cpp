#include "platform/windowremap.h"

#include "platform/xconnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr quint32 WithdrawnState = 0;

xcb_atom_t wmStateAtom(xcb_connection_t *c)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "WM_STATE";
        const TXcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
        if (reply)
            atom = reply->atom;
    }
    return atom;
}

// Held: a WM_STATE other than withdrawn, or a parent other than the root (the manager's frame).
// Both requests go out before either answer is awaited: one round trip.
bool held(xcb_connection_t *c, xcb_window_t id)
{
    const xcb_atom_t state = wmStateAtom(c);
    const xcb_get_property_cookie_t stateCookie = xcb_get_property(c, 0, id, state, state, 0, 2);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, id);
    const TXcbReply<xcb_get_property_reply_t> prop(xcb_get_property_reply(c, stateCookie, nullptr));
    const TXcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr));
    if (!tree)
        return false; // the window is gone: nothing holds it
    if (tree->parent != tree->root)
        return true;
    if (!prop || prop->format != 32 || xcb_get_property_value_length(prop.get()) < 4)
        return false;
    return *static_cast<const quint32 *>(xcb_get_property_value(prop.get())) != WithdrawnState;
}

// Top-level windows that are about to be shown wait for the manager first. A window's show event
// comes before the window is mapped.
class TRemapGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the program's own show: the system's (a window coming back from minimized) is
        // not a new map.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWindowType()) {
            const auto *window = static_cast<QWindow *>(watched);
            if (window->isTopLevel() && window->handle())
                WaitUntilManagerLetsGo(*window);
        }
        return false;
    }
};

} // namespace

bool WindowHeldByManager(const QWindow &window)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    return XWindowOf(window, &c, &id) && held(c, id);
}

bool WaitUntilManagerLetsGo(const QWindow &window, int timeoutMs)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    if (!XWindowOf(window, &c, &id))
        return true;
    // The manager works on its own: asking the server again is all the waiting needs, no event of
    // ours has to be handled meanwhile.
    const QDeadlineTimer deadline(timeoutMs);
    while (held(c, id)) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void InstallWindowRemapGuard()
{
    static TRemapGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new TRemapGuard(qApp);
    qApp->installEventFilter(guard);
}
