#pragma once
// The top-level windows of one X screen, kept current from X events.
//
// The table is filled once with requests sent all at once and then follows the server's
// events: creation, destruction, reparenting, mapping, configuration with the stacking
// sibling, circulation, and changes of the properties it keeps. Replies to the requests
// it sends when something changed are stamped with their request's sequence number and
// events with theirs, so a reply never overwrites what a newer event said, whatever order
// they are handled in. When nothing changed, the table sends no request at all.

#include "winsys/x11/X11Atoms.h"
#include "winsys/WinTypes.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <xcb/xcb_icccm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A value of the table with the stamp of the event or reply that set it.
template <class T>
struct Stamped {
    T value{};
    std::uint64_t stamp = 0;

    // Takes the value when it is not older than the one held; returns whether it did.
    bool Set(const T& v, std::uint64_t s)
    {
        if (s < stamp)
            return false;
        value = v;
        stamp = s;
        return true;
    }
};

class X11WindowTable {
public:
    struct Geometry {
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::uint16_t border = 0;
    };

    struct Window {
        xcb_window_t id = XCB_NONE;
        bool top = false;                   // a child of the root
        xcb_window_t frame = XCB_NONE;      // for a window inside another: the root child holding it
        std::vector<xcb_window_t> inner;    // for a root child: the watched windows inside it
        std::uint64_t born = 0;             // stamp at which the table first knew it
        Stamped<bool> overrideRedirect;
        Stamped<bool> inputOnly;
        Stamped<bool> mapped;
        std::uint64_t unmapSeen = 0;         // stamp of the last UnmapNotify, which only an unmap sends
        Stamped<Geometry> geometry;          // relative to the parent
        Stamped<std::optional<std::uint32_t>> wmState;
        Stamped<std::optional<std::string>> netWmName;
        Stamped<std::optional<std::string>> wmName;
        bool netWmNameStale = false;         // _NET_WM_NAME changed since it was read: read when the title is asked for
        bool wmNameStale = false;            // WM_NAME changed since it was read: read when the title needs it
        Stamped<std::optional<std::string>> className;
        Stamped<xcb_atom_t> windowType;      // the first standard type it names, or none
        Stamped<std::optional<xcb_size_hints_t>> normalHints;
        Stamped<std::vector<xcb_atom_t>> netWmState;
        Stamped<xcb_window_t> userTimeWindow;
        Stamped<xcb_window_t> transientFor;  // WM_TRANSIENT_FOR, or none
        Stamped<std::optional<std::uint32_t>> desktop;  // _NET_WM_DESKTOP: its workspace, 0xFFFFFFFF for all
    };

    // What the window manager says on the root about its workspaces.
    struct Workspaces {
        Stamped<std::vector<xcb_atom_t>> supported;        // _NET_SUPPORTED
        Stamped<std::optional<std::uint32_t>> count;       // _NET_NUMBER_OF_DESKTOPS
        Stamped<std::optional<std::uint32_t>> current;     // _NET_CURRENT_DESKTOP
    };

    // Works on the given connection and screen; the atoms must belong to that connection.
    X11WindowTable(xcb_connection_t* conn, int screenNumber, std::unique_ptr<X11Atoms> atoms);
    X11WindowTable(const X11WindowTable&) = delete;
    X11WindowTable& operator=(const X11WindowTable&) = delete;

    // Subscribes to the root's events and reads every window, the monitors and the window manager.
    void Fill();
    // Handles every event received so far and waits for the replies they made necessary;
    // returns how many events it handled.
    std::size_t ProcessPendingEvents();

    // The client windows of the top-level windows, topmost first.
    std::vector<xcb_window_t> TopLevels() const;
    // The window with this id, or null when the table does not know it.
    const Window* Find(xcb_window_t id) const;
    // The root child that holds a client (the client itself when it is a root child), or null.
    const Window* TopOf(const Window& client) const;
    // True when the client and its frame are mapped.
    bool IsViewable(const Window& client) const;
    // The outer rectangle of the client's root child in root coordinates, border included.
    TRect OuterRect(const Window& client) const;
    // The client's title: _NET_WM_NAME when present, else WM_NAME, as UTF-8, as last read (see
    // ReadStaleTitles).
    const std::string& Title(const Window& client) const;
    // Reads, in one batch, the titles that changed since they were read. A change of a title
    // only marks it, so that a program that retitles its window thousands of times a second
    // costs one read per window each time titles are asked for, not one per change. Returns
    // whether it asked the server anything (events may then wait in xcb's queue).
    bool ReadStaleTitles();

    // Keeps the window manager's workspaces (the root's and every client's): read at once,
    // then from events.
    void KeepWorkspaces();
    // The workspaces as the root says them (empty until KeepWorkspaces).
    const Workspaces& RootWorkspaces() const { return FWorkspaces; }
    // How many property changes of the root the table has seen (a busy window manager makes many).
    std::uint64_t RootChanges() const { return FRootChanges; }

    // True when _NET_SUPPORTING_WM_CHECK names an existing window that names itself.
    bool WindowManagerPresent() const { return FWmCheckWindow != XCB_NONE; }
    // The whole screen in pixels.
    TRect ScreenRect() const;
    // The primary monitor; the whole screen when there is no primary one.
    TRect PrimaryMonitor() const;
    // The rectangle bounding all active monitors; the whole screen without monitors.
    TRect VirtualScreen() const;

    // The windows whose entries changed since the last call, a frame's change counted for the
    // windows inside it; none when anything may have changed (the table was read anew or the
    // window manager came or went).
    std::optional<std::vector<xcb_window_t>> TakeChanged();

    // The stamp a reply to the request with this sequence number carries.
    std::uint64_t ReplyStamp(unsigned sequence);
    // The screen's root window.
    xcb_window_t Root() const { return FRoot; }
    // The number of the table's screen.
    int Screen() const { return FScreenNumber; }
    // The atoms of the table's connection.
    const X11Atoms& Atoms() const { return *FAtoms; }
    // False once the connection to the server is broken; the table is empty then.
    bool Connected() const { return !FBroken; }

private:
    enum class QueryKind { Attributes, Geometry, Property };
    struct Query {
        QueryKind kind;
        xcb_window_t window;
        xcb_atom_t atom;
        unsigned sequence;
    };

    std::uint64_t Unwrap(std::uint32_t sequence);
    std::uint64_t EventStamp(const xcb_generic_event_t* ev);
    Window* FindMutable(xcb_window_t id);
    Window& Track(xcb_window_t id, bool top, std::uint64_t born);
    void Forget(xcb_window_t id);
    void Watch(const Window& w);
    void QueryAll(const Window& w);
    void QueryFrame(const Window& w);
    void QueryRest(const Window& w);
    bool HoldsClient(const Window& w) const;
    // Asks for a property, unless a request for it is on its way that the server answers after
    // the change of this stamp (0: any request on its way will do).
    void QueryProperty(xcb_window_t id, xcb_atom_t atom, std::uint64_t changedAt = 0);
    void RunQueries();
    void ApplyAttributes(xcb_window_t id, std::uint64_t stamp, const xcb_get_window_attributes_reply_t* r);
    void ApplyProperty(Window& w, xcb_atom_t atom, std::uint64_t stamp, xcb_get_property_reply_t* r);
    bool IsKeptProperty(xcb_atom_t atom) const;
    xcb_window_t ClientOf(const Window& top) const;
    bool IsRootWorkspaceProperty(xcb_atom_t atom) const;
    void ApplyRootProperty(xcb_atom_t atom, std::uint64_t stamp, xcb_get_property_reply_t* r);

    void ReadStack(const xcb_query_tree_reply_t* tree, std::uint64_t stamp, bool firstWalk = false);
    void AttachListedClients();
    void ResolveFrames(const std::vector<xcb_window_t>& tops);
    xcb_window_t LocateTop(xcb_window_t parent);
    void Attach(Window& w, xcb_window_t frame);
    void Detach(Window& w);
    void StackRemove(xcb_window_t id);
    void StackPlace(xcb_window_t id, xcb_window_t above);
    void StackTop(xcb_window_t id);

    void Touch(xcb_window_t id);
    void Handle(const xcb_generic_event_t* ev);
    void OnCreate(const xcb_create_notify_event_t* e, std::uint64_t stamp);
    void OnDestroy(const xcb_destroy_notify_event_t* e, std::uint64_t stamp);
    void OnReparent(const xcb_reparent_notify_event_t* e, std::uint64_t stamp);
    void OnConfigure(const xcb_configure_notify_event_t* e, std::uint64_t stamp);
    void OnProperty(const xcb_property_notify_event_t* e, std::uint64_t stamp);

    void Resync();
    void CheckWindowManager();
    void ReadMonitors();
    void Break();

    xcb_connection_t* FConn;
    int FScreenNumber;
    xcb_window_t FRoot = XCB_NONE;
    std::uint16_t FScreenWidth = 0;
    std::uint16_t FScreenHeight = 0;
    std::unique_ptr<X11Atoms> FAtoms;

    std::unordered_map<xcb_window_t, Window> FWindows;
    std::vector<xcb_window_t> FStack;   // the root's children, bottommost first
    std::uint64_t FStackStamp = 0;      // structural events older than this are already in FStack
    std::vector<Query> FQueries;
    std::unordered_map<std::uint64_t, std::uint64_t> FQueuedProperties;  // (window, atom) -> the reply's stamp

    std::uint64_t FSequenceBase = 0;    // the high bits of the newest sequence number seen
    std::uint32_t FLastSequence = 0;

    std::vector<xcb_window_t> FChanged;
    xcb_window_t FLastTouched = XCB_NONE;  // the last window put in FChanged (a repeat is left out)
    std::unordered_set<xcb_window_t> FStaleTitles;  // windows with a title marked as changed
    bool FChangedAll = true;

    bool FNeedResync = false;
    bool FNeedWmCheck = false;
    bool FNeedMonitors = false;
    bool FBroken = false;
    xcb_window_t FWmCheckWindow = XCB_NONE;
    std::uint8_t FRandrEventBase = 0;
    bool FHaveMonitors = false;
    std::vector<TRect> FMonitors;
    int FPrimary = -1;
    bool FKeepWorkspaces = false;
    std::uint64_t FRootChanges = 0;
    Workspaces FWorkspaces;
};
