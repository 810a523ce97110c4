/*
 * Runs a private copy of the program inside a test's own X session, acts on it as a user would
 * through xdotool, and reads the outcome from its windows, pixels and settings file. Construction
 * places the copy in the temporary directory, and Start() launches it and stores the main window's
 * id in FMain. Outer() and FindPixel() work on that id, so they need a successful Start() first.
 * Queries ask the X server or the disk anew at each call, which lets tests poll them until a state
 * appears.
 */
#include "ProgramSession.h"

#include "winsys/x11/XcbReply.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Deduces the reply type from the argument, so callers need not spell it out. A failed request
// gives a null reply, which callers must test before use.
template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

}  // namespace

ProgramSession::ProgramSession(bool withWm, const std::string& program, bool animateIconify)
    : FX(withWm, 1024, 768, animateIconify)
{
    FExe = FDir.File("vexilon");
    // Throws when the source is missing or the target already exists, so a test never goes on
    // without its copy.
    std::filesystem::copy_file(program, FExe);
}

ProgramSession::ProgramSession(bool withWm, int width, int height) : FX(withWm, width, height)
{
    FExe = FDir.File("vexilon");
    std::filesystem::copy_file(VEXILON_PROGRAM, FExe);
}

ProgramSession::ProgramSession(XWm wm) : FX(wm)
{
    FExe = FDir.File("vexilon");
    std::filesystem::copy_file(VEXILON_PROGRAM, FExe);
}

ProgramSession::~ProgramSession()
{
    // Runs before any member is destroyed, so the program ends while its X session still exists.
    FProgram.Stop();
}

bool ProgramSession::Start()
{
    std::vector<std::string> env = FX.Env();
    env.insert(env.end(), FEnv.begin(), FEnv.end());
    FProgram = ChildProcess({FExe}, env);
    // The window does not exist until the program creates it, so each poll looks the form up
    // again, for up to 20 seconds.
    return XProbe::WaitFor(
        [&] {
            FMain = Form("FMain");
            return FMain != XCB_NONE && Probe().Viewable(FMain);
        },
        20000);
}

std::pair<int, std::vector<std::string>> ProgramSession::RunAgain(const std::vector<std::string>& args, int timeoutMs)
{
    // The shell takes FExe as $0 and the arguments as "$@", so spaces in them survive. Standard
    // error joins the one pipe, and exec makes the exit status the program's own.
    std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", FExe};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run = ChildProcess::WithPipes(argv, FX.Env());
    std::vector<std::string> lines;
    // The output is drained before the wait, since a child blocked on a full pipe would never
    // exit. The timeout applies to each line and again to the wait, so the whole call can last
    // longer.
    while (const auto line = run.ReadLine(timeoutMs))
        lines.push_back(*line);
    return {run.Wait(timeoutMs), lines};
}

xcb_window_t ProgramSession::Form(const std::string& name)
{
    // The forms as the translators' tool finds them: "name 0xid" lines.
    ChildProcess list = ChildProcess::WithPipes({VEXILON_SAVECAPTIONS, "--list"}, FX.Env());
    while (const auto line = list.ReadLine(5000)) {
        std::istringstream in(*line);
        std::string form;
        std::string id;
        // Base 16 accepts the 0x prefix: "FMain 0x1a" gives 26. The first line with the name wins.
        if (in >> form >> id && form == name)
            return static_cast<xcb_window_t>(std::stoul(id, nullptr, 16));
    }
    return XCB_NONE;
}

TRect ProgramSession::Outer()
{
    return Probe().OuterRect(FMain);
}

TRect ProgramSession::ClientOf(xcb_window_t w)
{
    xcb_connection_t* c = Probe().Conn();
    auto g = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    // Geometry is relative to the parent, which may be a manager's frame, so the origin is
    // translated to the root. An origin of (500, 100) and a size of 400 x 500 give {500, 100, 900,
    // 600}.
    auto t = Wrap(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, Probe().Root(), 0, 0), nullptr));
    if (!g || !t)
        return TRect{};
    return TRect{t->dst_x, t->dst_y, t->dst_x + g->width, t->dst_y + g->height};
}

TPoint ProgramSession::ClientToRoot(int x, int y)
{
    const TRect c = Client();
    return TPoint{c.Left + x, c.Top + y};
}

bool ProgramSession::XDoTool(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess tool(argv, FX.Env());
    return tool.Wait(10000) == 0;
}

bool ProgramSession::Keys(const std::vector<std::string>& keys)
{
    // One xdotool run per key, in order; after a failure the earlier keys have already been sent.
    for (const std::string& k : keys)
        if (!XDoTool({"key", k}))
            return false;
    return true;
}

bool ProgramSession::PressBothButtons(TPoint at)
{
    // Button 3 goes down while button 1 is still held, so the two overlap.
    return XDoTool({"mousemove", std::to_string(at.X), std::to_string(at.Y), "mousedown", "1", "mousedown", "3", "mouseup", "3",
                    "mouseup", "1"});
}

bool ProgramSession::Drag(TPoint from, TPoint to)
{
    // The stop halfway gives the program motion with the button held before the drop: (100, 100)
    // to (300, 200) passes (200, 150). The pauses add up to 0.8 seconds, well within XDoTool's
    // limit.
    const int midX = (from.X + to.X) / 2;
    const int midY = (from.Y + to.Y) / 2;
    return XDoTool({"mousemove", std::to_string(from.X), std::to_string(from.Y), "mousedown", "1", "sleep", "0.3", "mousemove",
                    std::to_string(midX), std::to_string(midY), "sleep", "0.2", "mousemove", std::to_string(to.X), std::to_string(to.Y),
                    "sleep", "0.3", "mouseup", "1"});
}

int ProgramSession::OpenMenus()
{
    // A popup menu is a shown override-redirect window of the program (by its WM_CLASS) that is no tooltip.
    xcb_connection_t* c = Probe().Conn();
    const xcb_atom_t wmClass = XCB_ATOM_WM_CLASS;
    const xcb_atom_t tooltip = Probe().Atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    int n = 0;
    for (xcb_window_t w : Probe().RootChildrenTopFirst()) {
        auto attr = Wrap(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        // A window may vanish after the listing; its null reply just skips it.
        if (!attr || !attr->override_redirect || attr->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        auto cls = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmClass, XCB_ATOM_STRING, 0, 64), nullptr));
        // WM_CLASS starts with the instance name, and rfind from position 0 tests only that
        // prefix.
        if (!cls || std::string(static_cast<const char*>(xcb_get_property_value(cls.get())),
                                static_cast<std::size_t>(xcb_get_property_value_length(cls.get())))
                            .rfind("vexilon", 0) != 0)
            continue;
        // A window without a type property still counts as a menu.
        const auto types = Probe().Card32(w, "_NET_WM_WINDOW_TYPE");
        if (types && std::find(types->begin(), types->end(), tooltip) != types->end())
            continue;
        ++n;
    }
    return n;
}

std::map<std::string, std::map<std::string, std::string>> ProgramSession::Settings()
{
    std::map<std::string, std::map<std::string, std::string>> out;
    std::istringstream in(TempDir::Read(FDir.File("vexilon.ini")));
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // getline stops at the line feed and leaves the carriage return, which would spoil the
        // section test and the values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them. A repeated key
        // keeps its last value, and keys before any section go under the empty name.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

std::optional<TPoint> ProgramSession::FindPixel(TRect r, std::uint32_t rgb)
{
    xcb_connection_t* c = Probe().Conn();
    auto image = Wrap(xcb_get_image_reply(c,
                                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, FMain, static_cast<std::int16_t>(r.Left),
                                                        static_cast<std::int16_t>(r.Top), static_cast<std::uint16_t>(r.Width()),
                                                        static_cast<std::uint16_t>(r.Height()), ~0u),
                                          nullptr));
    // The server refuses an area outside the window or a window that is not viewable, which ends
    // here as no match. The division by four below relies on 32-bit pixels.
    if (!image || image->depth < 24)
        return std::nullopt;
    const auto* px = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int n = xcb_get_image_data_length(image.get()) / 4;
    std::vector<int> found;
    for (int i = 0; i < n; ++i)
        if ((px[i] & 0xFFFFFF) == rgb)
            found.push_back(i);
    if (found.empty() || r.Width() <= 0)
        return std::nullopt;
    // Takes the middle match in row order rather than the first, which tends to avoid a patch's
    // edge. With r at (2, 2) and 10 wide, index 37 becomes (9, 5).
    const int i = found[found.size() / 2];
    return TPoint{r.Left + i % r.Width(), r.Top + i / r.Width()};
}

std::size_t ProgramSession::PictureHash(xcb_window_t w)
{
    xcb_connection_t* c = Probe().Conn();
    auto g = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!g)
        return 0;
    auto image = Wrap(xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr));
    if (!image)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                            static_cast<std::size_t>(xcb_get_image_data_length(image.get())));
    // Zero stands for a picture that could not be read. Compare hashes only within one run, as
    // std::hash promises no stable values beyond it.
    return std::hash<std::string>()(bytes);
}
