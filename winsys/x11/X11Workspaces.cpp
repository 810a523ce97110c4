// The window manager's workspaces on X11, as a pager reaches them.
#include "winsys/x11/X11Workspaces.h"

#include "winsys/x11/XcbReply.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr auto kAnswerWait = std::chrono::seconds(1);

bool Has(const std::vector<xcb_atom_t>& list, xcb_atom_t a)
{
    return std::find(list.begin(), list.end(), a) != list.end();
}

// A message about the root to the window manager. libxcb-ewmh names no window in the
// messages it sends for the root's properties, and managers (openbox) only take them when
// they name the root, as the standard says.
xcb_void_cookie_t SendRootMessage(xcb_connection_t* conn, xcb_window_t root, xcb_atom_t type, std::uint32_t d0,
                                  std::uint32_t d1)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = root;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    char buffer[32] = {};
    std::memcpy(buffer, &ev, sizeof ev < sizeof buffer ? sizeof ev : sizeof buffer);
    return xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buffer);
}

}  // namespace

X11Workspaces::X11Workspaces(xcb_connection_t* conn, int screen, X11WindowTable& table)
    : FConn(conn), FScreen(screen), FTable(table), FEwmh(table.Atoms().Ewmh())
{
    const std::string name = "_NET_DESKTOP_LAYOUT_S" + std::to_string(screen);
    XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    if (r)
        FLayoutSelection = r->atom;
}

X11Workspaces::~X11Workspaces()
{
    // The selection and the layout go with the window that owns them; the layout property
    // stays for the manager, as another pager's would.
    if (FLayoutOwner != XCB_NONE)
        xcb_destroy_window(FConn, FLayoutOwner);
}

bool X11Workspaces::Available() const
{
    const auto& supported = FTable.RootWorkspaces().supported.value;
    return FTable.WindowManagerPresent() && Has(supported, FEwmh->_NET_NUMBER_OF_DESKTOPS) &&
           Has(supported, FEwmh->_NET_CURRENT_DESKTOP) && Has(supported, FEwmh->_NET_WM_DESKTOP);
}

bool X11Workspaces::Waiting(const Asked& asked, std::uint64_t answerStamp) const
{
    return answerStamp < asked.stamp && std::chrono::steady_clock::now() - asked.at < kAnswerWait;
}

int X11Workspaces::Count()
{
    return static_cast<int>(FTable.RootWorkspaces().count.value.value_or(0));
}

void X11Workspaces::RequestCount(int count)
{
    SendRootMessage(FConn, FTable.Root(), FEwmh->_NET_NUMBER_OF_DESKTOPS, static_cast<std::uint32_t>(std::max(1, count)), 0);
    xcb_flush(FConn);
}

void X11Workspaces::SetLayout(int cols, int rows)
{
    // A pager that sets the layout owns the layout selection of the screen while it runs.
    if (FLayoutOwner == XCB_NONE && FLayoutSelection != XCB_NONE) {
        FLayoutOwner = xcb_generate_id(FConn);
        const std::uint32_t values[] = {1};
        xcb_create_window(FConn, 0, FLayoutOwner, FTable.Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_set_selection_owner(FConn, FLayoutOwner, FLayoutSelection, XCB_CURRENT_TIME);
    }
    xcb_ewmh_set_desktop_layout(FEwmh, FScreen, XCB_EWMH_WM_ORIENTATION_HORZ, static_cast<std::uint32_t>(cols),
                                static_cast<std::uint32_t>(rows), XCB_EWMH_WM_TOPLEFT);
    xcb_flush(FConn);
}

int X11Workspaces::Current()
{
    const auto& current = FTable.RootWorkspaces().current;
    if (FSwitch && Waiting(*FSwitch, current.stamp))
        return FSwitch->workspace;
    FSwitch.reset();
    return current.value ? static_cast<int>(*current.value) : 0;
}

void X11Workspaces::SwitchTo(int workspace, std::uint32_t time)
{
    const auto cookie =
        SendRootMessage(FConn, FTable.Root(), FEwmh->_NET_CURRENT_DESKTOP, static_cast<std::uint32_t>(workspace), time);
    FSwitch = Asked{workspace, FTable.ReplyStamp(cookie.sequence), std::chrono::steady_clock::now()};
    xcb_flush(FConn);
}

int X11Workspaces::WorkspaceOf(HWND window)
{
    const auto id = static_cast<xcb_window_t>(window.id);
    const X11WindowTable::Window* w = FTable.Find(id);
    if (!w)
        return kNoWorkspace;
    if (auto it = FMoves.find(id); it != FMoves.end()) {
        if (Waiting(it->second, w->desktop.stamp))
            return it->second.workspace;
        FMoves.erase(it);
    }
    // Managed (WM_STATE Normal, or Iconic for a manager that says so of windows on other
    // workspaces), on a workspace, and not minimised.
    const auto& state = w->netWmState.value;
    if (!w->wmState.value || *w->wmState.value == 0 || !w->desktop.value || Has(state, FEwmh->_NET_WM_STATE_HIDDEN))
        return kNoWorkspace;
    if (*w->desktop.value == kAllDesktops || Has(state, FEwmh->_NET_WM_STATE_STICKY))
        return kEveryWorkspace;
    return static_cast<int>(*w->desktop.value);
}

void X11Workspaces::MoveTo(HWND window, int workspace)
{
    const auto id = static_cast<xcb_window_t>(window.id);
    const std::uint32_t desktop = workspace == kEveryWorkspace ? kAllDesktops : static_cast<std::uint32_t>(workspace);
    const auto cookie = xcb_ewmh_request_change_wm_desktop(FEwmh, FScreen, id, desktop, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    FMoves[id] = Asked{workspace, FTable.ReplyStamp(cookie.sequence), std::chrono::steady_clock::now()};
    xcb_flush(FConn);
}
