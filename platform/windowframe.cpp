/*
 * Reads a top-level window's frame margins and its on-screen rectangle from the X server. Each
 * answer is an empty optional off X, before the window exists, or when a reply is missing or
 * malformed. FrameMarginsOf prefers the server's _NET_FRAME_EXTENTS and otherwise compares Qt's
 * own geometry with its frame geometry. OuterGeometry grows the client rectangle by those margins.
 */
#include "platform/windowframe.h"

#include "platform/xconnection.h"

#include <QWidget>
#include <QWindow>

#include <cstring>

std::optional<QMargins> WindowFrameExtents(const QWindow &window)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    if (!XWindowOf(window, &c, &id))
        return std::nullopt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    const TXcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const TXcbReply<xcb_get_property_reply_t> prop(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!prop || prop->type != XCB_ATOM_CARDINAL || prop->format != 32 || xcb_get_property_value_length(prop.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(prop.get()));
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

std::optional<QRect> WindowOnScreen(const QWindow &window)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    if (!XWindowOf(window, &c, &id))
        return std::nullopt;
    const TXcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const TXcbReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

QMargins FrameMarginsOf(const QWidget &w)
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
    // Example: client (10, 30, 200x100) inside frame (5, 5, 210x130) gives left 5, top 25, right
    // 214 - 209 = 5 and bottom 134 - 129 = 5.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QRect OuterGeometry(const QWidget &w)
{
    return w.geometry().marginsAdded(FrameMarginsOf(w));
}
