#include "winsys/x11/X11WindowSystem.h"

#include "winsys/x11/X11Atoms.h"
#include "winsys/x11/X11Workspaces.h"
#include "winsys/x11/X11Properties.h"
#include "winsys/x11/X11WindowTable.h"
#include "winsys/x11/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kNormalState = XCB_ICCCM_WM_STATE_NORMAL;
constexpr std::uint32_t kIconicState = XCB_ICCCM_WM_STATE_ICONIC;

}  // namespace

std::unique_ptr<X11WindowSystem> X11WindowSystem::Connect(const char* displayName, bool listen)
{
    int screen = 0;
    xcb_connection_t* conn = xcb_connect(displayName, &screen);
    if (!conn || xcb_connection_has_error(conn)) {
        if (conn)
            xcb_disconnect(conn);
        return nullptr;
    }
    std::unique_ptr<X11Atoms> atoms = X11Atoms::Intern(conn);
    if (!atoms) {
        xcb_disconnect(conn);
        return nullptr;
    }
    std::unique_ptr<X11WindowSystem> ws(new X11WindowSystem(conn, screen, std::move(atoms)));
    ws->FTable->Fill();
    if (!ws->FTable->Connected())
        return nullptr;
    ws->FTable->KeepWorkspaces();
    ws->FWorkspaces = std::make_unique<X11Workspaces>(conn, screen, *ws->FTable);
    if (listen)
        ws->Listen();
    return ws;
}

void X11WindowSystem::Listen()
{
    if (FNotifier || !QCoreApplication::instance())
        return;
    FNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(FConn), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { SocketReadable(); });
    // Events that came while nobody listened wait in xcb's queue, where the notifier cannot see them.
    ScheduleProcessing();
}

X11WindowSystem::X11WindowSystem(xcb_connection_t* conn, int screen, std::unique_ptr<X11Atoms> atoms)
    : FConn(conn), FTable(std::make_unique<X11WindowTable>(conn, screen, std::move(atoms)))
{
}

X11WindowSystem::~X11WindowSystem()
{
    FNotifier.reset();
    // Only the windows hidden now stay in the save-set: one shown again may have been
    // unmapped by its own program since, unseen yet, and must not be mapped again.
    for (const auto& [id, back] : FSaveSet)
        if (!FHidden.count(id))
            xcb_change_save_set(FConn, XCB_SET_MODE_DELETE, id);
    // A round trip before closing: requests still unread by the server when the connection
    // goes can be dropped with it. Closing it makes the server map every window still in the
    // save-set, so no window this program hid stays hidden.
    XcbReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    FWorkspaces.reset();
    FTable.reset();
    xcb_disconnect(FConn);
}

void X11WindowSystem::ProcessPendingEvents()
{
    if (FProcessing)
        return;
    FProcessing = true;
    FLastHandled = FTable->ProcessPendingEvents();
    FChanges += FLastHandled;
    Advance();
    xcb_flush(FConn);
    FProcessing = false;
    if (!FTable->Connected() && FNotifier)
        FNotifier->setEnabled(false);
}

void X11WindowSystem::SocketReadable()
{
    // Measured over periods of a tenth of a second: more than 500 events in this period and the
    // one before (2,500 a second and more) count as a flood.
    constexpr auto kRatePeriod = std::chrono::milliseconds(100);
    constexpr std::size_t kFloodEvents = 500;
    constexpr auto kBusyPause = std::chrono::milliseconds(20);
    ProcessPendingEvents();
    const auto now = std::chrono::steady_clock::now();
    if (now - FRateStart >= kRatePeriod) {
        FEventsBefore = now - FRateStart >= 2 * kRatePeriod ? 0 : FEventsNow;
        FEventsNow = 0;
        FRateStart = now;
    }
    FEventsNow += FLastHandled;
    if (FEventsNow + FEventsBefore < kFloodEvents || !FNotifier || !FTable->Connected())
        return;
    FNotifier->setEnabled(false);
    QTimer::singleShot(kBusyPause, FNotifier.get(), [this] {
        if (!FTable->Connected())
            return;
        FNotifier->setEnabled(true);
        SocketReadable();
    });
}

void X11WindowSystem::Sync()
{
    XcbReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    ProcessPendingEvents();
}

bool X11WindowSystem::WindowManagerPresent() const
{
    return FTable->WindowManagerPresent();
}

bool X11WindowSystem::IsOnScreen(HWND hWnd) const
{
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    return w && FTable->IsViewable(*w);
}

bool X11WindowSystem::ShowPending() const
{
    for (const auto& [id, h] : FHidden)
        if (h.showing)
            return true;
    return false;
}

std::function<bool(HWND)> X11WindowSystem::WindowsOfConnection(xcb_connection_t* conn)
{
    // Every id a client creates lies in the range the server gave its connection.
    const xcb_setup_t* setup = xcb_get_setup(conn);
    const std::uint32_t base = setup->resource_id_base;
    const std::uint32_t mask = setup->resource_id_mask;
    return [base, mask](HWND h) { return h.id != 0 && (static_cast<std::uint32_t>(h.id) & ~mask) == base; };
}

bool X11WindowSystem::UseQtWindowsAsOwn()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    SetOwnWindowTest(WindowsOfConnection(x11->connection()));
    return true;
}

void X11WindowSystem::ScheduleProcessing()
{
    // Events read while waiting for a reply wait in xcb's queue, where the socket notifier
    // cannot see them.
    if (FNotifier)
        QTimer::singleShot(0, FNotifier.get(), [this] { ProcessPendingEvents(); });
}

// ---------------------------------------------------------------------------------------
// Queries answered from the table

std::vector<HWND> X11WindowSystem::TopLevels()
{
    ProcessPendingEvents();
    const std::vector<xcb_window_t> windows = FTable->TopLevels();
    return std::vector<HWND>(windows.begin(), windows.end());
}

bool X11WindowSystem::Visible(HWND hWnd)
{
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    if (!w)
        return false;
    // What this program asked for counts before the server has done it.
    if (auto it = FHidden.find(w->id); it != FHidden.end())
        return it->second.showing;
    return FTable->IsViewable(*w);
}

std::string X11WindowSystem::Title(HWND hWnd)
{
    if (FTable->ReadStaleTitles())
        ScheduleProcessing();
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    return w ? FTable->Title(*w) : std::string();
}

std::string X11WindowSystem::ClassName(HWND hWnd)
{
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    return w && w->className.value ? *w->className.value : std::string();
}

std::optional<TRect> X11WindowSystem::Rect(HWND hWnd)
{
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    if (!w)
        return std::nullopt;
    // While hidden, and until the window manager has it back, the window keeps the frame it
    // had on the screen.
    auto it = FHidden.find(w->id);
    return it != FHidden.end() ? it->second.rect : FTable->OuterRect(*w);
}

HWND X11WindowSystem::FindWindow(std::string_view className, std::string_view title)
{
    const bool panel = className == "Shell_TrayWnd";
    if (!title.empty() && FTable->ReadStaleTitles())
        ScheduleProcessing();
    for (xcb_window_t id : FTable->TopLevels()) {
        const auto* w = FTable->Find(id);
        if (!w)
            continue;
        if (!title.empty() && FTable->Title(*w) != title)
            continue;
        if (panel) {
            // The desktop's panel: the first shown window of the dock type.
            if (w->windowType.value == FTable->Atoms()._NET_WM_WINDOW_TYPE_DOCK && FTable->IsViewable(*w))
                return HWND(id);
        } else if (className.empty() || (w->className.value && *w->className.value == className)) {
            return HWND(id);
        }
    }
    return HWND();
}

TRect X11WindowSystem::PrimaryScreen()
{
    return FTable->PrimaryMonitor();
}

TRect X11WindowSystem::VirtualScreen()
{
    return FTable->VirtualScreen();
}

WorkspaceSystem* X11WindowSystem::Workspaces()
{
    if (!FWorkspaces)
        return nullptr;
    ProcessPendingEvents();
    return FWorkspaces->Available() ? FWorkspaces.get() : nullptr;
}

bool X11WindowSystem::IsShellWindow(HWND hWnd)
{
    const auto* w = FTable->Find(static_cast<xcb_window_t>(hWnd.id));
    if (!w)
        return false;
    const X11Atoms& a = FTable->Atoms();
    return w->windowType.value == a._NET_WM_WINDOW_TYPE_DOCK || w->windowType.value == a._NET_WM_WINDOW_TYPE_DESKTOP;
}

// ---------------------------------------------------------------------------------------
// Hiding and showing

bool X11WindowSystem::Hide(HWND hWnd)
{
    ++FChanges;
    const auto id = static_cast<xcb_window_t>(hWnd.id);
    auto it = FHidden.find(id);
    if (!FTable->Find(id)) {
        Forget(id);
        return false;
    }
    if (!Visible(hWnd))
        return false;
    if (it != FHidden.end()) {
        // Hidden again before the window manager took it back: what the hiding changed stays
        // as it is (the position flag above all, which the manager still reads when it gets
        // to the map), until the window is back for good.
        it->second.showing = false;
        it->second.stateRewritten = false;
        Withdraw(id, it->second);
    } else {
        StartHiding(id);
    }
    xcb_flush(FConn);
    return true;
}

bool X11WindowSystem::Show(HWND hWnd)
{
    ++FChanges;
    const auto id = static_cast<xcb_window_t>(hWnd.id);
    const auto* w = FTable->Find(id);
    auto it = FHidden.find(id);
    if (!w) {
        Forget(id);
        return false;
    }
    const bool wasVisible = Visible(hWnd);
    // Only what this program hid is shown: a window its own program withdrew stays so.
    if (it == FHidden.end() || it->second.showing)
        return wasVisible;
    if (w->mapped.value && w->mapped.stamp > it->second.hideStamp)
        Finish(id, it->second);  // its program has shown it again already
    else
        StartShowing(id, it->second);
    xcb_flush(FConn);
    return wasVisible;
}

void X11WindowSystem::StartHiding(std::uint32_t id)
{
    const auto* w = FTable->Find(id);
    Hidden h;
    h.rect = FTable->OuterRect(*w);
    h.managed = w->wmState.value.has_value() || FTable->WindowManagerPresent();
    h.netWmState = w->netWmState.value;
    // In the save-set, the server maps the window again if this program's connection ends.
    // It stays there when shown again, until someone else unmaps it (see Advance).
    if (FSaveSet.emplace(id, 0).second)
        xcb_change_save_set(FConn, XCB_SET_MODE_INSERT, id);
    Withdraw(id, h);
    FHidden[id] = std::move(h);
}

void X11WindowSystem::Withdraw(std::uint32_t id, Hidden& h)
{
    const auto* w = FTable->Find(id);
    if (h.managed && !h.hintsChanged) {
        // A window manager places a window anew when it comes back unless its position
        // counts as asked for; the flag goes away again once the window is back.
        const std::optional<xcb_size_hints_t>& hints = w->normalHints.value;
        const std::uint32_t given = XCB_ICCCM_SIZE_HINT_US_POSITION | XCB_ICCCM_SIZE_HINT_P_POSITION;
        if (!hints || !(hints->flags & given)) {
            xcb_size_hints_t changed = hints.value_or(xcb_size_hints_t{});
            changed.flags |= XCB_ICCCM_SIZE_HINT_US_POSITION;
            xcb_icccm_set_wm_normal_hints(FConn, id, &changed);
            h.hintsChanged = true;
            h.originalHints = hints;
        }
    }
    const auto unmap = xcb_unmap_window(FConn, id);
    h.hideStamp = FTable->ReplyStamp(unmap.sequence);
    if (h.managed)
        SendWithdrawal(id);
}

void X11WindowSystem::SendWithdrawal(std::uint32_t id)
{
    // The withdrawal notice a window manager expects from a client that unmaps itself, sent
    // to the root as the window manager listens there; an X event is always 32 bytes.
    xcb_unmap_notify_event_t ev{};
    ev.response_type = XCB_UNMAP_NOTIFY;
    ev.event = FTable->Root();
    ev.window = id;
    ev.from_configure = 0;
    char buffer[32] = {};
    std::memcpy(buffer, &ev, std::min(sizeof ev, sizeof buffer));
    xcb_send_event(FConn, 0, FTable->Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   buffer);
}

void X11WindowSystem::StartShowing(std::uint32_t id, Hidden& h)
{
    const auto* w = FTable->Find(id);
    const X11Atoms& a = FTable->Atoms();
    if (!h.userTimeCookie && (h.managed || FTable->WindowManagerPresent())) {
        // A user time of 0 tells the window manager not to give the window the focus; the
        // old value is read in the same go and put back once the window is managed again
        // (read once: shown again after being hidden again, it is still 0).
        xcb_window_t target = id;
        if (w->userTimeWindow.value != XCB_NONE && FTable->Find(w->userTimeWindow.value))
            target = w->userTimeWindow.value;
        h.userTimeWindow = target;
        h.userTimeCookie = xcb_ewmh_get_wm_user_time(a.Ewmh(), target).sequence;
        xcb_ewmh_set_wm_user_time(a.Ewmh(), target, 0);
    }
    // The state it had (maximized, say), for the window manager to take it back with.
    if (!h.netWmState.empty())
        xcb_ewmh_set_wm_state(a.Ewmh(), id, static_cast<std::uint32_t>(h.netWmState.size()), h.netWmState.data());
    const auto map = xcb_map_window(FConn, id);
    h.showStamp = FTable->ReplyStamp(map.sequence);
    h.showing = true;
}

void X11WindowSystem::Finish(std::uint32_t id, Hidden& h)
{
    const X11Atoms& a = FTable->Atoms();
    if (h.userTimeCookie) {
        XcbReply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(FConn, xcb_get_property_cookie_t{*h.userTimeCookie}, nullptr));
        if (std::optional<std::uint32_t> old = X11Properties::Cardinal(r.get()))
            xcb_ewmh_set_wm_user_time(a.Ewmh(), h.userTimeWindow, *old);
        else
            xcb_delete_property(FConn, h.userTimeWindow, a._NET_WM_USER_TIME);
        ScheduleProcessing();
    }
    if (h.hintsChanged) {
        if (h.originalHints)
            xcb_icccm_set_wm_normal_hints(FConn, id, &*h.originalHints);
        else
            xcb_delete_property(FConn, id, XCB_ATOM_WM_NORMAL_HINTS);
    }
    // From here on, an unmap of the window is someone else's.
    const auto* w = FTable->Find(id);
    FSaveSet[id] = h.showing ? h.showStamp : w ? w->mapped.stamp : 0;
    FHidden.erase(id);
}

void X11WindowSystem::LeaveSaveSet(std::uint32_t id)
{
    if (FSaveSet.erase(id))
        xcb_change_save_set(FConn, XCB_SET_MODE_DELETE, id);
}

void X11WindowSystem::Forget(std::uint32_t id)
{
    auto it = FHidden.find(id);
    if (it == FHidden.end()) {
        // Out of the table's sight it may still exist, and must not be mapped at the end
        // (a destroyed window has left the save-set by itself; the error is not waited for).
        LeaveSaveSet(id);
        return;
    }
    // One hidden here stays in the server's save-set, so that it comes back at the end.
    if (it->second.userTimeCookie)
        xcb_discard_reply(FConn, *it->second.userTimeCookie);
    FHidden.erase(it);
    FSaveSet.erase(id);
}

void X11WindowSystem::AdvanceOne(std::uint32_t id, Hidden& h, const X11WindowTable::Window& w)
{
    if (h.showing) {
        // Back once the window manager has taken it again (in the state its program asks
        // for), or once the server has mapped it in no frame: where there is no window
        // manager, or one that frames nothing (the map went past it, so it has seen it).
        // Unmapped since the map (by an unmap, not just read as unmapped while the window
        // manager frames it), it is back too, and withdrawn by someone else: this program
        // hides a window only after it counts as back.
        const bool taken = w.wmState.stamp > h.showStamp && w.wmState.value &&
                           (*w.wmState.value == kNormalState || *w.wmState.value == kIconicState);
        const X11WindowTable::Window* top = FTable->TopOf(w);
        const bool mappedUnframed = top && top->id == w.id && FTable->IsViewable(w) && w.mapped.stamp > h.showStamp;
        const bool unmappedSince = !w.mapped.value && w.unmapSeen > h.showStamp;
        if (taken || mappedUnframed || unmappedSince)
            Finish(id, h);
        return;
    }
    if (w.mapped.value && w.mapped.stamp > h.hideStamp) {
        Finish(id, h);  // its own program has shown it again
        return;
    }
    // A window manager drops _NET_WM_STATE when it lets a window go; written back at once,
    // the state is there too when the server maps the window after this program died.
    if (!h.netWmState.empty() && !h.stateRewritten && w.netWmState.stamp > h.hideStamp && w.netWmState.value.empty()) {
        xcb_ewmh_set_wm_state(FTable->Atoms().Ewmh(), id, static_cast<std::uint32_t>(h.netWmState.size()),
                              h.netWmState.data());
        h.stateRewritten = true;
    }
}

void X11WindowSystem::Advance()
{
    // Moves every hidden or showing window on by what the events just told of it.
    std::optional<std::vector<xcb_window_t>> changed = FTable->TakeChanged();
    if (FSaveSet.empty())
        return;
    std::vector<std::uint32_t> ids;
    if (!changed) {
        for (const auto& [id, back] : FSaveSet)
            ids.push_back(id);
    } else {
        for (xcb_window_t id : *changed)
            if (FSaveSet.count(id))
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    for (std::uint32_t id : ids) {
        const auto* w = FTable->Find(id);
        if (!w) {
            Forget(id);  // closed, most likely
            continue;
        }
        if (auto it = FHidden.find(id); it != FHidden.end())
            AdvanceOne(id, it->second, *w);
        // Back, and unmapped since by someone else (its own program withdrew it, a window
        // manager iconified it or put it on another workspace): mapped at this program's end,
        // it would come back against their will.
        if (!w->mapped.value && !FHidden.count(id) && w->unmapSeen > FSaveSet[id])
            LeaveSaveSet(id);
    }
}
