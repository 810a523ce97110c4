// The selection that keeps one running program per X screen, and the messages around it.

#include "X11InstanceSelection.h"

#include "XcbReply.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace {

// Takes ownership of a reply and deduces its type, so calls need not name the long xcb struct.
template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

// The top bit marks an event sent by another client with SendEvent. A sent client message arrives
// as 161 (128 + 33) and has to match XCB_CLIENT_MESSAGE, 33.
constexpr std::uint8_t kEventType(std::uint8_t responseType)
{
    return responseType & 0x7f;
}

}  // namespace

std::unique_ptr<X11InstanceSelection> X11InstanceSelection::Open(const char* displayName, std::string& error)
{
    const char* env = std::getenv("DISPLAY");
    // A given name wins over DISPLAY even when it is empty: an empty argument ends in the error
    // below and does not fall back to the variable.
    const std::string name = displayName ? displayName : (env ? env : "");
    if (name.empty()) {
        error = "no X display: DISPLAY is not set; start Vexilon inside an X session or set DISPLAY (such as DISPLAY=:0)";
        return nullptr;
    }
    int screen = 0;
    xcb_connection_t* conn = xcb_connect(name.c_str(), &screen);
    // xcb_connect reports failure through a connection in the error state, and that object still
    // has to be released with xcb_disconnect.
    if (!conn || xcb_connection_has_error(conn)) {
        if (conn)
            xcb_disconnect(conn);
        error = "cannot open X display \"" + name +
                "\": no X server answers there or it refuses this user; check DISPLAY (and XAUTHORITY)";
        return nullptr;
    }
    return std::unique_ptr<X11InstanceSelection>(new X11InstanceSelection(conn, screen, name));
}

X11InstanceSelection::X11InstanceSelection(xcb_connection_t* conn, int screen, std::string displayName)
    : FConn(conn), FDisplayName(std::move(displayName))
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConn));
    // Roots come in screen order, so screen 2 takes two steps; the loop also stops when the
    // iterator runs out.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    FRoot = it.data->root;
    // All atoms asked at once, then the answers read.
    const std::string selection = SelectionName(screen);
    // The order must match the targets array below, since names, cookies and members are paired by
    // index.
    const char* names[] = {selection.c_str(), "_VEXILON_SHOW", "MANAGER", "TARGETS", "TIMESTAMP"};
    xcb_intern_atom_cookie_t cookies[5];
    for (int i = 0; i < 5; ++i)
        cookies[i] = xcb_intern_atom(FConn, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t* targets[] = {&FSelection, &FShowAtom, &FManagerAtom, &FTargetsAtom, &FTimestampAtom};
    // A failed reply leaves its member at XCB_ATOM_NONE; Acquire refuses to go on without
    // FSelection.
    for (int i = 0; i < 5; ++i)
        if (auto r = Wrap(xcb_intern_atom_reply(FConn, cookies[i], nullptr)))
            *targets[i] = r->atom;
    // An unmapped window that no one sees: it holds the selection and receives the requests.
    FWindow = xcb_generate_id(FConn);
    // The values follow the order of the mask bits, override-redirect before the event mask.
    // Override-redirect keeps window managers from handling the window, and without the property
    // mask ServerTime would get no notice.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(FConn, XCB_COPY_FROM_PARENT, FWindow, FRoot, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const char title[] = "Vexilon";
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
    xcb_flush(FConn);
}

X11InstanceSelection::~X11InstanceSelection()
{
    // The notifier goes first because disconnecting closes the descriptor it watches.
    FNotifier.reset();
    // The window goes with the connection: a replacement waiting for it goes on.
    xcb_destroy_window(FConn, FWindow);
    xcb_disconnect(FConn);
}

std::string X11InstanceSelection::SelectionName(int screen)
{
    return "_VEXILON_S" + std::to_string(screen);
}

// Blocks until the notice comes, for at most five seconds, and then returns XCB_CURRENT_TIME (0).
// Other events that arrive meanwhile go through Handle, so OnLost or OnShowRequested can run
// inside this call.
std::uint32_t X11InstanceSelection::ServerTime()
{
    // An empty append changes nothing but brings a property notice with the server's time.
    xcb_change_property(FConn, XCB_PROP_MODE_APPEND, FWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(FConn);
    std::uint32_t time = XCB_CURRENT_TIME;
    WaitForEvent(
        [&](const xcb_generic_event_t& e) {
            if (kEventType(e.response_type) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            if (p.window != FWindow)
                return false;
            time = p.time;
            return true;
        },
        std::chrono::seconds(5));
    return time;
}

// Events the filter rejects go to Handle, so conversions are still answered during a wait. The
// filter sees an event first, and one it accepts is not handled again.
bool X11InstanceSelection::WaitForEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The queue is emptied before polling: xcb may have read events off the socket while
        // fetching a reply, and poll would not wake for those.
        while (XcbReply<xcb_generic_event_t> e{xcb_poll_for_event(FConn)}) {
            if (wanted(*e))
                return true;
            Handle(*e);
        }
        // A broken connection would make poll return at once and this loop spin until the
        // deadline.
        if (xcb_connection_has_error(FConn))
            return false;
        // The rest is worked out anew on each pass, so unrelated events do not extend the wait:
        // with 5000 ms and a wake-up after 1200, the next poll gets 3800.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{xcb_get_file_descriptor(FConn), POLLIN, 0};
        // The result does not matter: data, a timeout and a signal all lead back to the checks
        // above.
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

X11InstanceSelection::TAcquireResult X11InstanceSelection::Acquire(bool replace, std::chrono::milliseconds waitForOld)
{
    if (FSelection == XCB_ATOM_NONE)
        return arFailed;
    auto owner = Wrap(xcb_get_selection_owner_reply(FConn, xcb_get_selection_owner(FConn, FSelection), nullptr));
    if (!owner)
        return arFailed;
    xcb_window_t old = owner->owner;
    // Nothing on the server has changed at this point; the owner is only remembered for
    // AskOwnerToShow.
    if (old != XCB_WINDOW_NONE && !replace) {
        FOtherOwner = old;
        return arOwnedElsewhere;
    }
    if (old != XCB_WINDOW_NONE) {
        // Told of the old owner's window going before asking for the selection, so the notice
        // cannot slip by; an error means it is gone already.
        const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        if (XcbReply<xcb_generic_error_t> err{
                xcb_request_check(FConn, xcb_change_window_attributes_checked(FConn, old, XCB_CW_EVENT_MASK, mask))})
            old = XCB_WINDOW_NONE;
    }
    // The same stamp serves the request, the later check of conversion times and the announcement,
    // so all three agree on when ownership began.
    const std::uint32_t time = ServerTime();
    xcb_set_selection_owner(FConn, FWindow, FSelection, time);
    // SetSelectionOwner has no reply, and the server silently ignores a stamp older than the last
    // change of owner. Reading the owner back is the only way to know the outcome.
    auto now = Wrap(xcb_get_selection_owner_reply(FConn, xcb_get_selection_owner(FConn, FSelection), nullptr));
    if (!now)
        return arFailed;
    if (now->owner != FWindow) {
        // Another start was quicker.
        FOtherOwner = now->owner;
        return arOwnedElsewhere;
    }
    // Set before the wait below, because Handle ignores a selection clear and AnswerConversion
    // refuses requests while FOwned is false.
    FOwned = true;
    FOwnedSince = time;
    // The result is not used: when the old window outlives waitForOld, the selection is held all
    // the same and arOwned is returned.
    if (old != XCB_WINDOW_NONE)
        WaitForEvent(
            [&](const xcb_generic_event_t& e) {
                return kEventType(e.response_type) == XCB_DESTROY_NOTIFY &&
                       reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window == old;
            },
            waitForOld);
    // Clients that wait for a manager of this selection learn of it from the root window.
    xcb_client_message_event_t ev;
    // Zeroes the two data items that are not filled in, so no stack bytes are sent.
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = FRoot;
    ev.type = FManagerAtom;
    ev.data.data32[0] = time;
    ev.data.data32[1] = FSelection;
    ev.data.data32[2] = FWindow;
    // The structure mask delivers the message to the clients that selected StructureNotify on the
    // root window.
    xcb_send_event(FConn, 0, FRoot, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(FConn);
    return arOwned;
}

bool X11InstanceSelection::AskOwnerToShow()
{
    // Set only when Acquire returned arOwnedElsewhere, so that call has to come first.
    if (FOtherOwner == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = FOtherOwner;
    ev.type = FShowAtom;
    // The owner passes this stamp on to OnShowRequested.
    ev.data.data32[0] = ServerTime();
    // With no event mask the message goes to the client that made the window.
    xcb_send_event(FConn, 0, FOtherOwner, 0, reinterpret_cast<const char*>(&ev));
    // A round trip, so the message has reached the server before this run ends.
    auto r = Wrap(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    // True means that the server answered, not that the owner has shown its window.
    return r != nullptr;
}

void X11InstanceSelection::Watch()
{
    FNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(FConn), QSocketNotifier::Read);
    // The notifier is also the context object, so the connection ends with it and the lambda
    // cannot run after the destructor has reset it.
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { ProcessPendingEvents(); });
    // Events read while waiting for replies are in xcb's queue, not in the socket.
    ProcessPendingEvents();
}

void X11InstanceSelection::ProcessPendingEvents()
{
    while (XcbReply<xcb_generic_event_t> e{xcb_poll_for_event(FConn)})
        Handle(*e);
    // A closed socket stays readable, so an enabled notifier would fire without end.
    if (xcb_connection_has_error(FConn) && FNotifier)
        FNotifier->setEnabled(false);
}

void X11InstanceSelection::Handle(const xcb_generic_event_t& event)
{
    switch (kEventType(event.response_type)) {
    case XCB_SELECTION_CLEAR: {
        const auto& e = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        // Ignores a clear for another selection or window, and one that comes when ownership has
        // already been given up.
        if (e.selection != FSelection || e.owner != FWindow || !FOwned)
            return;
        // Cleared before the callback, so Owned() is already false inside OnLost. FLostReported is
        // not reset, which limits OnLost to one run per object.
        FOwned = false;
        if (!FLostReported) {
            FLostReported = true;
            if (OnLost)
                OnLost();
        }
        return;
    }
    case XCB_SELECTION_REQUEST:
        AnswerConversion(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        return;
    case XCB_CLIENT_MESSAGE: {
        const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // Only format 32 makes data32[0] a valid reading of the stamp.
        if (e.window == FWindow && e.type == FShowAtom && e.format == 32 && FOwned && OnShowRequested)
            OnShowRequested(e.data.data32[0]);
        return;
    }
    default:
        return;
    }
}

// Each request gets a SelectionNotify, refused ones with property none, so the requestor is not
// left waiting. A request without a property is answered in one named after its target.
void X11InstanceSelection::AnswerConversion(const xcb_selection_request_event_t& request)
{
    // A manager selection answers TARGETS and TIMESTAMP; every other target is refused.
    xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    // A request stamped before ownership began is refused: with FOwnedSince at 5000, a time of
    // 4999 fails, while 5000 and XCB_CURRENT_TIME pass.
    const bool ours = request.selection == FSelection && request.owner == FWindow && FOwned &&
                      (request.time == XCB_CURRENT_TIME || request.time >= FOwnedSince);
    if (ours && request.target == FTargetsAtom) {
        const xcb_atom_t targets[] = {FTargetsAtom, FTimestampAtom};
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2, targets);
    } else if (ours && request.target == FTimestampAtom) {
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &FOwnedSince);
    } else {
        property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_SELECTION_NOTIFY;
    ev.time = request.time;
    ev.requestor = request.requestor;
    ev.selection = request.selection;
    ev.target = request.target;
    ev.property = property;
    // Sent after the property is written, so the requestor finds the data there when the notice
    // arrives.
    xcb_send_event(FConn, 0, request.requestor, 0, reinterpret_cast<const char*>(&ev));
    xcb_flush(FConn);
}
