/*
 * Builds and tears down a private desktop for a test. Both constructors start the X server first,
 * then the probe that connects to it, then the window manager if one is wanted, whose readiness is
 * judged through the probe. Child processes get the display, and the temporary home once there is
 * one, from Env. The window tool is driven by lines of text over pipes: StartTool reads its first
 * line, Tell exchanges one line each way, and Ids turns such lines into window ids.
 */
#include "XSession.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <cstdlib>

const char* XWmName(XWm wm)
{
    switch (wm) {
    case XWm::None: return "NoWm";
    case XWm::Openbox: return "Openbox";
    case XWm::Icewm: return "Icewm";
    case XWm::Fluxbox: return "Fluxbox";
    case XWm::Twm: return "Twm";
    }
    return "?";
}

// The first item is the program. None gives an empty list, so it must not be passed to
// StartWindowManager, which uses argv[0].
std::vector<std::string> XWmCommand(XWm wm)
{
    switch (wm) {
    case XWm::Openbox: return {"openbox", "--sm-disable"};
    case XWm::Icewm: return {"icewm"};
    case XWm::Fluxbox: return {"fluxbox"};
    case XWm::Twm: return {"twm"};
    case XWm::None: break;
    }
    return {};
}

// Does its work once per session: a manager started later finds the same home, with the settings
// already written there.
void XSession::MakeHome()
{
    if (!FHome.empty())
        return;
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/vexilon-wm-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp failed");
    FHome = tmpl;
    // twm places a window where its program asks, without waiting for a click.
    std::ofstream(FHome + "/.twmrc") << "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n";
    // fluxbox leaves the background alone: setting its wallpaper fails on a bare server and
    // puts a message window on the first workspace.
    std::filesystem::create_directories(FHome + "/.fluxbox");
    std::ofstream(FHome + "/.fluxbox/init") << "session.styleOverlay: " << FHome << "/.fluxbox/overlay\n";
    std::ofstream(FHome + "/.fluxbox/overlay") << "background: none\n";
}

XSession::XSession(bool withWm, int width, int height, bool animateIconify)
{
    FServer = std::make_unique<XvfbServer>(width, height);
    FProbe = std::make_unique<XProbe>(FServer->Display());
    if (!withWm)
        return;
    // The home must exist before the settings are written; the call in StartWindowManager then
    // returns at once.
    MakeHome();
    if (!animateIconify) {
        // openbox reads its settings from the session's own configuration folder first.
        std::ifstream in("/etc/xdg/openbox/rc.xml");
        std::stringstream rc;
        rc << in.rdbuf();
        std::string text = rc.str();
        const std::string on = "<animateIconify>yes</animateIconify>";
        if (const auto at = text.find(on); at != std::string::npos)
            text.replace(at, on.size(), "<animateIconify>no</animateIconify>");
        // Env points XDG_CONFIG_HOME at this .config folder, so the file has to be there before
        // openbox starts.
        std::filesystem::create_directories(FHome + "/.config/openbox");
        std::ofstream(FHome + "/.config/openbox/rc.xml") << text;
    }
    StartWindowManager(XWm::Openbox);
}

XSession::XSession(XWm wm, int width, int height)
{
    FServer = std::make_unique<XvfbServer>(width, height);
    FProbe = std::make_unique<XProbe>(FServer->Display());
    if (wm != XWm::None)
        StartWindowManager(wm);
}

void XSession::StartWindowManager(XWm wm, const std::vector<std::string>& extraArgs)
{
    MakeHome();
    std::vector<std::string> argv = XWmCommand(wm);
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    FWm = ChildProcess(argv, Env());
    // An EWMH manager announces itself before it handles map requests; twm does not announce itself.
    if (wm != XWm::Twm && !XProbe::WaitFor([&] { return FProbe->WindowManagerReady(); }, 20000))
        throw std::runtime_error(argv[0] + " did not start");
    // It is ready once it frames a window, tried anew until one is framed: it drops the map
    // requests that come before it handles them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // Without a frame the window is itself the root's child and TopOf returns it; a frame
        // makes the two differ. Each try waits up to 100 ms, and its window is destroyed whether
        // framed or not.
        const xcb_window_t sentinel = FProbe->Create({.title = "sentinel", .rect = {0, 0, 10, 10}, .userPosition = true});
        const bool framed = XProbe::WaitFor([&] { return FProbe->TopOf(sentinel) != sentinel; }, 100);
        FProbe->Destroy(sentinel);
        if (framed)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(argv[0] + " does not manage windows");
    }
}

// The clients go before the server they are connected to, and the home goes last, when the manager
// using it has been stopped. The error code keeps remove_all from throwing out of the destructor.
XSession::~XSession()
{
    FProbe.reset();
    FWm.Stop();
    FServer.reset();
    if (!FHome.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(FHome, ec);
    }
}

std::vector<std::string> XSession::Env() const
{
    std::vector<std::string> env = {FServer->DisplayEnv(), "SESSION_MANAGER="};
    if (!FHome.empty()) {
        env.push_back("HOME=" + FHome);
        env.push_back("XDG_CONFIG_HOME=" + FHome + "/.config");
        env.push_back("XDG_CACHE_HOME=" + FHome + "/.cache");
        env.push_back("XDG_DATA_HOME=" + FHome + "/.local/share");
    }
    return env;
}

std::vector<xcb_window_t> XSession::StartTool(const std::vector<std::string>& args, ChildProcess& tool)
{
    std::vector<std::string> argv = {VEXILON_WINDOWS_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    tool = ChildProcess::WithPipes(argv, Env());
    const std::optional<std::string> line = tool.ReadLine(20000);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (!line || line->rfind("ready", 0) != 0)
        throw std::runtime_error("vexilon-windows did not start");
    return Ids(*line);
}

// An empty string means that the command could not be written or that no line came within 20
// seconds.
std::string XSession::Tell(ChildProcess& tool, const std::string& command)
{
    if (!tool.WriteLine(command))
        return "";
    return tool.ReadLine(20000).value_or("");
}

// "ready 1a 2b" gives 26 and 43, and "ok" alone gives an empty list. std::stoul throws on a word
// that does not start as a hex number.
std::vector<xcb_window_t> XSession::Ids(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<xcb_window_t> ids;
    while (in >> word)
        ids.push_back(static_cast<xcb_window_t>(std::stoul(word, nullptr, 16)));
    return ids;
}
