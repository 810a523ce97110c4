// The program's processor time while another program retitles its window without pause.
//
//   title_spam_bench [--program PATH] [--rate CHANGES_PER_SECOND] [--seconds N]
//
// Starts a private Xvfb, a copy of the program (build/vexilon unless told) in a folder of its
// own, and a client that sets _NET_WM_NAME and WM_NAME of one window RATE times a second
// (30,000 unless told). It prints the program's processor time (user and system, read from
// /proc) as a share of one core: first with the program idle, then during the title changes.

#include "Xvfb.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time the process has used so far, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : XCB_NONE;
    std::free(r);
    return atom;
}

// True once a top-level window titled "Vexilon 3.0" exists.
bool ProgramWindowShown(xcb_connection_t* c, xcb_window_t root)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, kids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr);
        if (p)
            found = std::string(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p)) == "Vexilon 3.0";
        std::free(p);
    }
    std::free(tree);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string program = VEXILON_PROGRAM;
    double rate = 30000;
    double seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--program")
            program = argv[i + 1];
        else if (a == "--rate")
            rate = std::atof(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
    }

    XvfbServer server;
    char pattern[] = "/tmp/vexilon-title-spam-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::filesystem::path dir = pattern;
    const std::filesystem::path exe = dir / "vexilon";
    std::filesystem::copy_file(program, exe);
    ChildProcess vexilon({exe.string()}, {server.DisplayEnv(), "SESSION_MANAGER="});

    xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto started = Clock::now();
    while (!ProgramWindowShown(c, screen->root)) {
        if (Clock::now() - started > std::chrono::seconds(30)) {
            std::fprintf(stderr, "the program did not show its window\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 20, 20, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const char wmClass[] = "spam\0Spam";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
    xcb_map_window(c, w);
    xcb_flush(c);
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // Time for a few refreshes to take the new window in.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    const auto measure = [&](bool spam) {
        const double cpuBefore = CpuSeconds(vexilon.Pid());
        const auto begin = Clock::now();
        const auto end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        unsigned long changes = 0;
        while (Clock::now() < end) {
            if (!spam) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            // Catch up with the rate, in batches of at most 1,000 changes, each batch answered by
            // the server before the next, so that the client's own buffer stays small.
            const double due = std::chrono::duration<double>(Clock::now() - begin).count() * rate;
            for (int i = 0; i < 1000 && changes < due; ++i, ++changes) {
                const std::string title = "Title " + std::to_string(changes);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmName, utf8, 8, static_cast<std::uint32_t>(title.size()), title.data());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
            }
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            if (changes >= due)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const double cpu = CpuSeconds(vexilon.Pid()) - cpuBefore;
        if (spam)
            std::printf("retitled %.0f times a second for %.1f s: the program used %.1f %% of a core\n", changes / wall, wall,
                        100.0 * cpu / wall);
        else
            std::printf("idle for %.1f s: the program used %.1f %% of a core\n", wall, 100.0 * cpu / wall);
    };
    measure(false);
    measure(true);

    xcb_disconnect(c);
    vexilon.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
