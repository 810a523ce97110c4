/*
 * Mirrors the root window's children, the clients inside their frames, the stacking order and the
 * monitors in local tables, so that lookups need no round trip. Requests are issued in batches and
 * noted in FQueries; RunQueries reads their answers later, while ProcessPendingEvents feeds events
 * to the On... handlers. Replies and events are put on one time line of stamps, which decides
 * whether news about a window or the stack is older than what is held. Fill must run once before
 * the events are processed. Touch collects the windows affected until TakeChanged hands them over.
 */
#include "winsys/x11/X11WindowTable.h"

#include "winsys/x11/X11Properties.h"
#include "winsys/x11/XcbReply.h"

#include <xcb/randr.h>

#include <algorithm>

namespace {

// Property values longer than this (in 32-bit units) are cut: 1 MiB of title is enough.
constexpr std::uint32_t kMaxPropertyLength = 1u << 18;
// How deep below a root child the search for its client window goes.
constexpr int kMaxFrameDepth = 6;

// On the root, substructure events report creation, destruction, moves and restacking of its
// children; structure events report the root's own resize, and property events the window
// manager's announcements.
constexpr std::uint32_t kRootMask =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
// Root children need no structure events of their own, since the root's substructure mask already
// delivers them; selecting both would bring two copies of each.
constexpr std::uint32_t kTopMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
// A window inside a frame is not a child of the root, so its structure events have to be selected
// on the window itself.
constexpr std::uint32_t kInnerMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

// The window fills the upper 32 bits and the atom the lower 32, so two different pairs cannot
// share a key: window 0x400001 with atom 39 gives 0x0040000100000027.
std::uint64_t PropertyKey(xcb_window_t w, xcb_atom_t a)
{
    return (static_cast<std::uint64_t>(w) << 32) | a;
}

}  // namespace

// Takes the root and the screen size from the setup data received when the connection was opened,
// so no request is sent here. Fill tests FRoot and breaks the table if no screen was found.
X11WindowTable::X11WindowTable(xcb_connection_t* conn, int screenNumber, std::unique_ptr<X11Atoms> atoms)
    : FConn(conn), FScreenNumber(screenNumber), FAtoms(std::move(atoms))
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (it.data) {
        FRoot = it.data->root;
        FScreenWidth = it.data->width_in_pixels;
        FScreenHeight = it.data->height_in_pixels;
    }
}

// ---------------------------------------------------------------------------------------
// Stamps

std::uint64_t X11WindowTable::Unwrap(std::uint32_t sequence)
{
    // Sequence numbers are 32 bits; the newest one seen tells which wrap-around this one is in.
    std::uint64_t candidate = FSequenceBase | sequence;
    // Two numbers more than half the range apart are taken to lie on different sides of a wrap.
    // With 0xFFFFFFF0 as the newest, 5 becomes 0x100000005; if 0xFFFFFFF8 then comes late, the
    // next branch takes it back from 0x1FFFFFFF8 to 0xFFFFFFF8. This holds as long as some number
    // is unwrapped at least once in every 2^31 requests.
    if (sequence < FLastSequence && FLastSequence - sequence > 0x80000000u)
        candidate += 1ull << 32;
    else if (sequence > FLastSequence && sequence - FLastSequence > 0x80000000u && candidate >= (1ull << 32))
        candidate -= 1ull << 32;
    // The reference moves forward only: a late number is converted, but it must not pull the base
    // back, or the numbers after it would land in the wrong wrap.
    if (candidate > (FSequenceBase | FLastSequence)) {
        FSequenceBase = candidate & ~0xFFFFFFFFull;
        FLastSequence = static_cast<std::uint32_t>(candidate);
    }
    return candidate;
}

// Replies get even stamps and events odd ones. The reply to request 100 has stamp 200, an event
// carrying 100 has 201, and the reply to request 101 has 202, so plain integer comparison gives
// the order in which the server acted.
std::uint64_t X11WindowTable::ReplyStamp(unsigned sequence)
{
    // An event carries the number of the last request processed before it was generated,
    // so an event with number S is newer than the reply to request S.
    return 2 * Unwrap(sequence);
}

// full_sequence is the 32-bit number that xcb fills in; the event's own 16-bit sequence field
// would wrap too soon for Unwrap.
std::uint64_t X11WindowTable::EventStamp(const xcb_generic_event_t* ev)
{
    return 2 * Unwrap(ev->full_sequence) + 1;
}

// ---------------------------------------------------------------------------------------
// Windows

const X11WindowTable::Window* X11WindowTable::Find(xcb_window_t id) const
{
    auto it = FWindows.find(id);
    return it == FWindows.end() ? nullptr : &it->second;
}

// The pointer leads into FWindows and is dead once that entry is erased, so callers must not use
// it after Forget on the same id.
X11WindowTable::Window* X11WindowTable::FindMutable(xcb_window_t id)
{
    auto it = FWindows.find(id);
    return it == FWindows.end() ? nullptr : &it->second;
}

// Starts an entry from scratch, even if the id was already present, so nothing of an earlier
// window with that id survives. born is the stamp from which news about this window counts;
// whatever is older belongs to a former holder of the id. The caller puts a root child into FStack
// and an inner window into its frame with Attach.
X11WindowTable::Window& X11WindowTable::Track(xcb_window_t id, bool top, std::uint64_t born)
{
    Window& w = FWindows[id];
    w = Window();
    w.id = id;
    w.top = top;
    w.born = born;
    return w;
}

// Removes a window together with what hangs on it. For a root child that means its place in FStack
// and the entries of its inner windows; for an inner window, its mention in the frame's list.
// Answers still queued for these ids then find no entry and are dropped.
void X11WindowTable::Forget(xcb_window_t id)
{
    Window* w = FindMutable(id);
    if (!w)
        return;
    // Must come before the erasures: Touch looks up the entry to report the inner windows as
    // changed too.
    Touch(id);
    if (w->top) {
        StackRemove(id);
        const std::vector<xcb_window_t> inner = w->inner;
        for (xcb_window_t i : inner)
            FWindows.erase(i);
    } else {
        Detach(*w);
    }
    FWindows.erase(id);
}

// Setting an event mask replaces the one this connection had on the window, so the complete mask
// is built here. The mask depends on w.top, which therefore has to be settled (Attach, Track)
// before the call.
void X11WindowTable::Watch(const Window& w)
{
    std::uint32_t mask = w.top ? kTopMask : kInnerMask;
    // The window manager's check window needs structure events even as a root child; leaving them
    // out here would undo what CheckWindowManager selected.
    if (w.id == FWmCheckWindow)
        mask |= XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConn, w.id, XCB_CW_EVENT_MASK, &mask);
}

void X11WindowTable::QueryAll(const Window& w)
{
    QueryFrame(w);
    QueryRest(w);
}

// Asks for the part needed to tell a frame from a client: attributes, geometry and WM_STATE. The
// answers are applied by RunQueries.
void X11WindowTable::QueryFrame(const Window& w)
{
    // Sent after Watch: whatever changes after these replies arrives as an event.
    FQueries.push_back({QueryKind::Attributes, w.id, XCB_NONE, xcb_get_window_attributes(FConn, w.id).sequence});
    FQueries.push_back({QueryKind::Geometry, w.id, XCB_NONE, xcb_get_geometry(FConn, w.id).sequence});
    QueryProperty(w.id, FAtoms->WM_STATE);
}

void X11WindowTable::QueryRest(const Window& w)
{
    // Sent after Watch too, and possibly long after QueryFrame: each reply has its own stamp.
    const xcb_atom_t atoms[] = {FAtoms->_NET_WM_NAME, XCB_ATOM_WM_NAME, XCB_ATOM_WM_CLASS,
                                FAtoms->_NET_WM_WINDOW_TYPE, XCB_ATOM_WM_NORMAL_HINTS, FAtoms->_NET_WM_STATE,
                                FAtoms->_NET_WM_USER_TIME_WINDOW, XCB_ATOM_WM_TRANSIENT_FOR};
    for (xcb_atom_t a : atoms)
        QueryProperty(w.id, a);
    if (FKeepWorkspaces)
        QueryProperty(w.id, FAtoms->_NET_WM_DESKTOP);
}

// Switches on the workspace data after the fact. The flag has to be set before RunQueries, because
// ApplyProperty and IsKeptProperty ignore _NET_WM_DESKTOP without it; windows found later get the
// property through QueryRest.
void X11WindowTable::KeepWorkspaces()
{
    FKeepWorkspaces = true;
    FChangedAll = true;
    for (xcb_atom_t a : {FAtoms->_NET_SUPPORTED, FAtoms->_NET_NUMBER_OF_DESKTOPS, FAtoms->_NET_CURRENT_DESKTOP})
        QueryProperty(FRoot, a);
    for (const auto& [id, w] : FWindows)
        if (!HoldsClient(w))
            QueryProperty(id, FAtoms->_NET_WM_DESKTOP);
    RunQueries();
}

bool X11WindowTable::IsRootWorkspaceProperty(xcb_atom_t a) const
{
    return FKeepWorkspaces && (a == FAtoms->_NET_SUPPORTED || a == FAtoms->_NET_NUMBER_OF_DESKTOPS || a == FAtoms->_NET_CURRENT_DESKTOP);
}

// A null reply, or one that does not parse, is stored as an empty list or as no value, with its
// stamp, so that a deleted property replaces the old value instead of leaving it standing.
void X11WindowTable::ApplyRootProperty(xcb_atom_t atom, std::uint64_t stamp, xcb_get_property_reply_t* r)
{
    if (atom == FAtoms->_NET_SUPPORTED) {
        std::vector<xcb_atom_t> list;
        xcb_ewmh_get_atoms_reply_t atoms;
        // The reply stays with its owner: the atoms are copied out of it, not freed with it.
        if (r && xcb_ewmh_get_atoms_from_reply(&atoms, r))
            list.assign(atoms.atoms, atoms.atoms + atoms.atoms_len);
        FWorkspaces.supported.Set(list, stamp);
        return;
    }
    std::uint32_t value = 0;
    const bool present = r && xcb_ewmh_get_cardinal_from_reply(&value, r);
    const std::optional<std::uint32_t> v = present ? std::optional<std::uint32_t>(value) : std::nullopt;
    if (atom == FAtoms->_NET_NUMBER_OF_DESKTOPS)
        FWorkspaces.count.Set(v, stamp);
    else if (atom == FAtoms->_NET_CURRENT_DESKTOP)
        FWorkspaces.current.Set(v, stamp);
}

// Skips the request when one still unread was sent late enough to include the change. With request
// 50 queued (stamp 100), a change reported with number 49 (stamp 99) is covered, while one with
// number 50 (stamp 101) came after the server answered and causes a second request.
void X11WindowTable::QueryProperty(xcb_window_t id, xcb_atom_t atom, std::uint64_t changedAt)
{
    // A request sent before the change was answered with the old value: the change needs
    // a request of its own, or it is lost once that old answer is read.
    const auto queued = FQueuedProperties.find(PropertyKey(id, atom));
    if (queued != FQueuedProperties.end() && queued->second > changedAt)
        return;
    const auto cookie = xcb_get_property(FConn, 0, id, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyLength);
    FQueries.push_back({QueryKind::Property, id, atom, cookie.sequence});
    FQueuedProperties[PropertyKey(id, atom)] = ReplyStamp(cookie.sequence);
}

// Reads the answers in the order the requests were issued, blocking until each is there. Waiting
// can make xcb take in events as well; they stay in its queue for ProcessPendingEvents.
void X11WindowTable::RunQueries()
{
    std::vector<Query> queries;
    // The list is taken over first because applying an answer can queue a further request
    // (ApplyProperty asks for WM_NAME), which would otherwise grow the vector being walked. Such
    // requests wait for the next call.
    queries.swap(FQueries);
    // Kept in step with FQueries: an entry left behind would make QueryProperty count on an answer
    // that has already been read.
    FQueuedProperties.clear();
    for (const Query& q : queries) {
        Touch(q.window);
        xcb_generic_error_t* error = nullptr;
        switch (q.kind) {
        case QueryKind::Attributes: {
            XcbReply<xcb_get_window_attributes_reply_t> r(
                xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes_cookie_t{q.sequence}, &error));
            ApplyAttributes(q.window, ReplyStamp(q.sequence), r.get());
            break;
        }
        case QueryKind::Geometry: {
            XcbReply<xcb_get_geometry_reply_t> r(
                xcb_get_geometry_reply(FConn, xcb_get_geometry_cookie_t{q.sequence}, &error));
            const std::uint64_t stamp = ReplyStamp(q.sequence);
            Window* w = FindMutable(q.window);
            // An answer older than the window's birth describes a former window with the same id.
            // If the id was reused with birth stamp 241, the answer to request 118 (stamp 236) is
            // dropped.
            if (r && w && stamp >= w->born)
                w->geometry.Set({r->x, r->y, r->width, r->height, r->border_width}, stamp);
            break;
        }
        case QueryKind::Property: {
            XcbReply<xcb_get_property_reply_t> r(
                xcb_get_property_reply(FConn, xcb_get_property_cookie_t{q.sequence}, &error));
            const std::uint64_t stamp = ReplyStamp(q.sequence);
            // The root has no entry in FWindows, so its properties are handled apart and without a
            // birth check.
            if (q.window == FRoot) {
                ApplyRootProperty(q.atom, stamp, r.get());
                break;
            }
            Window* w = FindMutable(q.window);
            if (w && stamp >= w->born)
                ApplyProperty(*w, q.atom, stamp, r.get());
            break;
        }
        }
        // xcb allocates an error for the caller to free; when there was none the pointer is null
        // and free does nothing.
        std::free(error);
    }
}

// May erase the entry for id through Forget, so a caller must not hold a pointer to it across this
// call.
void X11WindowTable::ApplyAttributes(xcb_window_t id, std::uint64_t stamp, const xcb_get_window_attributes_reply_t* r)
{
    Window* w = FindMutable(id);
    if (!w || stamp < w->born)
        return;
    if (!r) {
        // Gone. A root child's destruction always arrives from the root; a window inside a
        // frame may have been destroyed before the table watched it.
        if (!w->top)
            Forget(id);
        return;
    }
    w->overrideRedirect.Set(r->override_redirect != 0, stamp);
    w->inputOnly.Set(r->_class == XCB_WINDOW_CLASS_INPUT_ONLY, stamp);
    // A window that is mapped inside an unmapped parent counts as mapped here; whether it can be
    // seen is worked out in IsViewable from the root child above it.
    w->mapped.Set(r->map_state != XCB_MAP_STATE_UNMAPPED, stamp);
}

// Decides which property events are worth acting on. It has to name the same properties that
// QueryFrame and QueryRest ask for and ApplyProperty stores, or a value would be read once and
// then go out of date.
bool X11WindowTable::IsKeptProperty(xcb_atom_t a) const
{
    if (FKeepWorkspaces && a == FAtoms->_NET_WM_DESKTOP)
        return true;
    return a == FAtoms->WM_STATE || a == FAtoms->_NET_WM_NAME || a == XCB_ATOM_WM_NAME || a == XCB_ATOM_WM_CLASS ||
           a == FAtoms->_NET_WM_WINDOW_TYPE || a == XCB_ATOM_WM_NORMAL_HINTS || a == FAtoms->_NET_WM_STATE ||
           a == FAtoms->_NET_WM_USER_TIME_WINDOW || a == XCB_ATOM_WM_TRANSIENT_FOR;
}

// The single place where a window property becomes a field, used both for answers and, with a null
// reply, for deletions reported by an event.
void X11WindowTable::ApplyProperty(Window& w, xcb_atom_t atom, std::uint64_t stamp, xcb_get_property_reply_t* r)
{
    // A null reply means the property is absent (deleted, or the read failed).
    if (atom == FAtoms->WM_STATE) {
        w.wmState.Set(X11Properties::Card32(r), stamp);
    } else if (atom == FAtoms->_NET_WM_NAME) {
        // With _NET_WM_NAME gone, WM_NAME becomes the title. If it changed while it was hidden,
        // the copy held is old, so it is asked for now. The mark is cleared first, which keeps the
        // request from being repeated.
        if (w.netWmName.Set(X11Properties::NetWmName(r, *FAtoms), stamp) && !w.netWmName.value && w.wmNameStale) {
            w.wmNameStale = false;
            QueryProperty(w.id, XCB_ATOM_WM_NAME);
        }
    } else if (atom == XCB_ATOM_WM_NAME) {
        if (w.wmName.Set(X11Properties::Text(r, *FAtoms), stamp))
            w.wmNameStale = false;
    } else if (atom == XCB_ATOM_WM_CLASS) {
        w.className.Set(X11Properties::WmClassName(r), stamp);
    } else if (atom == FAtoms->_NET_WM_WINDOW_TYPE) {
        xcb_atom_t type = XCB_NONE;
        // The property may list several types. The first one that IsWindowType accepts wins, so a
        // list of an unaccepted atom followed by an accepted one yields the second; without an
        // accepted one the type is XCB_NONE.
        if (auto list = X11Properties::Atoms(r))
            for (xcb_atom_t a : *list)
                if (FAtoms->IsWindowType(a)) {
                    type = a;
                    break;
                }
        w.windowType.Set(type, stamp);
    } else if (atom == XCB_ATOM_WM_NORMAL_HINTS) {
        w.normalHints.Set(X11Properties::SizeHints(r), stamp);
    } else if (atom == FAtoms->_NET_WM_STATE) {
        w.netWmState.Set(X11Properties::Atoms(r).value_or(std::vector<xcb_atom_t>()), stamp);
    } else if (atom == FAtoms->_NET_WM_USER_TIME_WINDOW) {
        w.userTimeWindow.Set(X11Properties::Window(r).value_or(XCB_NONE), stamp);
    } else if (atom == XCB_ATOM_WM_TRANSIENT_FOR) {
        w.transientFor.Set(X11Properties::TransientFor(r).value_or(XCB_NONE), stamp);
    } else if (FKeepWorkspaces && atom == FAtoms->_NET_WM_DESKTOP) {
        std::uint32_t desktop = 0;
        const bool present = r && xcb_ewmh_get_wm_desktop_from_reply(&desktop, r);
        w.desktop.Set(present ? std::optional<std::uint32_t>(desktop) : std::nullopt, stamp);
    }
}

// Maps a root child to the window that stands for it: itself if it carries WM_STATE, else the
// first attached inner window that does, else itself again. The result is therefore an id in all
// cases, and equal to top.id when no client is known inside.
xcb_window_t X11WindowTable::ClientOf(const Window& top) const
{
    if (top.wmState.value)
        return top.id;
    for (xcb_window_t i : top.inner)
        if (const Window* w = Find(i); w && w->wmState.value)
            return i;
    return top.id;
}

// An inner window leads to its frame; null comes back if that frame is not in the table, so
// callers have to test the result.
const X11WindowTable::Window* X11WindowTable::TopOf(const Window& client) const
{
    return client.top ? &client : Find(client.frame);
}

// Needs both map states, since a window manager may hide a client by unmapping the frame alone.
bool X11WindowTable::IsViewable(const Window& client) const
{
    if (!client.mapped.value)
        return false;
    const Window* top = TopOf(client);
    return top && top->mapped.value;
}

// Gives the rectangle of the frame, decorations included, for a framed client. X places x and y at
// the outer corner of the border while the width leaves the border out: x 100, width 800 and
// border 2 end at 904. Right and bottom lie one past the last pixel.
TRect X11WindowTable::OuterRect(const Window& client) const
{
    const Window* top = TopOf(client);
    if (!top)
        return TRect{};
    const Geometry& g = top->geometry.value;
    return TRect{g.x, g.y, g.x + g.width + 2 * g.border, g.y + g.height + 2 * g.border};
}

// Tests whether a name is present, not whether it has text. The returned reference points into the
// window's entry, so it must not be kept across updates of the table. Call ReadStaleTitles first
// if a current title matters, as changed names are merely marked until then.
const std::string& X11WindowTable::Title(const Window& client) const
{
    static const std::string empty;
    if (client.netWmName.value)
        return *client.netWmName.value;
    if (client.wmName.value)
        return *client.wmName.value;
    return empty;
}

// Lists the windows from top to bottom, whereas FStack runs from bottom to top, with each frame
// replaced by its client. Map states are not looked at here; IsViewable tells them.
std::vector<xcb_window_t> X11WindowTable::TopLevels() const
{
    std::vector<xcb_window_t> out;
    out.reserve(FStack.size());
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        const Window* w = Find(*it);
        if (!w || w->inputOnly.value)
            continue;
        const xcb_window_t client = ClientOf(*w);
        // Override-redirect windows are menus and tooltips, unless a window manager frames
        // its clients in them (icewm does): such a frame counts for the client it holds.
        if (w->overrideRedirect.value && client == w->id)
            continue;
        out.push_back(client);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Stacking and frames

void X11WindowTable::StackRemove(xcb_window_t id)
{
    auto it = std::find(FStack.begin(), FStack.end(), id);
    if (it != FStack.end())
        FStack.erase(it);
}

void X11WindowTable::StackTop(xcb_window_t id)
{
    StackRemove(id);
    FStack.push_back(id);
}

// Puts the window directly above the given sibling, XCB_NONE meaning the very bottom. In the stack
// A, B, C, placing A above B first leaves B, C and then gives B, A, C. Removing first matters: it
// keeps the id from appearing twice and the iterator found below from being invalidated.
void X11WindowTable::StackPlace(xcb_window_t id, xcb_window_t above)
{
    StackRemove(id);
    if (above == XCB_NONE) {
        FStack.insert(FStack.begin(), id);
        return;
    }
    auto it = std::find(FStack.begin(), FStack.end(), above);
    if (it == FStack.end()) {
        // A sibling the table does not know: read the order anew.
        FStack.push_back(id);
        FNeedResync = true;
        return;
    }
    FStack.insert(it + 1, id);
}

// Moves a window under a frame. Leaving the old frame first keeps it in one inner list at most.
// FStack is not touched, so a former root child has to be taken out of it by the caller.
void X11WindowTable::Attach(Window& w, xcb_window_t frame)
{
    Detach(w);
    w.top = false;
    w.frame = frame;
    if (Window* f = FindMutable(frame))
        f->inner.push_back(w.id);
}

void X11WindowTable::Detach(Window& w)
{
    if (w.frame == XCB_NONE)
        return;
    if (Window* f = FindMutable(w.frame))
        std::erase(f->inner, w.id);
    w.frame = XCB_NONE;
}

// Returns the tracked root child above the window, or XCB_NONE if a window on the way has
// vanished, the root is reached without a match or 32 steps do not suffice. A known window ends
// the walk early, since its frame is already recorded; otherwise every step costs a round trip.
xcb_window_t X11WindowTable::LocateTop(xcb_window_t parent)
{
    // Walks up from a window the table does not know to the root child above it.
    xcb_window_t w = parent;
    for (int depth = 0; depth < 32 && w != XCB_NONE && w != FRoot; ++depth) {
        if (const Window* known = Find(w))
            return known->top ? w : known->frame;
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(FConn, xcb_query_tree(FConn, w), nullptr));
        if (!tree)
            return XCB_NONE;
        if (tree->parent == FRoot) {
            const Window* top = Find(w);
            return top && top->top ? w : XCB_NONE;
        }
        w = tree->parent;
    }
    return XCB_NONE;
}

bool X11WindowTable::HoldsClient(const Window& w) const
{
    // A frame holding a marked client: what the table keeps of a window is read of the client.
    if (!w.top || w.wmState.value)
        return false;
    for (xcb_window_t i : w.inner)
        if (const Window* inner = Find(i); inner && inner->wmState.value)
            return true;
    return false;
}

// Brings the table in line with a snapshot of the root's children, which the server lists from
// bottom to top. Vanished root children are forgotten, new ones are tracked, watched and queried,
// and known ones keep what is stored about them.
void X11WindowTable::ReadStack(const xcb_query_tree_reply_t* tree, std::uint64_t stamp, bool firstWalk)
{
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    std::unordered_set<xcb_window_t> present(children, children + n);
    // A copy is walked because Forget removes the id from FStack itself.
    const std::vector<xcb_window_t> old = FStack;
    for (xcb_window_t id : old)
        if (!present.count(id))
            Forget(id);
    FStack.assign(children, children + n);
    for (int i = 0; i < n; ++i) {
        Window* w = FindMutable(children[i]);
        if (!w) {
            Window& created = Track(children[i], true, stamp);
            Watch(created);
            // In the first walk most root children are frames, which carry none of the
            // properties kept: the rest is read once it is known which are not (see Fill).
            if (firstWalk)
                QueryFrame(created);
            else
                QueryAll(created);
        } else if (!w->top) {
            // Known as an inner window but now a child of the root: it left its frame without the
            // table having handled that event yet.
            Detach(*w);
            w->top = true;
        }
    }
    // Events about the stack with an older stamp are already contained in the snapshot, and the
    // handlers skip them. If the tree was request 10 (stamp 20), a creation numbered 9 (stamp 19)
    // is ignored and one numbered 10 (stamp 21) is applied.
    FStackStamp = stamp;
}

// Relies on CheckWindowManager having run, and on the first answers having been read, because
// WM_STATE and the input-only flag decide below which frames qualify.
void X11WindowTable::AttachListedClients()
{
    // The window manager's client list names the clients: walking up from each to the root
    // child holding it costs a request per level, where searching down a frame costs two per
    // decoration window (a frame has dozens). Frames it leaves unresolved are searched.
    if (FWmCheckWindow == XCB_NONE)
        return;
    const xcb_atom_t listAtom = FAtoms->Ewmh()->_NET_CLIENT_LIST;
    XcbReply<xcb_get_property_reply_t> listReply(xcb_get_property_reply(
        FConn, xcb_get_property(FConn, 0, FRoot, listAtom, XCB_ATOM_WINDOW, 0, kMaxPropertyLength), nullptr));
    xcb_ewmh_get_windows_reply_t list;
    // The reply stays with its owner: the ids are copied out of it, not freed with it.
    if (!listReply || !xcb_ewmh_get_windows_from_reply(&list, listReply.get()))
        return;
    struct Walk {
        xcb_window_t client;
        xcb_window_t node;
        std::uint64_t stamp = 0;  // of the first step, taken as the client's birth
    };
    std::vector<Walk> walks;
    // Clients that are root children themselves are in the table already and need no walk.
    for (std::uint32_t i = 0; i < list.windows_len; ++i)
        if (!Find(list.windows[i]))
            walks.push_back({list.windows[i], list.windows[i]});
    std::unordered_map<xcb_window_t, Walk> clientOf;  // root child -> the listed client in it
    std::unordered_set<xcb_window_t> shared;                 // root children holding more than one
    // All walks climb one level per round: the requests of a round are sent together and read
    // afterwards, so the waiting depends on the depth and not on the number of clients. For a
    // client C in D in frame F, the rounds ask about C, D and F, and the third finds the root as
    // parent and notes C for F. Walks longer than kMaxFrameDepth are dropped.
    for (int depth = 0; depth < kMaxFrameDepth && !walks.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(walks.size());
        for (const Walk& walk : walks)
            cookies.push_back(xcb_query_tree(FConn, walk.node));
        std::vector<Walk> remaining;
        for (std::size_t i = 0; i < walks.size(); ++i) {
            XcbReply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(FConn, cookies[i], nullptr));
            if (!r)
                continue;  // gone
            Walk walk = walks[i];
            if (depth == 0)
                walk.stamp = ReplyStamp(cookies[i].sequence);
            if (r->parent != FRoot) {
                walk.node = r->parent;
                remaining.push_back(walk);
                continue;
            }
            const Window* top = Find(walk.node);
            if (walk.node == walk.client || !top || !top->top)
                continue;
            // emplace fails when the frame already has a client. Such a frame, with tabs for
            // example, is marked, since the list alone does not say which client should stand for
            // it.
            if (!clientOf.emplace(walk.node, walk).second)
                shared.insert(walk.node);
        }
        walks = std::move(remaining);
    }
    for (const auto& [topId, walk] : clientOf) {
        const Window* top = Find(topId);
        if (shared.count(topId) || !top || !top->inner.empty() || top->wmState.value || top->inputOnly.value)
            continue;  // left to the search, which takes the first marked window level by level
        if (Find(walk.client))
            continue;
        Window& client = Track(walk.client, false, walk.stamp);
        Attach(client, topId);
        Watch(client);
        QueryAll(client);
    }
}

// Works on root children that have no inner windows yet, so it leaves alone those settled by
// AttachListedClients. WM_STATE and the input-only flag must have been read before. The argument
// may be FStack itself; it is read in the first loop only.
void X11WindowTable::ResolveFrames(const std::vector<xcb_window_t>& tops)
{
    // A root child without WM_STATE may be a window manager's frame: its client is the
    // first window below it, level by level, that carries WM_STATE.
    struct Search {
        xcb_window_t top;
        std::vector<xcb_window_t> level;
    };
    std::vector<Search> searches;
    for (xcb_window_t id : tops) {
        const Window* w = Find(id);
        if (w && w->top && w->inner.empty() && !w->wmState.value && !w->inputOnly.value)
            searches.push_back({id, {id}});
    }
    for (int depth = 0; depth < kMaxFrameDepth && !searches.empty(); ++depth) {
        // Each level takes two rounds for all searches together: first the trees, then the
        // properties of the children found. Sending a whole round before reading saves a wait per
        // window.
        std::vector<std::vector<xcb_query_tree_cookie_t>> trees(searches.size());
        for (std::size_t s = 0; s < searches.size(); ++s)
            for (xcb_window_t node : searches[s].level)
                trees[s].push_back(xcb_query_tree(FConn, node));
        std::vector<std::vector<xcb_window_t>> next(searches.size());
        std::vector<std::vector<xcb_get_property_cookie_t>> states(searches.size());
        std::vector<std::vector<xcb_get_property_cookie_t>> classes(searches.size());
        for (std::size_t s = 0; s < searches.size(); ++s)
            for (const auto cookie : trees[s]) {
                XcbReply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(FConn, cookie, nullptr));
                if (!r)
                    continue;
                const xcb_window_t* kids = xcb_query_tree_children(r.get());
                next[s].insert(next[s].end(), kids, kids + xcb_query_tree_children_length(r.get()));
            }
        for (std::size_t s = 0; s < searches.size(); ++s)
            for (xcb_window_t node : next[s]) {
                states[s].push_back(xcb_get_property(FConn, 0, node, FAtoms->WM_STATE, XCB_GET_PROPERTY_TYPE_ANY, 0, 2));
                // A length of 0 transfers no data; the type in the reply is enough to tell whether
                // the property exists.
                classes[s].push_back(xcb_get_property(FConn, 0, node, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
            }
        std::vector<Search> remaining;
        for (std::size_t s = 0; s < searches.size(); ++s) {
            xcb_window_t found = XCB_NONE;
            std::uint64_t foundStamp = 0;
            // Windows with a WM_CLASS are programs' windows: one the window manager has not
            // marked yet with WM_STATE is watched, so that the table sees the mark come.
            std::vector<std::pair<xcb_window_t, std::uint64_t>> candidates;
            // The replies are read to the end even after a client is found, since xcb would
            // otherwise keep the unread ones in memory.
            for (std::size_t i = 0; i < next[s].size(); ++i) {
                XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(FConn, states[s][i], nullptr));
                XcbReply<xcb_get_property_reply_t> c(xcb_get_property_reply(FConn, classes[s][i], nullptr));
                const std::uint64_t stamp = ReplyStamp(states[s][i].sequence);
                if (found == XCB_NONE && X11Properties::Card32(r.get())) {
                    found = next[s][i];
                    foundStamp = stamp;
                }
                if (c && c->type != XCB_ATOM_NONE)
                    candidates.push_back({next[s][i], stamp});
            }
            // A marked window displaces the candidates that merely have a WM_CLASS. Without one,
            // several candidates may be attached, and ClientOf picks the one that gets WM_STATE
            // later.
            if (found != XCB_NONE)
                candidates = {{found, foundStamp}};
            if (!candidates.empty()) {
                for (const auto& [id, stamp] : candidates) {
                    // The same window may have been attached in the meantime, and Track would wipe
                    // its entry.
                    if (!Find(searches[s].top) || Find(id))
                        continue;
                    Window& client = Track(id, false, stamp);
                    Attach(client, searches[s].top);
                    Watch(client);
                    QueryAll(client);
                }
            } else if (!next[s].empty()) {
                // Nothing of interest on this level, so the search goes on below it. A branch that
                // attached something ends here, and an empty level ends the search as well.
                remaining.push_back({searches[s].top, std::move(next[s])});
            }
        }
        searches = std::move(remaining);
    }
}

// ---------------------------------------------------------------------------------------
// Filling and events

void X11WindowTable::Fill()
{
    if (FRoot == XCB_NONE) {
        Break();
        return;
    }
    // Selected before the tree is read: a window created after the snapshot then arrives as an
    // event, and one created before it is in the snapshot. In the opposite order a window could
    // fall in between.
    xcb_change_window_attributes(FConn, FRoot, XCB_CW_EVENT_MASK, &kRootMask);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(FConn, &xcb_randr_id);
    if (randr && randr->present) {
        XcbReply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(FConn, xcb_randr_query_version(FConn, 1, 5), nullptr));
        // The monitor requests exist from RandR 1.5 on. With an older server FHaveMonitors stays
        // unset, and the screen rectangle serves as the only monitor.
        if (v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5))) {
            FHaveMonitors = true;
            FRandrEventBase = randr->first_event;
            xcb_randr_select_input(FConn, FRoot,
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
        }
    }
    const auto treeCookie = xcb_query_tree(FConn, FRoot);
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(FConn, treeCookie, nullptr));
    if (!tree) {
        Break();
        return;
    }
    ReadStack(tree.get(), ReplyStamp(treeCookie.sequence), true);
    CheckWindowManager();
    ReadMonitors();
    RunQueries();
    AttachListedClients();
    RunQueries();
    // The root children the client list did not explain: windows of their own (a client
    // without a frame, an override-redirect window, the manager's own) or frames left to the
    // search below; their properties are read as any window's.
    for (xcb_window_t id : FStack)
        if (const Window* w = Find(id); w && w->top && !HoldsClient(*w))
            QueryRest(*w);
    RunQueries();
    ResolveFrames(FStack);
    RunQueries();
    ProcessPendingEvents();
}

// Repeats until a round brings no event and leaves no work. The connection is polled again after
// each piece of work because waiting for replies can bring in further events. Returns the number
// of events handled; a broken table returns 0 at once.
std::size_t X11WindowTable::ProcessPendingEvents()
{
    std::size_t handled = 0;
    if (FBroken)
        return handled;
    for (;;) {
        bool any = false;
        while (xcb_generic_event_t* raw = xcb_poll_for_event(FConn)) {
            XcbReply<xcb_generic_event_t> ev(raw);
            Handle(ev.get());
            any = true;
            ++handled;
        }
        if (xcb_connection_has_error(FConn)) {
            Break();
            return handled;
        }
        if (!FQueries.empty()) {
            RunQueries();
            continue;
        }
        if (FNeedResync) {
            // The flags are cleared before the work they stand for, so that a new need arising
            // during it is not lost. Setting a flag in the handlers also turns a burst of events
            // into one reading.
            FNeedResync = false;
            Resync();
            continue;
        }
        if (FNeedWmCheck) {
            FNeedWmCheck = false;
            CheckWindowManager();
            continue;
        }
        if (FNeedMonitors) {
            FNeedMonitors = false;
            ReadMonitors();
            continue;
        }
        if (!any)
            break;
    }
    // Requests without a reply, such as the event masks, may still sit in the output buffer;
    // without the flush the server could see them much later.
    xcb_flush(FConn);
    return handled;
}

// Notes that a window may have changed. Repeated news about the same window adds one entry, but an
// id may return after another one, so the list can hold duplicates.
void X11WindowTable::Touch(xcb_window_t id)
{
    if (FChangedAll || id == FLastTouched)
        return;
    FLastTouched = id;
    // The limit grows with the table: with 100 windows it is 1424 entries. Beyond it the list is
    // given up and everything counts as changed.
    if (FChanged.size() > 4 * FWindows.size() + 1024) {
        // Not asked for in a long while: cheaper to look at everything than to keep the list.
        FChanged.clear();
        FChangedAll = true;
        return;
    }
    FChanged.push_back(id);
    // A frame's position and map state show in OuterRect and IsViewable of its client, so the
    // inner windows change along with it.
    if (const Window* w = Find(id))
        FChanged.insert(FChanged.end(), w->inner.begin(), w->inner.end());
}

// No value means that anything may have changed; an empty list means that nothing did. Either way
// the record starts anew.
std::optional<std::vector<xcb_window_t>> X11WindowTable::TakeChanged()
{
    std::vector<xcb_window_t> changed;
    changed.swap(FChanged);
    // Without this reset, the next change of the window touched last would be taken for a
    // repetition and never reported.
    FLastTouched = XCB_NONE;
    if (FChangedAll) {
        FChangedAll = false;
        return std::nullopt;
    }
    return changed;
}

void X11WindowTable::Handle(const xcb_generic_event_t* ev)
{
    const std::uint8_t type = ev->response_type & 0x7F;
    if (type == 0)
        return;  // an error of a request sent without waiting: the window is gone, nothing to do
    // Computed before client-sent events are dropped, so their sequence numbers also help Unwrap
    // to notice a wrap.
    const std::uint64_t stamp = EventStamp(ev);
    if (ev->response_type & 0x80)
        return;  // sent by a client: it tells nothing about what the server did
    switch (type) {
    case XCB_CREATE_NOTIFY:
        OnCreate(reinterpret_cast<const xcb_create_notify_event_t*>(ev), stamp);
        break;
    case XCB_DESTROY_NOTIFY:
        OnDestroy(reinterpret_cast<const xcb_destroy_notify_event_t*>(ev), stamp);
        break;
    case XCB_REPARENT_NOTIFY:
        OnReparent(reinterpret_cast<const xcb_reparent_notify_event_t*>(ev), stamp);
        break;
    case XCB_CONFIGURE_NOTIFY:
        OnConfigure(reinterpret_cast<const xcb_configure_notify_event_t*>(ev), stamp);
        break;
    case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
        Touch(e->window);
        if (Window* w = FindMutable(e->window); w && stamp >= w->born) {
            w->mapped.Set(true, stamp);
            w->overrideRedirect.Set(e->override_redirect != 0, stamp);
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(ev);
        Touch(e->window);
        if (Window* w = FindMutable(e->window); w && stamp >= w->born) {
            w->mapped.Set(false, stamp);
            // mapped is overwritten when the window is mapped again, whereas this stamp remains,
            // so a short unmap in between can still be noticed.
            w->unmapSeen = stamp;
        }
        break;
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_gravity_notify_event_t*>(ev);
        Touch(e->window);
        if (Window* w = FindMutable(e->window); w && stamp >= w->born) {
            // The event carries a position only, so the size and border are taken over from the
            // stored geometry.
            Geometry g = w->geometry.value;
            g.x = e->x;
            g.y = e->y;
            w->geometry.Set(g, stamp);
        }
        break;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(ev);
        Touch(e->window);
        const Window* w = Find(e->window);
        // Only the root's copy of the event concerns FStack, and only if it is newer than the last
        // snapshot.
        if (w && w->top && e->event == FRoot && stamp >= FStackStamp && stamp >= w->born) {
            if (e->place == XCB_PLACE_ON_TOP)
                StackTop(e->window);
            else
                StackPlace(e->window, XCB_NONE);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        OnProperty(reinterpret_cast<const xcb_property_notify_event_t*>(ev), stamp);
        break;
    default:
        if (FRandrEventBase && (type == FRandrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                type == FRandrEventBase + XCB_RANDR_NOTIFY))
            FNeedMonitors = true;
        break;
    }
}

// Creations older than the snapshot are skipped, because ReadStack has already placed those
// windows.
void X11WindowTable::OnCreate(const xcb_create_notify_event_t* e, std::uint64_t stamp)
{
    Touch(e->window);
    if (e->parent != FRoot || stamp < FStackStamp)
        return;
    if (const Window* old = Find(e->window)) {
        if (stamp <= old->born)
            return;
        Forget(e->window);  // the id of a destroyed window, used again
    }
    Window& w = Track(e->window, true, stamp);
    w.geometry.Set({e->x, e->y, e->width, e->height, e->border_width}, stamp);
    w.overrideRedirect.Set(e->override_redirect != 0, stamp);
    // X creates a window unmapped and above its siblings, hence this value and StackTop. The event
    // does not tell whether the window is input-only, which is one reason to query it as well.
    w.mapped.Set(false, stamp);
    StackTop(e->window);
    Watch(w);
    QueryAll(w);
}

void X11WindowTable::OnDestroy(const xcb_destroy_notify_event_t* e, std::uint64_t stamp)
{
    Touch(e->window);
    // Tested before the lookup, since the check window need not be in the table.
    if (e->window == FWmCheckWindow)
        FNeedWmCheck = true;
    const Window* w = Find(e->window);
    // A destruction older than the birth belongs to the former holder of the id, so the present
    // window stays.
    if (!w || stamp < w->born)
        return;
    if (w->top && stamp < FStackStamp)
        return;
    Forget(e->window);
}

// Handles both directions: a window leaving its frame for the root, and a root child being put
// into a frame. The same move can be reported by the window itself and by the root, so each branch
// has to recognize a repetition.
void X11WindowTable::OnReparent(const xcb_reparent_notify_event_t* e, std::uint64_t stamp)
{
    Touch(e->window);
    Window* w = FindMutable(e->window);
    if (w && stamp < w->born)
        return;
    if (e->parent == FRoot) {
        if (stamp < FStackStamp || (w && w->top))
            return;  // already in the stack, or the other copy of this event
        if (w) {
            Detach(*w);
            w->top = true;
            // The position is now relative to the root, while the stored one was relative to the
            // frame; the size is unaffected by the move.
            Geometry g = w->geometry.value;
            g.x = e->x;
            g.y = e->y;
            w->geometry.Set(g, stamp);
        } else {
            w = &Track(e->window, true, stamp);
            Watch(*w);
            QueryAll(*w);
        }
        w->overrideRedirect.Set(e->override_redirect != 0, stamp);
        // X puts a reparented window on top of its new siblings.
        StackTop(e->window);
        return;
    }
    if (!w)
        return;  // a window the table does not watch, moving below the root's children
    if (w->top && stamp < FStackStamp)
        return;
    const xcb_window_t frame = LocateTop(e->parent);
    w = FindMutable(e->window);
    if (!w)
        return;
    if (!w->top && w->frame == frame && frame != XCB_NONE)
        return;  // the other copy of this event
    if (w->top)
        StackRemove(e->window);
    // No tracked root child above it: the window could be neither placed nor measured, so it is
    // dropped.
    if (frame == XCB_NONE || frame == e->window) {
        Forget(e->window);
        return;
    }
    // Attach comes before Watch because it clears top, and Watch then selects the structure events
    // that the root no longer delivers for this window.
    Attach(*w, frame);
    Watch(*w);
    // Watched only now: what happened to it since it left the root comes with these replies.
    FQueries.push_back({QueryKind::Attributes, w->id, XCB_NONE, xcb_get_window_attributes(FConn, w->id).sequence});
    FQueries.push_back({QueryKind::Geometry, w->id, XCB_NONE, xcb_get_geometry(FConn, w->id).sequence});
    QueryProperty(w->id, FAtoms->WM_STATE);
}

void X11WindowTable::OnConfigure(const xcb_configure_notify_event_t* e, std::uint64_t stamp)
{
    Touch(e->window);
    if (e->window == FRoot) {
        // The server also tells a change of the monitors (RandR's SetMonitor) this way.
        FScreenWidth = e->width;
        FScreenHeight = e->height;
        FNeedMonitors = true;
        return;
    }
    Window* w = FindMutable(e->window);
    if (!w || stamp < w->born)
        return;
    w->geometry.Set({e->x, e->y, e->width, e->height, e->border_width}, stamp);
    w->overrideRedirect.Set(e->override_redirect != 0, stamp);
    // A window with structure events of its own selected gets a second copy of this event; the
    // root's copy alone restacks. Geometry has its own stamp and is set even when the event is
    // older than the stack snapshot.
    if (w->top && e->event == FRoot && stamp >= FStackStamp)
        StackPlace(e->window, e->above_sibling);
}

// A deletion is applied straight away, as there is no value to fetch. Names are merely marked, so
// a program that changes its title a hundred times between two readings costs one request; other
// kept properties are asked for again.
void X11WindowTable::OnProperty(const xcb_property_notify_event_t* e, std::uint64_t stamp)
{
    Touch(e->window);
    if (e->window == FRoot) {
        if (e->atom == FAtoms->_NET_SUPPORTING_WM_CHECK)
            FNeedWmCheck = true;
        ++FRootChanges;
        if (IsRootWorkspaceProperty(e->atom)) {
            if (e->state == XCB_PROPERTY_DELETE)
                ApplyRootProperty(e->atom, stamp, nullptr);
            else
                QueryProperty(FRoot, e->atom, stamp);
        }
        return;
    }
    Window* w = FindMutable(e->window);
    if (!w || stamp < w->born || !IsKeptProperty(e->atom))
        return;
    if (e->state == XCB_PROPERTY_DELETE) {
        ApplyProperty(*w, e->atom, stamp, nullptr);
    } else if (e->atom == FAtoms->_NET_WM_NAME) {
        w->netWmNameStale = true;  // read when the title is asked for
        FStaleTitles.insert(w->id);
    } else if (e->atom == XCB_ATOM_WM_NAME) {
        w->wmNameStale = true;  // read when the title is asked for and _NET_WM_NAME does not hide it
        FStaleTitles.insert(w->id);
    } else {
        QueryProperty(e->window, e->atom, stamp);
    }
}

// Brings the marked titles up to date, waiting for the answers. Returns whether requests were
// outstanding, which tells the caller that stored values may have changed.
bool X11WindowTable::ReadStaleTitles()
{
    if (FStaleTitles.empty() || FBroken)
        return false;
    std::unordered_set<xcb_window_t> stale;
    // Taken over first, so that marks set from here on gather in a fresh set for the next call.
    stale.swap(FStaleTitles);
    for (xcb_window_t id : stale) {
        Window* w = FindMutable(id);
        if (!w)
            continue;
        // A mark set again while the replies are awaited (by an event read meanwhile) asks anew.
        if (w->netWmNameStale) {
            w->netWmNameStale = false;
            QueryProperty(id, FAtoms->_NET_WM_NAME);
        }
        // While _NET_WM_NAME hides WM_NAME, WM_NAME stays marked: it is read once _NET_WM_NAME
        // is found gone (ApplyProperty).
        if (w->wmNameStale && !w->netWmName.value) {
            w->wmNameStale = false;
            QueryProperty(id, XCB_ATOM_WM_NAME);
        }
    }
    // A _NET_WM_NAME found gone asks for WM_NAME in its turn.
    const bool asked = !FQueries.empty();
    // More than one round may be needed, because ApplyProperty can add a WM_NAME request. It
    // clears the mark when doing so, which lets the loop end.
    while (!FQueries.empty())
        RunQueries();
    return asked;
}

// Reads the stacking order anew after StackPlace met an unknown sibling. If the reply fails the
// old order stays.
void X11WindowTable::Resync()
{
    FChangedAll = true;
    const auto cookie = xcb_query_tree(FConn, FRoot);
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(FConn, cookie, nullptr));
    if (tree)
        ReadStack(tree.get(), ReplyStamp(cookie.sequence));
}

// Finds the window by which a window manager announces itself. FWmCheckWindow remains XCB_NONE
// unless the proof below succeeds, and AttachListedClients then does not use the client list.
void X11WindowTable::CheckWindowManager()
{
    FChangedAll = true;
    FWmCheckWindow = XCB_NONE;
    xcb_ewmh_connection_t* ewmh = FAtoms->Ewmh();
    xcb_window_t check = XCB_NONE;
    if (!xcb_ewmh_get_supporting_wm_check_reply(ewmh, xcb_ewmh_get_supporting_wm_check(ewmh, FRoot), &check, nullptr) ||
        check == XCB_NONE)
        return;
    // Watched before it is read, so that its destruction is seen whenever it happens.
    const Window* known = Find(check);
    // The mask replaces the former one, so what Watch selected for a tracked window has to be
    // included, or its property events would stop.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               (known ? (known->top ? kTopMask : kInnerMask) : 0);
    xcb_change_window_attributes(FConn, check, XCB_CW_EVENT_MASK, &mask);
    xcb_window_t self = XCB_NONE;
    // The window must name itself in the same property. A root property left behind by a manager
    // that has ended may point to a dead window or to one that reuses the id, and fails this test.
    if (xcb_ewmh_get_supporting_wm_check_reply(ewmh, xcb_ewmh_get_supporting_wm_check(ewmh, check), &self, nullptr) &&
        self == check)
        FWmCheckWindow = check;
}

// Rebuilds the list and the primary index together, so that FPrimary is either -1 or a valid
// position in FMonitors. If several monitors are flagged as primary, the first counts.
void X11WindowTable::ReadMonitors()
{
    FMonitors.clear();
    FPrimary = -1;
    if (!FHaveMonitors)
        return;
    XcbReply<xcb_randr_get_monitors_reply_t> r(
        xcb_randr_get_monitors_reply(FConn, xcb_randr_get_monitors(FConn, FRoot, 1), nullptr));
    if (!r)
        return;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        if (m->primary && FPrimary < 0)
            FPrimary = static_cast<int>(FMonitors.size());
        FMonitors.push_back(TRect{m->x, m->y, m->x + m->width, m->y + m->height});
    }
}

// Called when the connection or the root is unusable. The windows are dropped and a full change is
// reported, so that users of the table notice the loss; afterwards ProcessPendingEvents and
// ReadStaleTitles return without doing anything.
void X11WindowTable::Break()
{
    FBroken = true;
    FChangedAll = true;
    FWindows.clear();
    FStack.clear();
    FQueries.clear();
    FQueuedProperties.clear();
    FStaleTitles.clear();
    FWmCheckWindow = XCB_NONE;
}

TRect X11WindowTable::ScreenRect() const
{
    return TRect{0, 0, FScreenWidth, FScreenHeight};
}

// Falls back to the whole screen when no monitor is marked as primary or none are known.
TRect X11WindowTable::PrimaryMonitor() const
{
    return FPrimary >= 0 ? FMonitors[static_cast<std::size_t>(FPrimary)] : ScreenRect();
}

TRect X11WindowTable::VirtualScreen() const
{
    if (FMonitors.empty())
        return ScreenRect();
    // Starts from a real monitor instead of an empty rectangle, which would pull the origin in
    // even if no monitor covers it. Monitors spanning 0 to 1920 and 1920 to 3840 give 0 to 3840.
    TRect r = FMonitors.front();
    for (const TRect& m : FMonitors) {
        r.Left = std::min(r.Left, m.Left);
        r.Top = std::min(r.Top, m.Top);
        r.Right = std::max(r.Right, m.Right);
        r.Bottom = std::max(r.Bottom, m.Bottom);
    }
    return r;
}
