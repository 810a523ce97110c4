#pragma once
// The real program on a private X server: a copy of build/vexilon in a folder of its own
// (so its settings and caption files live there), started on the test's Xvfb, with the
// pointer and keyboard driven by xdotool and the server read through a probe connection.

#include "TempDir.h"
#include "XSession.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ProgramSession {
public:
    // A session with or without openbox; program is the executable to copy and run;
    // animateIconify false turns openbox's iconify animation off.
    explicit ProgramSession(bool withWm, const std::string& program = VEXILON_PROGRAM, bool animateIconify = true);
    // A session on a screen of width x height pixels.
    ProgramSession(bool withWm, int width, int height);
    // A session under the given window manager (or none).
    explicit ProgramSession(XWm wm);
    ~ProgramSession();

    // Writes the settings file the program reads at start.
    void WriteSettings(const std::string& text) { FDir.Write("vexilon.ini", text); }
    // Writes the caption file beside the program.
    void WriteCaptions(const std::u16string& text) { FDir.Write("vexilon.properties", Utf16File(text)); }
    // Adds "NAME=value" to the program's environment (before Start).
    void AddEnv(const std::string& entry) { FEnv.push_back(entry); }
    // Starts the program and waits until its main window is shown; false when it is not.
    bool Start();
    // Sends a signal to the program.
    void Signal(int sig) { FProgram.Signal(sig); }
    // Waits for the program to end; its exit status, or -1 when it did not end in time.
    int Wait(int timeoutMs = 10000) { return FProgram.Wait(timeoutMs); }

    // The program's copy that Start runs (in the session's folder).
    const std::string& Exe() const { return FExe; }
    // Runs the program's copy once more with these arguments until it ends; its exit status
    // (-1 when it did not end in time) and the lines it wrote to its output and error streams.
    std::pair<int, std::vector<std::string>> RunAgain(const std::vector<std::string>& args, int timeoutMs = 20000);

    XSession& X() { return FX; }
    XProbe& Probe() { return FX.Probe(); }
    TempDir& Dir() { return FDir; }
    // The window of the form of that name, or none.
    xcb_window_t Form(const std::string& name);
    // The main window, as found by Start.
    xcb_window_t MainWindow() const { return FMain; }
    // The main window's outer rectangle (frame included).
    TRect Outer();
    // The main window's client area in root coordinates.
    TRect Client() { return ClientOf(FMain); }
    // A form's client area (its own X window) in root coordinates.
    TRect ClientOf(xcb_window_t w);
    // The root coordinates of a client point of the main window.
    TPoint ClientToRoot(int x, int y);

    // Runs xdotool with these arguments and waits for it.
    bool XDoTool(const std::vector<std::string>& args);
    // Moves the pointer to a root point.
    bool MovePointer(int x, int y) { return XDoTool({"mousemove", std::to_string(x), std::to_string(y)}); }
    // Clicks a button at a root point.
    bool Click(int x, int y, int button = 1)
    {
        return XDoTool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
    }
    // Presses keys, one after the other (xdotool key names).
    bool Keys(const std::vector<std::string>& keys);
    // Presses both buttons at a root point (left, then right) and releases them.
    bool PressBothButtons(TPoint at);
    // Drags with the left button from a point to another, at a user's pace.
    bool Drag(TPoint from, TPoint to);
    // How many of the program's popup menus are open.
    int OpenMenus();
    // Waits until n popup menus are open.
    bool WaitForMenus(int n) { return XProbe::WaitFor([&] { return OpenMenus() == n; }); }

    // The settings file as section -> key -> value ("" sections when it does not exist).
    std::map<std::string, std::map<std::string, std::string>> Settings();
    // True when some pixel of a rectangle of the main window (client coordinates) has this colour.
    bool HasPixel(TRect clientRect, std::uint32_t rgb) { return FindPixel(clientRect, rgb).has_value(); }
    // The client point of the middle pixel of this colour in a rectangle of the main window, if any.
    std::optional<TPoint> FindPixel(TRect clientRect, std::uint32_t rgb);
    // The pixels of a window (a hash that tells two pictures apart).
    std::size_t PictureHash(xcb_window_t w);

private:
    XSession FX;
    TempDir FDir;
    std::string FExe;
    ChildProcess FProgram;
    std::vector<std::string> FEnv;
    xcb_window_t FMain = XCB_NONE;
};
