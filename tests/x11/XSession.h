#pragma once
// One test's private X session: its own Xvfb, optionally openbox on it, a probe connection,
// and the window tool on demand. Everything ends with the session.

#include "XProbe.h"
#include "Xvfb.h"

#include <memory>
#include <string>
#include <vector>

// The window managers the sessions can run.
enum class XWm { None, Openbox, Icewm, Fluxbox, Twm };
// The manager's name, for test names.
const char* XWmName(XWm wm);
// The command that starts the manager.
std::vector<std::string> XWmCommand(XWm wm);

class XSession {
public:
    // Starts Xvfb (and openbox when withWm), waiting until openbox has announced itself;
    // animateIconify false turns openbox's iconify animation off.
    explicit XSession(bool withWm, int width = 1024, int height = 768, bool animateIconify = true);
    // Starts Xvfb and the given window manager, waiting until it manages windows.
    explicit XSession(XWm wm, int width = 1024, int height = 768);
    // Starts a window manager on the session (another one, or the same again after it ended),
    // waiting until it manages windows; extra arguments are added to its command.
    void StartWindowManager(XWm wm, const std::vector<std::string>& extraArgs = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& Display() const { return FServer->Display(); }
    XProbe& Probe() { return *FProbe; }
    // Starts vexilon-windows with these arguments and waits for its "ready" line; the ids it printed.
    std::vector<xcb_window_t> StartTool(const std::vector<std::string>& args, ChildProcess& tool);
    // Sends a command to the tool and waits for its answer ("ok", or the ids it opened).
    static std::string Tell(ChildProcess& tool, const std::string& command);
    // Parses the hex ids after the first word of a tool's line.
    static std::vector<xcb_window_t> Ids(const std::string& line);
    // Ends the X server now: every client loses its connection.
    void KillServer() { FServer->Process().Stop(); }
    // The window manager's process, when there is one.
    ChildProcess& WindowManager() { return FWm; }
    // The environment for a child on this display.
    std::vector<std::string> Env() const;

private:
    void MakeHome();
    std::unique_ptr<XvfbServer> FServer;
    std::string FHome;
    ChildProcess FWm;
    std::unique_ptr<XProbe> FProbe;
};
