// The real program on Xvfb under openbox, with 10 and 1000 windows of vexilon-windows:
//  - start-up: from the start of the process to the first painted grid, against a bare Qt
//    window's time to be mapped, in the same session (and, for reference, a bare window with a
//    menu bar and a line of text);
//  - the processor time it takes over 30 idle seconds, as a share of one core;
//  - its unique memory (USS: private clean + private dirty pages) and PSS, measured while a second
//    run of the same program shows an empty display beside it, and the private memory of its
//    heap and anonymous mappings;
//  - with --xtrace: how many requests reach the server from it at start-up and while it is idle,
//    counted by xtrace (Debian's package of that name) between the program and the server.
// Start-up is measured in --rounds rounds (5 unless told): the bare window and each program one
// after the other in each round; medians and the range are printed with every round's figures.
// --program LABEL=PATH (repeatable) compares other builds of the program in the same rounds.
// Usage: bench_program [--idle SECONDS] [--rounds N] [--xtrace] [--windows N]... [--program LABEL=PATH]...
// (run by hand; it takes a few minutes; without --windows it runs 10 and 1000)

#include "XSession.h"

#include "winsys/x11/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom)
{
    auto r = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!r)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())), static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto r = Wrap(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Watches the windows created on the display from now on.
class Watcher {
public:
    explicit Watcher(const std::string& display)
    {
        FConn = xcb_connect(display.c_str(), nullptr);
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root;
        const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(FConn, FRoot, XCB_CW_EVENT_MASK, mask);
        XcbReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    }
    ~Watcher() { xcb_disconnect(FConn); }

    // Windows created since the last call.
    std::vector<xcb_window_t> NewWindows()
    {
        std::vector<xcb_window_t> out;
        while (XcbReply<xcb_generic_event_t> e{xcb_poll_for_event(FConn)})
            if ((e->response_type & 0x7f) == XCB_CREATE_NOTIFY)
                out.push_back(reinterpret_cast<xcb_create_notify_event_t*>(e.get())->window);
        return out;
    }
    xcb_connection_t* Conn() const { return FConn; }

    bool Viewable(xcb_window_t w)
    {
        auto a = Wrap(xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // True when the window shows a pixel of this colour (the grid's desktop background, say).
    bool Shows(xcb_window_t w, std::uint32_t rgb)
    {
        auto g = Wrap(xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, w), nullptr));
        if (!g)
            return false;
        auto image = Wrap(xcb_get_image_reply(FConn, xcb_get_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr));
        if (!image || image->depth < 24)
            return false;
        const auto* px = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        const int n = xcb_get_image_data_length(image.get()) / 4;
        for (int i = 0; i < n; ++i)
            if ((px[i] & 0xFFFFFF) == rgb)
                return true;
        return false;
    }

private:
    xcb_connection_t* FConn = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Starts a program and waits until a window created after its start passes the test: the time it took.
std::optional<double> TimeToWindow(XSession& x, const std::vector<std::string>& argv, ChildProcess& program,
                                   const std::function<bool(Watcher&, xcb_window_t)>& ready, xcb_window_t* found = nullptr)
{
    Watcher watcher(x.Display());
    const auto start = Clock::now();
    program = ChildProcess(argv, x.Env());
    std::set<xcb_window_t> seen;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        for (xcb_window_t w : watcher.NewWindows())
            seen.insert(w);
        for (xcb_window_t w : seen)
            if (ready(watcher, w)) {
                if (found)
                    *found = w;
                return Ms(Clock::now() - start);
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14)
            utime = std::stol(f);
        if (i == 15)
            stime = std::stol(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The sum of the given fields of the process's memory summary, in MB.
double RollupMb(pid_t pid, std::initializer_list<const char*> fields)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        long kb = 0;
        if (words >> key >> kb && std::find(fields.begin(), fields.end(), key) != fields.end())
            total += kb;
    }
    return static_cast<double>(total) / 1024.0;
}

// USS: the pages only this process maps.
double UssMb(pid_t pid)
{
    return RollupMb(pid, {"Private_Clean:", "Private_Dirty:"});
}

// The private memory of the heap and of anonymous mappings: what the program allocated
// itself. USS also counts the pages of shared libraries that no other process has mapped at
// the moment, which on a shared machine changes from run to run by several megabytes.
double AnonymousPrivateMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    long total = 0;
    bool anonymous = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's first line: range, permissions, offset, device, inode, [path].
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode >> path;
            anonymous = path.empty() || path == "[heap]";
            continue;
        }
        long kb = 0;
        if (anonymous && (first == "Private_Clean:" || first == "Private_Dirty:") && fields >> kb)
            total += kb;
    }
    return static_cast<double>(total) / 1024.0;
}

// The requests of xtrace's output file since offset (lines of a client's request).
long RequestsSince(const std::string& file, std::streamoff& offset, std::map<std::string, long>* byType = nullptr)
{
    std::ifstream in(file);
    in.seekg(offset);
    std::string line;
    long n = 0;
    while (std::getline(in, line))
        if (line.find(":<:") != std::string::npos) {
            ++n;
            if (byType) {
                // "000:<:0005: 12: Request(2): ChangeWindowAttributes window=..." or an extension's
                // "...: RANDR-Request(140,5): ..."
                const auto at = line.find("Request(");
                const auto colon = at == std::string::npos ? at : line.find("): ", at);
                if (colon != std::string::npos) {
                    const auto end = line.find(' ', colon + 3);
                    std::string kind = line.substr(colon + 3, end == std::string::npos ? end : end - colon - 3);
                    // Property reads are told apart by the property they read.
                    if (const auto p = line.find(" property="); kind == "GetProperty" && p != std::string::npos)
                        kind += line.substr(p, line.find(' ', p + 1) - p);
                    ++(*byType)[kind];
                }
            }
        }
    in.clear();
    offset = in.tellg() >= 0 ? static_cast<std::streamoff>(in.tellg()) : offset;
    return n;
}

// The median and the spread of a set of figures.
struct Figures {
    std::vector<double> values;
    double Median() const
    {
        if (values.empty())
            return -1;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double Min() const { return values.empty() ? -1 : *std::min_element(values.begin(), values.end()); }
    double Max() const { return values.empty() ? -1 : *std::max_element(values.begin(), values.end()); }
};

// PSS: every page it maps, a shared one divided among the processes that map it.
double PssMb(pid_t pid)
{
    return RollupMb(pid, {"Pss:"});
}

// One program's copy in a folder of its own (it keeps its settings beside itself).
struct Program {
    Program(std::string l, std::string e) : label(std::move(l)), exe(std::move(e)) {}
    std::string label;
    std::string exe;
    Figures grid;
    Figures ratio;
    Figures textRatio;  // to the bare window with a menu bar and text
};

// Starts the program from no settings and waits for its first painted grid; the time it took.
std::optional<double> StartToGrid(XSession& x, const Program& p, ChildProcess& program)
{
    std::filesystem::remove(std::filesystem::path(p.exe).parent_path() / "vexilon.ini");
    const xcb_atom_t formAtom = Atom(x.Probe().Conn(), "_VEXILON_FORM");
    return TimeToWindow(x, {p.exe}, program, [&](Watcher& w, xcb_window_t id) {
        return Property(w.Conn(), id, formAtom) == "FMain" && w.Viewable(id) && w.Shows(id, 0xE0E0E0);
    });
}

std::optional<double> StartBare(XSession& x, ChildProcess& bare, bool withText = false)
{
    const std::string title = withText ? "bare text" : "bare";
    std::vector<std::string> argv = {BENCH_BARE_QT_WINDOW};
    if (withText)
        argv.push_back("--text");
    return TimeToWindow(x, argv, bare, [&](Watcher& w, xcb_window_t id) {
        return Property(w.Conn(), id, XCB_ATOM_WM_NAME) == title && w.Viewable(id);
    });
}

void Scenario(int windows, int idleSeconds, bool withXtrace, int rounds, std::vector<Program> programs)
{
    XSession x(true, 1024, 768);
    ChildProcess tool;
    const auto ids = x.StartTool({"-n", std::to_string(windows), "--title", "bench"}, tool);
    XProbe::WaitFor([&] { return x.Probe().Card32(x.Probe().Root(), "_NET_CLIENT_LIST").value_or(std::vector<std::uint32_t>()).size() >= ids.size(); },
                    120000);

    // The window manager done with the windows' arrival (it takes a while for 1000 of them).
    std::this_thread::sleep_for(std::chrono::seconds(windows >= 1000 ? 15 : 2));

    const std::string dir = std::filesystem::temp_directory_path() / ("vexilon-bench-" + std::to_string(getpid()));
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string own = dir + "/" + std::to_string(i);
        std::filesystem::create_directories(own);
        const std::string exe = own + "/vexilon";
        std::filesystem::copy_file(programs[i].exe, exe, std::filesystem::copy_options::overwrite_existing);
        programs[i].exe = exe;
    }

    // Start-up, side by side: in each round the bare Qt window, then each program, each from
    // its start to its window; the ratio is taken within the round.
    // The bare window with a menu bar and a line of text is a second reference: what any Qt
    // window that shows text takes, beside the window that shows none.
    Figures bare;
    Figures bareText;
    for (int round = 0; round < rounds; ++round) {
        ChildProcess b;
        const auto bareMs = StartBare(x, b);
        b.Stop();
        if (bareMs)
            bare.values.push_back(*bareMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ChildProcess bt;
        const auto bareTextMs = StartBare(x, bt, true);
        bt.Stop();
        if (bareTextMs)
            bareText.values.push_back(*bareTextMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::printf("%5d windows, round %d: bare Qt window mapped %7.1f ms; with text %7.1f ms", windows, round + 1, bareMs.value_or(-1),
                    bareTextMs.value_or(-1));
        for (Program& p : programs) {
            ChildProcess program;
            const auto gridMs = StartToGrid(x, p, program);
            // Until the program has settled (its frame measured, its first refreshes done).
            std::this_thread::sleep_for(std::chrono::milliseconds(windows >= 1000 ? 1500 : 500));
            program.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (gridMs) {
                p.grid.values.push_back(*gridMs);
                if (bareMs)
                    p.ratio.values.push_back(*gridMs / *bareMs);
                if (bareTextMs)
                    p.textRatio.values.push_back(*gridMs / *bareTextMs);
            }
            std::printf("; %s first painted grid %7.1f ms (%.2f x)", p.label.c_str(), gridMs.value_or(-1),
                        gridMs && bareMs ? *gridMs / *bareMs : 0.0);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("%5d windows, %d rounds: bare Qt window mapped: median %.1f ms (%.1f-%.1f); with a menu bar and text: median %.1f ms (%.1f-%.1f)\n",
                windows, rounds, bare.Median(), bare.Min(), bare.Max(), bareText.Median(), bareText.Min(), bareText.Max());
    for (const Program& p : programs)
        std::printf("%5d windows, %d rounds: %s first painted grid: median %.1f ms (%.1f-%.1f); ratio to the bare window in the same round: median %.2f x (%.2f-%.2f); to the one with text: median %.2f x (%.2f-%.2f)\n",
                    windows, rounds, p.label.c_str(), p.grid.Median(), p.grid.Min(), p.grid.Max(), p.ratio.Median(), p.ratio.Min(), p.ratio.Max(),
                    p.textRatio.Median(), p.textRatio.Min(), p.textRatio.Max());
    std::fflush(stdout);

    // Idle processor time and memory, each program in turn. The same program runs beside it the
    // whole time on a display of its own with no windows: every page of a file it maps (Qt and
    // the other libraries, the font caches, the program itself) is then shared, so USS counts
    // what the program holds itself, the same way with 10 windows as with 1000, whatever other
    // processes on the machine map.
    XSession beside(false, 640, 480);
    for (const Program& p : programs) {
        ChildProcess companion;
        StartToGrid(beside, p, companion);
        ChildProcess program;
        StartToGrid(x, p, program);
        // Idle: the windows taken in, nothing changing.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double uss = UssMb(program.Pid());
        const double pss = PssMb(program.Pid());
        const double anonymous = AnonymousPrivateMb(program.Pid());
        const double cpu0 = CpuSeconds(program.Pid());
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const double cpu = (CpuSeconds(program.Pid()) - cpu0) / std::chrono::duration<double>(Clock::now() - t0).count() * 100.0;
        program.Stop();
        companion.Stop();
        std::printf("%5d windows: %s idle CPU %.3f %% of a core over %d s; USS %.1f MB, PSS %.1f MB (beside a second run of it); heap and anonymous %.1f MB\n",
                    windows, p.label.c_str(), cpu, idleSeconds, uss, pss, anonymous);
        std::fflush(stdout);
    }

    if (withXtrace) {
        for (const Program& p : programs) {
            // The same program through xtrace's fake display, every connection of it counted.
            const std::string fake = ":" + std::to_string(200 + getpid() % 500);
            const std::string log = dir + "/xtrace.log";
            std::filesystem::remove(log);
            std::filesystem::remove(std::filesystem::path(p.exe).parent_path() / "vexilon.ini");
            ChildProcess trace({"xtrace", "-n", "-k", "-d", x.Display(), "-D", fake, "-o", log}, x.Env());
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::vector<std::string> env = x.Env();
            for (std::string& e : env)
                if (e.rfind("DISPLAY=", 0) == 0)
                    e = "DISPLAY=" + fake;
            ChildProcess traced({p.exe}, env);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::streamoff offset = 0;
            std::map<std::string, long> byType;
            const long startup = RequestsSince(log, offset, &byType);
            std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
            const long idle = RequestsSince(log, offset);
            std::printf("%5d windows: %s requests at start-up %ld, while idle for %d s %ld\n", windows, p.label.c_str(), startup, idleSeconds, idle);
            std::vector<std::pair<long, std::string>> kinds;
            for (const auto& [name, count] : byType)
                kinds.push_back({count, name});
            std::sort(kinds.rbegin(), kinds.rend());
            std::printf("%5d windows: %s start-up requests by kind:", windows, p.label.c_str());
            for (std::size_t i = 0; i < kinds.size() && i < 20; ++i)
                std::printf(" %s %ld;", kinds[i].second.c_str(), kinds[i].first);
            std::printf("\n");
            std::fflush(stdout);
            traced.Stop();
            trace.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

int main(int argc, char** argv)
{
    int idle = 30;
    int rounds = 5;
    bool xtrace = false;
    std::vector<int> counts;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idle = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--xtrace") == 0)
            xtrace = true;
        else if (std::strcmp(argv[i], "--windows") == 0 && i + 1 < argc)
            counts.push_back(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            // LABEL=PATH, or a path labelled by its place on the command line.
            const std::string arg = argv[++i];
            const auto eq = arg.find('=');
            programs.push_back(eq == std::string::npos ? Program{"program " + std::to_string(programs.size() + 1), arg}
                                                       : Program{arg.substr(0, eq), arg.substr(eq + 1)});
        }
    }
    if (counts.empty())
        counts = {10, 1000};
    if (programs.empty())
        programs.emplace_back("vexilon", BENCH_VEXILON);
    for (int n : counts)
        Scenario(n, idle, xtrace, rounds, programs);
    return 0;
}
