/*
 * Asks the X server about single windows and sends it, or the window manager, requests to change
 * them. The functions keep no window state: they fetch Qt's connection on each call and return a
 * neutral answer when there is none. Queries block until their reply arrives, while changes are
 * queued and flushed without waiting for the outcome. Whether a window is mapped or managed
 * decides if a change goes to the manager as a message or straight into a property, so those tests
 * come before the write.
 */
#include "toolkit/X11Window.h"

#include "winsys/x11/XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstring>
#include <vector>

namespace {

template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

// Null before the application object exists and on a platform other than X11. The connection
// belongs to Qt, so nothing here may close it.
xcb_connection_t* Connection()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

// The root of the first screen in the server's setup data. The connection must not be null.
xcb_window_t RootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

constexpr std::uint32_t NET_WM_STATE_REMOVE = 0;
constexpr std::uint32_t NET_WM_STATE_ADD = 1;

}  // namespace

bool TX11Window::Available()
{
    return Connection() != nullptr;
}

std::uint32_t TX11Window::Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;
    // The 0 is only_if_exists: a name the server does not know yet is created, so a result of 0
    // means a failed request and not an unknown name. Each call waits for the server.
    auto reply = Wrap(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

std::optional<QSize> TX11Window::RootSize()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    auto g = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, RootOf(c)), nullptr));
    if (!g)
        return std::nullopt;
    return QSize(g->width, g->height);
}

bool TX11Window::IsMapped(std::uint64_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return false;
    auto attr = Wrap(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window)), nullptr));
    // A window that is mapped under an unmapped ancestor (unviewable) counts as mapped here,
    // whereas FrameMargins insists on a viewable one.
    return attr && attr->map_state != XCB_MAP_STATE_UNMAPPED;
}

bool TX11Window::IsManaged(std::uint64_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return false;
    // A window manager marks the windows it manages with WM_STATE Normal (1) or Iconic (3); a
    // withdrawn window has none, or Withdrawn (0).
    const xcb_atom_t wmState = Atom("WM_STATE");
    // The property is asked for with its own atom as the type; one of another type comes back with
    // an empty value and fails the length test. The length is in bytes, so 4 means that at least
    // the state field is there.
    auto reply = Wrap(
        xcb_get_property_reply(c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window), wmState, wmState, 0, 2), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    const auto state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return state == 1 || state == 3;
}

std::optional<QMargins> TX11Window::FrameMargins(std::uint64_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return std::nullopt;
    const auto w = static_cast<xcb_window_t>(window);
    auto attr = Wrap(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (!attr || attr->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    // The frame is the ancestor that is a child of the root (the window itself without a manager).
    xcb_window_t frame = w;
    // Climbs one parent at a time, with a round trip for each. For a client inside a frame on the
    // root, the first pass moves to the frame and the second finds the root as its parent and
    // stops.
    for (;;) {
        auto tree = Wrap(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    // No frame is a known answer, zero margins, and differs from the empty result that means
    // unknown.
    if (frame == w)
        return QMargins();
    // A window manager that says how wide its frame is (left, right, top, bottom) is believed:
    // its frame may not have caught up with a change of the window's size yet.
    static const xcb_atom_t extentsAtom = Atom("_NET_FRAME_EXTENTS");
    // The atom is looked up once for the whole run. If that lookup gave 0, the margins are worked
    // out from the geometries below.
    if (extentsAtom) {
        auto extents = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
            const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
            // The bound drops absurd values and keeps the casts to int in range. QMargins takes
            // left, top, right, bottom, so the middle two change places: a property of 1, 1, 24, 4
            // becomes QMargins(1, 24, 1, 4).
            if (e[0] < 10000 && e[1] < 10000 && e[2] < 10000 && e[3] < 10000)
                return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
        }
    }
    auto client = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    auto outer = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    auto origin = Wrap(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, RootOf(c), 0, 0), nullptr));
    // A window can vanish between the requests; one missing reply makes the whole answer unknown.
    if (!client || !outer || !origin)
        return std::nullopt;
    const int outerLeft = outer->x;
    const int outerTop = outer->y;
    // X reports a window's size without its border, but its position is the border's outer corner,
    // so the border is added on both sides.
    const int outerWidth = outer->width + 2 * outer->border_width;
    const int outerHeight = outer->height + 2 * outer->border_width;
    const int left = origin->dst_x - outerLeft;
    const int top = origin->dst_y - outerTop;
    // Example: a frame at 100,50 sized 410x330 with border 1 is 412x332 outside. A 400x300 client
    // whose origin is at 106,75 on the root gives left 6, top 25, right 412 - 6 - 400 = 6 and
    // bottom 332 - 25 - 300 = 7.
    const QMargins m(left, top, outerWidth - left - client->width, outerHeight - top - client->height);
    // A frame caught while it is being resized around the window says nothing.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return std::nullopt;
    return m;
}

void TX11Window::SetNetWmState(std::uint64_t window, const char* state, bool on)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_atom_t netWmState = Atom("_NET_WM_STATE");
    const xcb_atom_t stateAtom = Atom(state);
    // Both tests are needed: a minimised window is usually unmapped and yet still managed.
    if (IsMapped(window) || IsManaged(window)) {
        // A mapped window, and a minimised one, belong to the window manager, which is asked by a
        // client message (EWMH); a write of the property would race the manager's own writes.
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = netWmState;
        ev.data.data32[0] = on ? NET_WM_STATE_ADD : NET_WM_STATE_REMOVE;
        ev.data.data32[1] = stateAtom;
        ev.data.data32[3] = 1;  // the request comes from an application
        // The event names the window but is sent to the root, with the two substructure masks,
        // because that is where a window manager listens.
        xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
        return;
    }
    // An unmapped window is mapped with the states its property lists.
    auto reply = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* begin = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(begin, begin + xcb_get_property_value_length(reply.get()) / 4);
    }
    // Removing the atom before adding it keeps the list free of a second copy when the state is
    // already on. Other states in the list are kept, and a missing or mistyped property counts as
    // an empty list.
    std::erase(atoms, stateAtom);
    if (on)
        atoms.push_back(stateAtom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void TX11Window::Activate(std::uint64_t window, std::uint32_t time)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(window);
    ev.type = Atom("_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2;  // the request comes from a pager
    ev.data.data32[1] = time;
    xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

void TX11Window::SetOnEveryDesktopBeforeMap(std::uint64_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window || IsMapped(window) || IsManaged(window))
        return;
    // A window the manager already has is asked by a client message instead (and some managers,
    // openbox among them, raise a window made sticky that way: above a dialog shown meanwhile).
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    xcb_flush(c);
}

void TX11Window::SetStringProperty(std::uint64_t window, const char* name, const QByteArray& value)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    // Format 8 makes the length a count of bytes. The terminating zero is not part of the value.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), Atom(name), Atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
    xcb_flush(c);
}

std::uint32_t TX11Window::Move(std::uint64_t window, std::optional<int> x, std::optional<int> y)
{
    xcb_connection_t* c = Connection();
    if (!c || !window || (!x && !y))
        return 0;
    // The server reads the values packed in the order of the mask bits, with no gap for an absent
    // one. With y = -5 alone, the mask holds just the Y bit and values[0] is 0xFFFFFFFB, which the
    // server takes as a signed -5.
    std::uint16_t mask = 0;
    std::uint32_t values[2];
    int n = 0;
    if (x) {
        mask |= XCB_CONFIG_WINDOW_X;
        values[n++] = static_cast<std::uint32_t>(*x);
    }
    if (y) {
        mask |= XCB_CONFIG_WINDOW_Y;
        values[n++] = static_cast<std::uint32_t>(*y);
    }
    const xcb_void_cookie_t cookie = xcb_configure_window(c, static_cast<xcb_window_t>(window), mask, values);
    xcb_flush(c);
    return cookie.sequence;
}

void TX11Window::Configure(std::uint64_t window, const QRect& client)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return;
    // The order must follow the mask bits: x, y, width, height. Under a window manager this is a
    // request that the manager may alter or refuse.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
                                    static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
}

bool TX11Window::SizedByWindowManager(std::uint64_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window)
        return false;
    const xcb_atom_t states[] = {Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                                 Atom("_NET_WM_STATE_FULLSCREEN")};
    auto reply = Wrap(xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window), Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* begin = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = begin + xcb_get_property_value_length(reply.get()) / 4;
    // One match is enough. The test against XCB_ATOM_NONE keeps a state whose atom lookup failed
    // from matching a zero in the property.
    for (const xcb_atom_t* a = begin; a != end; ++a)
        for (xcb_atom_t s : states)
            if (*a == s && s != XCB_ATOM_NONE)
                return true;
    return false;
}
