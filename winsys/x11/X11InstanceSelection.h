#pragma once
// One running program per X screen: a manager selection named for the program and the screen,
// held by an unmapped window on a connection of its own.
//
// The first run owns the selection. A later run finds it owned, asks the owner to bring its
// main window to the front and ends; with replace it takes the selection over instead, waits
// for the previous owner's window to go, and announces itself on the root window as a new
// manager. An owner whose selection is taken learns it from the selection-clear event.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <xcb/xcb.h>

class QSocketNotifier;

class X11InstanceSelection {
public:
    enum TAcquireResult { arOwned, arOwnedElsewhere, arFailed };

    // Opens the display (DISPLAY when null); null, with a one-line reason in error, when it cannot.
    static std::unique_ptr<X11InstanceSelection> Open(const char* displayName, std::string& error);
    ~X11InstanceSelection();
    X11InstanceSelection(const X11InstanceSelection&) = delete;
    X11InstanceSelection& operator=(const X11InstanceSelection&) = delete;

    // The selection's name for a screen, such as "_VEXILON_S0".
    static std::string SelectionName(int screen);
    // Takes the selection when it is free, or from its owner when replace is set (then waits up
    // to waitForOld for the previous owner's window to be destroyed).
    TAcquireResult Acquire(bool replace, std::chrono::milliseconds waitForOld);
    // Asks the owner found by Acquire to show its main window in front; false when none was found.
    bool AskOwnerToShow();
    // Watches the connection from Qt's event loop from now on (needs the application object).
    void Watch();
    // Handles the events received so far: requests to show, conversions, the loss of the selection.
    void ProcessPendingEvents();

    // The display name as given or as DISPLAY says.
    const std::string& DisplayName() const { return FDisplayName; }
    // The window that holds the selection while this run owns it.
    xcb_window_t Window() const { return FWindow; }
    // True while this run owns the selection.
    bool Owned() const { return FOwned; }

    // Runs when another start asks for the main window; the argument is the request's time stamp.
    std::function<void(std::uint32_t)> OnShowRequested;
    // Runs once when another run took the selection over.
    std::function<void()> OnLost;

private:
    X11InstanceSelection(xcb_connection_t* conn, int screen, std::string displayName);
    // A server time stamp, from a property change on the own window.
    std::uint32_t ServerTime();
    // Waits for an event the filter accepts, handling the others; false after the timeout.
    bool WaitForEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted, std::chrono::milliseconds timeout);
    // Handles one event that no wait was for.
    void Handle(const xcb_generic_event_t& event);
    void AnswerConversion(const xcb_selection_request_event_t& request);

    xcb_connection_t* FConn = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_window_t FWindow = XCB_WINDOW_NONE;
    xcb_window_t FOtherOwner = XCB_WINDOW_NONE;
    xcb_atom_t FSelection = XCB_ATOM_NONE;
    xcb_atom_t FShowAtom = XCB_ATOM_NONE;
    xcb_atom_t FManagerAtom = XCB_ATOM_NONE;
    xcb_atom_t FTargetsAtom = XCB_ATOM_NONE;
    xcb_atom_t FTimestampAtom = XCB_ATOM_NONE;
    std::uint32_t FOwnedSince = 0;
    bool FOwned = false;
    bool FLostReported = false;
    std::string FDisplayName;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
