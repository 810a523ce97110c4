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
#include <thread>

namespace {

constexpr std::uint32_t kNormalState = XCB_ICCCM_WM_STATE_NORMAL;
constexpr std::uint32_t kIconicState = XCB_ICCCM_WM_STATE_ICONIC;

}  // namespace

std::unique_ptr<X11WindowSystem> X11WindowSystem::Connect(const char* displayName)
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
    if (QCoreApplication::instance()) {
        ws->FNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn), QSocketNotifier::Read);
        X11WindowSystem* self = ws.get();
        QObject::connect(ws->FNotifier.get(), &QSocketNotifier::activated, ws->FNotifier.get(),
                         [self] { self->SocketReadable(); });
    }
    return ws;
}

X11WindowSystem::X11WindowSystem(xcb_connection_t* conn, int screen, std::unique_ptr<X11Atoms> atoms)
    : FConn(conn), FTable(std::make_unique<X11WindowTable>(conn, screen, std::move(atoms)))
{
}

X11WindowSystem::~X11WindowSystem()
{
    FNotifier.reset();
    // Windows still iconified here are shown the quiet way and get their task-bar entry
    // back; closing the connection makes the server map every window still in the save-set.
    for (auto& [id, h] : FHidden)
        if (h.iconified && !h.showing && FTable->Find(id)) {
            UndoIconify(id, h);
            RequestState(id, kNormalState);
        }
    // A round trip before closing: requests still unread by the server when the connection
    // goes can be dropped with it.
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
    AskWindowManager();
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
        if (it != FHidden.end())
            FHidden.erase(it);
        return false;
    }
    if (!Visible(hWnd))
        return false;
    if (it != FHidden.end())
        Finish(id, it->second);  // hidden again before the window manager took it back
    StartHiding(id);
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
        if (it != FHidden.end())
            FHidden.erase(it);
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
    h.hiddenAt = std::chrono::steady_clock::now();
    FNextTimeLimit = std::min(FNextTimeLimit, h.hiddenAt + std::chrono::seconds(1));
    // In the save-set, the server maps the window again if this program's connection ends;
    // a window manager takes that map of an iconified window as a request to show it.
    xcb_change_save_set(FConn, XCB_SET_MODE_INSERT, id);
    if (CanIconify(*w))
        Iconify(id, h);
    else
        Withdraw(id, h);
    FHidden[id] = std::move(h);
}

bool X11WindowSystem::CanIconify(const X11WindowTable::Window& w) const
{
    // A window manager iconifies a transient window together with the window it belongs
    // to, and may refuse splash screens; those are let go of instead.
    const X11WindowTable::Window* top = FTable->TopOf(w);
    return FTable->WindowManagerPresent() && w.wmState.value == kNormalState && top && top->id != w.id &&
           w.transientFor.value == XCB_NONE && w.windowType.value != FTable->Atoms()._NET_WM_WINDOW_TYPE_SPLASH;
}

void X11WindowSystem::Iconify(std::uint32_t id, Hidden& h)
{
    const X11Atoms& a = FTable->Atoms();
    h.iconified = true;
    // Out of the task bar already on its own account; not when this program took it out last
    // time and the window manager may not have put it back yet.
    h.skipTaskbarAdded = FSkipTaskbarRemoved.count(id) ||
                         std::find(h.netWmState.begin(), h.netWmState.end(), a._NET_WM_STATE_SKIP_TASKBAR) ==
                             h.netWmState.end();
    // The mark comes first: whatever reaches the server after it, a later run can undo.
    const std::uint32_t mark[] = {Guard(), h.skipTaskbarAdded ? 1u : 0u};
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, id, a._VEXILON_HIDDEN_BY, XCB_ATOM_CARDINAL, 32, 2, mark);
    if (h.skipTaskbarAdded)
        RequestSkipTaskbar(id, XCB_EWMH_WM_STATE_ADD);
    h.hideStamp = FTable->ReplyStamp(RequestState(id, kIconicState));
    h.question = FQuestionsAsked + 1;
    if (!FQuestionNeeded) {
        FQuestionNeeded = true;
        ScheduleProcessing();  // once for the batch: the question goes out when it is done
    }
}

void X11WindowSystem::AskWindowManager()
{
    // One question after every batch of iconify requests, not one per window.
    if (!FQuestionNeeded)
        return;
    FQuestionNeeded = false;
    xcb_ewmh_request_frame_extents(FTable->Atoms().Ewmh(), FTable->Screen(), Guard());
    ++FQuestionsAsked;
    xcb_flush(FConn);
}

void X11WindowSystem::Withdraw(std::uint32_t id, Hidden& h)
{
    const auto* w = FTable->Find(id);
    if (h.managed) {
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

unsigned X11WindowSystem::RequestState(std::uint32_t id, std::uint32_t state)
{
    // The request to change the window's state (iconic or normal) goes to the root window,
    // where the window manager listens, as the standard's client messages do.
    const std::uint32_t data[] = {state};
    return xcb_ewmh_send_client_message(FConn, id, FTable->Root(), FTable->Atoms().WM_CHANGE_STATE, sizeof data, data)
        .sequence;
}

unsigned X11WindowSystem::RequestSkipTaskbar(std::uint32_t id, xcb_ewmh_wm_state_action_t action)
{
    const X11Atoms& a = FTable->Atoms();
    // Asked for by a pager-like tool, not by the window's program.
    return xcb_ewmh_request_change_wm_state(a.Ewmh(), FTable->Screen(), id, action, a._NET_WM_STATE_SKIP_TASKBAR,
                                            XCB_ATOM_NONE, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER)
        .sequence;
}

xcb_window_t X11WindowSystem::Guard()
{
    // An input-only window of this connection's own: the server destroys it when the
    // connection ends, which tells a later run whose marks are left over.
    if (FGuard == 0) {
        FGuard = xcb_generate_id(FConn);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(FConn, 0, FGuard, FTable->Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        FTable->CountFrameExtentsOn(FGuard);
    }
    return FGuard;
}

void X11WindowSystem::StartShowing(std::uint32_t id, Hidden& h)
{
    const auto* w = FTable->Find(id);
    const X11Atoms& a = FTable->Atoms();
    if (h.iconified) {
        // Asked for the normal state, a window manager that supports it shows the window
        // without raising or focusing it; the map below is the standard request, for the
        // others, and is ignored by the first kind once the window is shown.
        RequestState(id, kNormalState);
    }
    if (h.managed || FTable->WindowManagerPresent()) {
        // A user time of 0 tells the window manager not to give the window the focus; the
        // old value is read in the same go and put back once the window is managed again.
        xcb_window_t target = id;
        if (w->userTimeWindow.value != XCB_NONE && FTable->Find(w->userTimeWindow.value))
            target = w->userTimeWindow.value;
        h.userTimeWindow = target;
        h.userTimeCookie = xcb_ewmh_get_wm_user_time(a.Ewmh(), target).sequence;
        xcb_ewmh_set_wm_user_time(a.Ewmh(), target, 0);
    }
    if (!h.iconified && !h.netWmState.empty())
        xcb_ewmh_set_wm_state(a.Ewmh(), id, static_cast<std::uint32_t>(h.netWmState.size()), h.netWmState.data());
    const auto map = xcb_map_window(FConn, id);
    h.showStamp = FTable->ReplyStamp(map.sequence);
    h.shownAt = std::chrono::steady_clock::now();
    FNextTimeLimit = std::min(FNextTimeLimit, h.shownAt + std::chrono::seconds(1));
    h.showing = true;
}

void X11WindowSystem::UndoIconify(std::uint32_t id, Hidden& h)
{
    const X11Atoms& a = FTable->Atoms();
    if (h.skipTaskbarAdded)
        FSkipTaskbarRemoved[id] = FTable->ReplyStamp(RequestSkipTaskbar(id, XCB_EWMH_WM_STATE_REMOVE));
    h.skipTaskbarAdded = false;
    xcb_delete_property(FConn, id, a._VEXILON_HIDDEN_BY);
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
    if (h.iconified)
        UndoIconify(id, h);
    xcb_change_save_set(FConn, XCB_SET_MODE_DELETE, id);
    FHidden.erase(id);
}

void X11WindowSystem::Advance()
{
    // Moves every hidden or showing window on by what the events just told; a window nothing
    // was told of is looked at only when one of the time limits below may have run out.
    std::optional<std::vector<xcb_window_t>> changed = FTable->TakeChanged();
    ForgetSkipTaskbarRemovals(changed);
    if (FHidden.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t answers = FTable->FrameExtentsWritten();
    const bool answered = answers != FAnswersSeen;
    if (answered) {
        FAnswersSeen = answers;
        FLastProgress = now;
    }
    std::vector<std::uint32_t> ids;
    if (!changed || answered || now >= FNextTimeLimit) {
        for (const auto& [id, h] : FHidden)
            ids.push_back(id);
        FNextTimeLimit = std::chrono::steady_clock::time_point::max();
    } else {
        for (xcb_window_t id : *changed)
            if (FHidden.count(id))
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    // First what the window manager has iconified, so that its progress counts for the rest.
    for (std::uint32_t id : ids) {
        auto it = FHidden.find(id);
        const auto* w = FTable->Find(id);
        if (w && it->second.iconified && !it->second.showing && !it->second.iconicSeen &&
            w->wmState.stamp > it->second.hideStamp && w->wmState.value == kIconicState) {
            it->second.iconicSeen = true;
            FLastProgress = now;
        }
    }
    for (std::uint32_t id : ids) {
        auto it = FHidden.find(id);
        if (it == FHidden.end())
            continue;
        Hidden& h = it->second;
        const auto* w = FTable->Find(id);
        if (!w) {
            if (h.userTimeCookie)
                xcb_discard_reply(FConn, *h.userTimeCookie);
            FHidden.erase(it);  // closed while hidden
            continue;
        }
        const bool stateNews = w->wmState.stamp > (h.showing ? h.showStamp : h.hideStamp);
        if (h.showing) {
            const bool normal = w->wmState.value == kNormalState;
            bool taken = stateNews && w->wmState.value && (normal || (!h.iconified && *w->wmState.value == kIconicState));
            // A window manager may animate the frame back from its icon: until the frame is
            // back where it was (or a second has passed), the window keeps its old rectangle.
            if (taken && h.iconified && FTable->IsViewable(*w) && FTable->OuterRect(*w) != h.rect) {
                const auto limit = h.shownAt + std::chrono::seconds(1);
                if (now < limit) {
                    taken = false;
                    FNextTimeLimit = std::min(FNextTimeLimit, limit);
                }
            }
            const bool mappedWithoutManager =
                !FTable->WindowManagerPresent() && FTable->IsViewable(*w) && w->mapped.stamp > h.showStamp;
            if (taken || mappedWithoutManager)
                Finish(id, h);
            continue;
        }
        if (h.iconified) {
            if (stateNews && w->wmState.value != kIconicState && (h.iconicSeen || w->wmState.value != kNormalState)) {
                Finish(id, h);  // shown again by someone else, or withdrawn by its program
            } else if (!h.iconicSeen) {
                // The window manager has handled the request and not iconified it; or, from a
                // manager that does not answer, no progress for a second: let go of it the
                // other way. One that answers gets longer before it counts as stuck.
                const bool refused = h.question <= FQuestionsAsked && h.question <= FAnswersSeen;
                const auto limit = std::max(h.hiddenAt, FLastProgress) +
                                   (FAnswersSeen ? std::chrono::seconds(10) : std::chrono::seconds(1));
                if (refused || now > limit) {
                    UndoIconify(id, h);
                    h.iconified = false;
                    Withdraw(id, h);
                } else {
                    FNextTimeLimit = std::min(FNextTimeLimit, limit);
                }
            }
            continue;
        }
        if (w->mapped.value && w->mapped.stamp > h.hideStamp) {
            Finish(id, h);  // its own program has shown it again
            continue;
        }
        // A window manager drops _NET_WM_STATE when it lets a window go; written back at once,
        // the state is there too when the server maps the window after this program died.
        if (!h.netWmState.empty() && !h.stateRewritten && w->netWmState.stamp > h.hideStamp &&
            w->netWmState.value.empty()) {
            xcb_ewmh_set_wm_state(FTable->Atoms().Ewmh(), id, static_cast<std::uint32_t>(h.netWmState.size()),
                                  h.netWmState.data());
            h.stateRewritten = true;
        }
    }
}

void X11WindowSystem::ForgetSkipTaskbarRemovals(const std::optional<std::vector<xcb_window_t>>& changed)
{
    // Done once the window's state, read after the request, is without the flag; or the window is gone.
    const xcb_atom_t skip = FTable->Atoms()._NET_WM_STATE_SKIP_TASKBAR;
    auto done = [&](std::uint32_t id, std::uint64_t stamp) {
        const auto* w = FTable->Find(id);
        return !w || (w->netWmState.stamp > stamp &&
                      std::find(w->netWmState.value.begin(), w->netWmState.value.end(), skip) == w->netWmState.value.end());
    };
    if (FSkipTaskbarRemoved.empty())
        return;
    if (!changed) {
        std::erase_if(FSkipTaskbarRemoved, [&](const auto& entry) { return done(entry.first, entry.second); });
        return;
    }
    for (xcb_window_t id : *changed)
        if (auto it = FSkipTaskbarRemoved.find(id); it != FSkipTaskbarRemoved.end() && done(id, it->second))
            FSkipTaskbarRemoved.erase(it);
}

int X11WindowSystem::RecoverLeftovers(std::chrono::milliseconds waitForExit)
{
    const X11Atoms& a = FTable->Atoms();
    struct Mark {
        xcb_window_t window;
        xcb_window_t guard;
        bool skipTaskbarAdded;
    };
    // Every window's mark is read in one go; a window without one costs a short reply.
    std::vector<std::pair<xcb_window_t, xcb_get_property_cookie_t>> cookies;
    for (xcb_window_t id : FTable->TopLevels())
        cookies.emplace_back(id, xcb_get_property(FConn, 0, id, a._VEXILON_HIDDEN_BY, XCB_ATOM_CARDINAL, 0, 2));
    std::vector<Mark> marks;
    for (auto& [id, cookie] : cookies) {
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(FConn, cookie, nullptr));
        auto items = X11Properties::Card32List(r.get());
        if (items && items->size() == 2 && (*items)[0] != FGuard)
            marks.push_back({id, (*items)[0], (*items)[1] == 1});
    }
    const auto deadline = std::chrono::steady_clock::now() + waitForExit;
    int recovered = 0;
    for (;;) {
        std::vector<Mark> alive;
        std::vector<xcb_get_window_attributes_cookie_t> guards;
        for (const Mark& m : marks)
            guards.push_back(xcb_get_window_attributes(FConn, m.guard));
        for (std::size_t i = 0; i < marks.size(); ++i) {
            XcbReply<xcb_get_window_attributes_reply_t> g(xcb_get_window_attributes_reply(FConn, guards[i], nullptr));
            if (g) {
                alive.push_back(marks[i]);  // its run is still there
                continue;
            }
            const Mark& m = marks[i];
            if (m.skipTaskbarAdded)
                RequestSkipTaskbar(m.window, XCB_EWMH_WM_STATE_REMOVE);
            xcb_delete_property(FConn, m.window, a._VEXILON_HIDDEN_BY);
            if (const auto* w = FTable->Find(m.window); w && w->wmState.value == kIconicState) {
                RequestState(m.window, kNormalState);
                xcb_map_window(FConn, m.window);
            }
            ++recovered;
        }
        marks = std::move(alive);
        if (marks.empty() || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ProcessPendingEvents();
    }
    xcb_flush(FConn);
    Sync();
    return recovered;
}

int X11WindowSystem::RecoverLeftoversOn(const char* displayName, std::chrono::milliseconds waitForExit)
{
    std::unique_ptr<X11WindowSystem> ws = Connect(displayName);
    return ws ? ws->RecoverLeftovers(waitForExit) : 0;
}
