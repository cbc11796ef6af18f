#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The X connection and the window's id, when the window lives on an X server and has been made.
bool xWindow(const QWindow &window, xcb_connection_t **connection, xcb_window_t *id)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.handle())
        return false;
    *connection = x11->connection();
    *id = xcb_window_t(window.winId());
    return true;
}

} // namespace

std::optional<QMargins> WindowFrameExtents(const QWindow &window)
{
    xcb_connection_t *c = nullptr;
    xcb_window_t id = 0;
    if (!xWindow(window, &c, &id))
        return std::nullopt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply<xcb_get_property_reply_t> prop(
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
    if (!xWindow(window, &c, &id))
        return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}
