/*
 * Acts on a display as a separate X client of the tests: makes and changes windows, plays the part
 * of other programs, and reads back what the server holds. Requests are only queued by xcb, so the
 * methods that change something call Sync(), after which the server has handled them. Readers wait
 * for a reply and turn a failed one into an empty or neutral value. A window manager reacts later,
 * in its own process, which no round trip covers; WaitFor() polls for such results.
 */
#include "XProbe.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands out replies allocated with malloc, for the caller to free. A null reply may be wrapped
// too: the deleter is not run for it.
template <class T>
Reply<T> Own(T* p)
{
    return Reply<T>(p, &std::free);
}

}  // namespace

XProbe::XProbe(const std::string& display)
{
    int screen = 0;
    FConn = xcb_connect(display.c_str(), &screen);
    // xcb_connect returns an object even on failure, and it must still be released. The destructor
    // does not run when a constructor throws, so that happens here.
    if (xcb_connection_has_error(FConn)) {
        xcb_disconnect(FConn);
        throw std::runtime_error("cannot connect to " + display);
    }
    // The screen number comes from the display name: ":5.1" gives 1, so one step along the list of
    // roots.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConn));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    FRoot = it.data->root;
    FVisual = it.data->root_visual;
    FWhite = it.data->white_pixel;
}

XProbe::~XProbe()
{
    xcb_disconnect(FConn);
}

xcb_atom_t XProbe::Atom(const std::string& name)
{
    auto r = Own(xcb_intern_atom_reply(FConn, xcb_intern_atom(FConn, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return r ? r->atom : XCB_NONE;
}

void XProbe::Sync()
{
    // The server handles one connection's requests in order, so this reply proves that all those
    // sent before it were handled.
    Own(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
}

xcb_window_t XProbe::Create(const WindowSpec& spec)
{
    const xcb_window_t w = xcb_generate_id(FConn);
    std::uint32_t mask = XCB_CW_OVERRIDE_REDIRECT;
    std::vector<std::uint32_t> values;
    // The values must follow the order of their mask bits, lowest first: background pixel before
    // override-redirect. An input-only window may have no background, and needs depth 0 and border
    // 0, or the server refuses it.
    if (!spec.inputOnly) {
        mask |= XCB_CW_BACK_PIXEL;
        values.push_back(FWhite);
    }
    values.push_back(spec.overrideRedirect ? 1 : 0);
    xcb_create_window(FConn, static_cast<std::uint8_t>(spec.inputOnly ? 0 : XCB_COPY_FROM_PARENT), w, FRoot, static_cast<std::int16_t>(spec.rect.Left),
                      static_cast<std::int16_t>(spec.rect.Top), static_cast<std::uint16_t>(spec.rect.Width()),
                      static_cast<std::uint16_t>(spec.rect.Height()), static_cast<std::uint16_t>(spec.inputOnly ? 0 : spec.border),
                      spec.inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      spec.inputOnly ? XCB_COPY_FROM_PARENT : FVisual, mask, values.data());
    if (spec.latin1)
        SetBytes(w, "WM_NAME", "STRING", spec.title);
    else if (!spec.title.empty())
        SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", spec.title);
    // Two strings, each with its own terminator: a class "Foo" gives "probe", 0, "Foo", 0, 10
    // bytes in all.
    if (!spec.className.empty())
        SetBytes(w, "WM_CLASS", "STRING", std::string("probe") + '\0' + spec.className + '\0');
    if (!spec.type.empty())
        SetCard32(w, "_NET_WM_WINDOW_TYPE", "ATOM", {Atom("_NET_WM_WINDOW_TYPE_" + spec.type)});
    if (spec.userPosition) {
        std::vector<std::uint32_t> hints(18, 0);
        // The flags USPosition and USSize: the user chose the place and size.
        hints[0] = 1 | 2;
        SetCard32(w, "WM_NORMAL_HINTS", "WM_SIZE_HINTS", hints);
    }
    // Mapped last, so that a window manager finds the properties set when it takes the window
    // over.
    if (spec.map)
        xcb_map_window(FConn, w);
    Sync();
    return w;
}

void XProbe::Map(xcb_window_t w)
{
    xcb_map_window(FConn, w);
    Sync();
}

void XProbe::Unmap(xcb_window_t w)
{
    xcb_unmap_window(FConn, w);
    Sync();
}

void XProbe::Destroy(xcb_window_t w)
{
    xcb_destroy_window(FConn, w);
    Sync();
}

void XProbe::Raise(xcb_window_t w)
{
    const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
    // Stacking is among siblings, so a framed window rises only if its frame does.
    xcb_configure_window(FConn, TopOf(w), XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    Sync();
}

void XProbe::SetBytes(xcb_window_t w, const std::string& prop, const std::string& type, const std::string& bytes)
{
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, w, Atom(prop), Atom(type), 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
    Sync();
}

void XProbe::SetCard32(xcb_window_t w, const std::string& prop, const std::string& type,
                       const std::vector<std::uint32_t>& items)
{
    // The length counts items of 32 bits, not bytes: {1, 0} is 2.
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, w, Atom(prop), Atom(type), 32,
                        static_cast<std::uint32_t>(items.size()), items.data());
    Sync();
}

bool XProbe::Maximize(xcb_window_t w, bool on)
{
    const xcb_atom_t vert = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = Atom("_NET_WM_STATE");
    ev.data.data32[0] = on ? 1 : 0;  // add or remove
    ev.data.data32[1] = vert;
    ev.data.data32[2] = horz;
    ev.data.data32[3] = 1;
    char buf[32] = {};
    std::memcpy(buf, &ev, sizeof ev);
    // Sent to the root with the masks a window manager selects there, so the manager receives the
    // request and carries it out.
    xcb_send_event(FConn, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buf);
    Sync();
    return WaitFor([&] {
        auto s = Card32(w, "_NET_WM_STATE");
        if (!s)
            return false;
        int found = 0;
        for (std::uint32_t a : *s)
            found += a == vert || a == horz;
        // One direction alone counts 1, which is neither state, so the wait goes on.
        return found == (on ? 2 : 0);
    });
}

void XProbe::Focus(xcb_window_t w)
{
    xcb_set_input_focus(FConn, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    Sync();
}

std::uint8_t XProbe::MapState(xcb_window_t w)
{
    auto r = Own(xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, w), nullptr));
    return r ? r->map_state : static_cast<std::uint8_t>(XCB_MAP_STATE_UNMAPPED);
}

xcb_window_t XProbe::TopOf(xcb_window_t w)
{
    // Climbs until the parent is the root: a framed window gives its outermost frame, an unframed
    // one itself. A window that is gone gives XCB_NONE.
    for (int i = 0; i < 32; ++i) {
        auto r = Own(xcb_query_tree_reply(FConn, xcb_query_tree(FConn, w), nullptr));
        if (!r)
            return XCB_NONE;
        if (r->parent == FRoot)
            return w;
        w = r->parent;
    }
    return XCB_NONE;
}

TRect XProbe::OuterRect(xcb_window_t w)
{
    const xcb_window_t top = TopOf(w);
    auto g = Own(xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, top), nullptr));
    if (!g)
        return TRect{};
    // The position is the border's outer corner but the width leaves the border out: x 50, width
    // 200, border 2 end at 254.
    return TRect{g->x, g->y, g->x + g->width + 2 * g->border_width, g->y + g->height + 2 * g->border_width};
}

std::vector<xcb_window_t> XProbe::RootChildrenTopFirst()
{
    auto r = Own(xcb_query_tree_reply(FConn, xcb_query_tree(FConn, FRoot), nullptr));
    std::vector<xcb_window_t> out;
    if (!r)
        return out;
    const xcb_window_t* c = xcb_query_tree_children(r.get());
    // The server lists children from the bottom up.
    for (int i = xcb_query_tree_children_length(r.get()) - 1; i >= 0; --i)
        out.push_back(c[i]);
    return out;
}

xcb_window_t XProbe::FocusWindow()
{
    auto r = Own(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    return r ? r->focus : XCB_NONE;
}

std::optional<std::vector<std::uint32_t>> XProbe::Card32(xcb_window_t w, const std::string& prop)
{
    // Reads at most 1024 items, of whatever type. A missing property gives nullopt, one present
    // but empty an empty vector.
    auto r = Own(xcb_get_property_reply(FConn, xcb_get_property(FConn, 0, w, Atom(prop), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!r || r->type == XCB_NONE || r->format != 32)
        return std::nullopt;
    const auto* d = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(d, d + xcb_get_property_value_length(r.get()) / 4);
}

bool XProbe::WindowManagerReady()
{
    auto check = Card32(FRoot, "_NET_SUPPORTING_WM_CHECK");
    if (!check || check->empty())
        return false;
    // The window named on the root must name itself. After a manager dies the root's property can
    // remain, but its window is gone and this read fails.
    auto self = Card32((*check)[0], "_NET_SUPPORTING_WM_CHECK");
    return self && !self->empty() && (*self)[0] == (*check)[0];
}

bool XProbe::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the clock, so the condition runs at least once, and again after the last
        // sleep.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
