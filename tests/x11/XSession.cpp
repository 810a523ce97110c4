#include "XSession.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <cstdlib>

XSession::XSession(bool withWm, int width, int height, bool animateIconify)
{
    FServer = std::make_unique<XvfbServer>(width, height);
    FProbe = std::make_unique<XProbe>(FServer->Display());
    if (!withWm)
        return;
    char tmpl[] = "/tmp/vexilon-wm-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp failed");
    FHome = tmpl;
    if (!animateIconify) {
        // openbox reads its settings from the session's own configuration folder first.
        std::ifstream in("/etc/xdg/openbox/rc.xml");
        std::stringstream rc;
        rc << in.rdbuf();
        std::string text = rc.str();
        const std::string on = "<animateIconify>yes</animateIconify>";
        if (const auto at = text.find(on); at != std::string::npos)
            text.replace(at, on.size(), "<animateIconify>no</animateIconify>");
        std::filesystem::create_directories(FHome + "/.config/openbox");
        std::ofstream(FHome + "/.config/openbox/rc.xml") << text;
    }
    FWm = ChildProcess({"openbox", "--sm-disable"}, Env());
    if (!XProbe::WaitFor([&] { return FProbe->WindowManagerReady(); }, 20000))
        throw std::runtime_error("openbox did not start");
    // openbox announces itself before it handles map requests, and drops those that come in
    // between: it is ready once it frames a window, tried anew until one is framed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const xcb_window_t sentinel = FProbe->Create({.title = "sentinel", .rect = {0, 0, 10, 10}});
        const bool framed = XProbe::WaitFor([&] { return FProbe->TopOf(sentinel) != sentinel; }, 50);
        FProbe->Destroy(sentinel);
        if (framed)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("openbox does not manage windows");
    }
}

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
    if (!line || line->rfind("ready", 0) != 0)
        throw std::runtime_error("vexilon-windows did not start");
    return Ids(*line);
}

std::string XSession::Tell(ChildProcess& tool, const std::string& command)
{
    if (!tool.WriteLine(command))
        return "";
    return tool.ReadLine(20000).value_or("");
}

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
