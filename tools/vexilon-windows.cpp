// vexilon-windows: opens top-level windows on an X display and keeps them until told or killed.
//
// For trying Vexilon on a bare X server, and for its tests and benchmarks:
//
//   vexilon-windows [-n N] [--title T] [--class C] [--geometry WxH+X+Y] [--type normal|dock|desktop]
//                   [--latin1] [--user-position] [--unmapped] [--hostile]
//
// Every window gets its title (numbered when N > 1), WM_CLASS ("vexilon-windows", C) and
// the geometry. When the windows are mapped and the server has done it, the program prints
// "ready" and their ids in hex. It then reads commands from standard input, one a line,
// where I is a window's index (0 for the first); after each it waits for the server and
// prints "ok" (or the ids it opened):
//
//   title I TEXT        sets _NET_WM_NAME and WM_NAME        raise I / lower I
//   move I X Y          moves the window                     resize I W H
//   map I / unmap I     maps or unmaps it                    destroy I
//   open N              opens N more windows like the first ones and prints their ids
//   retitle PREFIX      gives every window a new title "PREFIX i"
//   storm SEED N        N random creations, retitles, restacks, moves and destructions
//   quit                closes the windows and ends
//
// End of input also ends the program.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Filled from the command line before the first window opens and read again for windows opened
// later, so those opened by the open command and by Storm share the same size, class and type.
struct Options {
    int count = 1;
    std::string title = "Vexilon test window";
    std::string className = "VexilonTest";
    int x = 40, y = 40, width = 320, height = 200;
    std::string type = "normal";
    // Titles go into WM_NAME alone, without _NET_WM_NAME.
    bool latin1 = false;
    bool userPosition = false;
    bool unmapped = false;
    bool hostile = false;
};

// Set once in main; the helpers below use the connection and the screen without checking them.
xcb_connection_t* conn = nullptr;
xcb_screen_t* screen = nullptr;
Options opt;
// Slots are never taken out, so destroying a window does not shift the indexes that later commands
// use.
std::vector<xcb_window_t> windows;  // by index; XCB_NONE once destroyed
// Counts the windows ever opened, destroyed ones included.
int opened = 0;

xcb_atom_t Atom(const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// The server handles a client's requests in order, so the reply to this cheap query proves that
// the earlier requests have been processed. It says nothing about a window manager, which acts in
// its own time.
void Sync()
{
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

void SetTitle(xcb_window_t w, const std::string& title)
{
    static const xcb_atom_t utf8 = Atom("UTF8_STRING");
    static const xcb_atom_t netName = Atom("_NET_WM_NAME");
    if (opt.latin1) {
        // Deleted and not just left unset, so that readers which prefer _NET_WM_NAME fall back to
        // WM_NAME.
        xcb_delete_property(conn, w, netName);
    } else {
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, netName, utf8, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
}

void SetHostileProperties(xcb_window_t w)
{
    // Properties a careless or malicious program could set: wrong types and formats, cut
    // structures, bytes that are no UTF-8, a huge title.
    const xcb_atom_t utf8 = Atom("UTF8_STRING");
    const xcb_atom_t netName = Atom("_NET_WM_NAME");
    // The bytes ff and fe never occur in UTF-8, c3 lacks its second byte, and ed a0 80 encodes a
    // surrogate.
    const std::string bad = "bad \xff\xfe\xc3 utf8 \xed\xa0\x80 end";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, netName, utf8, 8, static_cast<std::uint32_t>(bad.size()), bad.data());
    // A reader that asks for a limited length gets just the front of this, with the rest reported
    // as bytes left.
    const std::string huge(200000, 'x');
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(huge.size()), huge.data());
    // WM_CLASS is normally two strings, each ended by a zero; strlen leaves out the only zero
    // there is.
    const char noZero[] = "no-terminator";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(std::strlen(noZero)), noZero);
    // Four single bytes under the type ATOM, where a reader expects 32-bit atoms.
    const char typeBytes[] = "DOCK";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 8, 4, typeBytes);
    // The flags claim that every field is set, but two of the structure's 18 units are sent.
    const std::uint32_t shortHints[2] = {0xFFFFFFFF, 7};
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 2, shortHints);
    // Sent as one 16-bit CARDINAL where readers expect a list of 32-bit atoms.
    const std::uint32_t state = 0xDEAD;
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_STATE"), XCB_ATOM_CARDINAL, 16, 1, &state);
    const std::uint32_t userTimeWindow = 0x7FFFFFF;  // names no window
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                        &userTimeWindow);
}

std::string TitleFor(int number)
{
    return opt.count > 1 || opened > 0 ? opt.title + " " + std::to_string(number) : opt.title;
}

// Creates a window, sets its properties and maps it last, so that a window manager reading the
// properties at map time finds them complete. With map false the window exists but stays unmapped.
// The new window's index is its number minus 1.
xcb_window_t OpenWindow(bool map)
{
    const int number = ++opened;
    const xcb_window_t w = xcb_generate_id(conn);
    // The values must stand in the order of their mask bits: back pixel before event mask.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // Cascades the windows in steps of 8 pixels and starts over after 20: window 1 gets 0, window
    // 3 gets 16, window 20 gets 152 and window 21 gets 0 again.
    const int offset = (number - 1) % 20 * 8;
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(opt.x + offset),
                      static_cast<std::int16_t>(opt.y + offset), static_cast<std::uint16_t>(opt.width),
                      static_cast<std::uint16_t>(opt.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    SetTitle(w, TitleFor(number));
    std::string cls = "vexilon-windows";
    // WM_CLASS holds the instance and the class name, each ended by a zero. The zeros are pushed
    // singly because appending a C string would stop before them.
    cls.push_back('\0');
    cls += opt.className;
    cls.push_back('\0');
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(cls.size()), cls.data());
    if (opt.type != "normal") {
        const std::string name = "_NET_WM_WINDOW_TYPE_" + std::string(opt.type == "dock" ? "DOCK" : "DESKTOP");
        const xcb_atom_t type = Atom(name.c_str());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    if (opt.userPosition) {
        // The structure is 18 units long with the flags first. The remaining fields can stay zero,
        // since the flags alone say that the user chose the place and size.
        std::uint32_t hints[18] = {};
        hints[0] = 1 | 2;  // USPosition, USSize
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    }
    // Must come after the normal properties, because it replaces several of them.
    if (opt.hostile)
        SetHostileProperties(w);
    if (map)
        xcb_map_window(conn, w);
    windows.push_back(w);
    return w;
}

std::string Hex(xcb_window_t w)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", w);
    return buf;
}

// An index out of range and a destroyed window both give XCB_NONE, which is 0, so callers need a
// single test. A command on such an index does nothing and is still answered with "ok".
xcb_window_t At(int index)
{
    return index >= 0 && index < static_cast<int>(windows.size()) ? windows[static_cast<std::size_t>(index)] : XCB_NONE;
}

void Stack(xcb_window_t w, std::uint32_t mode, xcb_window_t sibling = XCB_NONE)
{
    // With a sibling the window goes directly above or below it; without one it goes to the top or
    // bottom of the whole stack. The sibling's value comes first because its mask bit is the lower
    // one.
    if (sibling != XCB_NONE) {
        const std::uint32_t v[] = {sibling, mode};
        xcb_configure_window(conn, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, v);
    } else {
        const std::uint32_t v[] = {mode};
        xcb_configure_window(conn, w, XCB_CONFIG_WINDOW_STACK_MODE, v);
    }
}

// The seed fixes the random numbers, and the windows alive at the start decide what they act on,
// so a run repeats only from the same starting windows.
void Storm(unsigned seed, int rounds)
{
    std::mt19937 rng(seed);
    auto live = [] {
        std::vector<int> out;
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i] != XCB_NONE)
                out.push_back(static_cast<int>(i));
        return out;
    };
    for (int r = 0; r < rounds; ++r) {
        // Built anew each round, since the round before may have opened or destroyed a window.
        std::vector<int> alive = live();
        const int op = static_cast<int>(rng() % 8);
        if (alive.empty() || op == 0) {
            // Three out of four new windows are mapped on average. With nothing alive a window is
            // opened whatever op says, so the picks below never divide by zero.
            OpenWindow(rng() % 4 != 0);
            continue;
        }
        const int i = alive[rng() % alive.size()];
        const xcb_window_t w = windows[static_cast<std::size_t>(i)];
        // May be the same window as w; case 3 then does nothing, because a window cannot be its
        // own sibling.
        const xcb_window_t other = windows[static_cast<std::size_t>(alive[rng() % alive.size()])];
        switch (op) {
        case 1: SetTitle(w, "storm " + std::to_string(r) + " \xc3\xa9"); break;
        case 2: Stack(w, XCB_STACK_MODE_ABOVE); break;
        case 3: if (other != w) Stack(w, rng() % 2 ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW, other); break;
        case 4: {
            const std::uint32_t v[] = {static_cast<std::uint32_t>(rng() % 900), static_cast<std::uint32_t>(rng() % 700)};
            xcb_configure_window(conn, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, v);
            break;
        }
        case 5: if (rng() % 2) xcb_map_window(conn, w); else xcb_unmap_window(conn, w); break;
        case 6: Stack(w, XCB_STACK_MODE_BELOW); break;
        // Only 7 gets here, as 0 was handled above. Clearing the slot keeps later rounds from
        // using the dead id.
        default:
            xcb_destroy_window(conn, w);
            windows[static_cast<std::size_t>(i)] = XCB_NONE;
            break;
        }
    }
}

bool ParseGeometry(const std::string& g)
{
    // The signs are read as part of the numbers: "320x200+40-10" gives width 320, height 200, x 40
    // and y -10. A negative offset is a plain coordinate and not a distance from the far edge.
    return std::sscanf(g.c_str(), "%dx%d%d%d", &opt.width, &opt.height, &opt.x, &opt.y) == 4;
}

int Usage()
{
    std::fprintf(stderr, "usage: vexilon-windows [-n N] [--title T] [--class C] [--geometry WxH+X+Y]\n"
                         "       [--type normal|dock|desktop] [--latin1] [--user-position] [--unmapped] [--hostile]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the option's value. At the end of the line it gives
        // null, so the option's test fails and the chain falls through to Usage.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "-n" && (v = next()))
            opt.count = std::atoi(v);
        else if (a == "--title" && (v = next()))
            opt.title = v;
        else if (a == "--class" && (v = next()))
            opt.className = v;
        else if (a == "--geometry" && (v = next()) && ParseGeometry(v))
            ;
        else if (a == "--type" && (v = next()))
            opt.type = v;
        else if (a == "--latin1")
            opt.latin1 = true;
        else if (a == "--user-position")
            opt.userPosition = true;
        else if (a == "--unmapped")
            opt.unmapped = true;
        else if (a == "--hostile")
            opt.hostile = true;
        else
            return Usage();
    }
    int screenNumber = 0;
    conn = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "vexilon-windows: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    // Steps to the screen that the display name selected.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    screen = it.data;

    for (int i = 0; i < opt.count; ++i)
        OpenWindow(!opt.unmapped);
    // Without this wait the ids could be printed before the server has created the windows.
    Sync();
    std::string line = "ready";
    for (xcb_window_t w : windows)
        line += " " + Hex(w);
    std::cout << line << std::endl;

    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        // A command whose index is missing or is no number fails its condition and ends in the
        // error reply at the bottom of the chain.
        int i = -1;
        std::string reply = "ok";
        if (cmd == "quit") {
            break;
        } else if (cmd == "title" && in >> i) {
            std::string text;
            // Skips the blanks after the index; the rest of the line, inner spaces included, is
            // the title, and with no text the title becomes empty.
            std::getline(in >> std::ws, text);
            if (At(i))
                SetTitle(At(i), text);
        } else if (cmd == "raise" && in >> i) {
            if (At(i))
                Stack(At(i), XCB_STACK_MODE_ABOVE);
        } else if (cmd == "lower" && in >> i) {
            if (At(i))
                Stack(At(i), XCB_STACK_MODE_BELOW);
        } else if (cmd == "move" && in >> i) {
            std::int32_t x = 0, y = 0;
            in >> x >> y;
            // The cast keeps the bits of a negative coordinate, which the server reads as signed.
            const std::uint32_t v[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
            if (At(i))
                xcb_configure_window(conn, At(i), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, v);
        } else if (cmd == "resize" && in >> i) {
            std::uint32_t v[2] = {1, 1};
            in >> v[0] >> v[1];
            if (At(i))
                xcb_configure_window(conn, At(i), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, v);
        } else if (cmd == "map" && in >> i) {
            if (At(i))
                xcb_map_window(conn, At(i));
        } else if (cmd == "unmap" && in >> i) {
            if (At(i))
                xcb_unmap_window(conn, At(i));
        } else if (cmd == "destroy" && in >> i) {
            if (At(i)) {
                xcb_destroy_window(conn, At(i));
                windows[static_cast<std::size_t>(i)] = XCB_NONE;
            }
        } else if (cmd == "open") {
            // Stays 1 when the command comes without a count.
            int n = 1;
            in >> n;
            reply = "opened";
            for (int k = 0; k < n; ++k)
                reply += " " + Hex(OpenWindow(!opt.unmapped));
        } else if (cmd == "retitle") {
            std::string prefix;
            std::getline(in >> std::ws, prefix);
            // Numbers by slot, starting at 1: with index 0 of three windows destroyed, the others
            // become "PREFIX 2" and "PREFIX 3".
            for (std::size_t k = 0; k < windows.size(); ++k)
                if (windows[k] != XCB_NONE)
                    SetTitle(windows[k], prefix + " " + std::to_string(k + 1));
        } else if (cmd == "storm") {
            unsigned seed = 1;
            int rounds = 100;
            in >> seed >> rounds;
            Storm(seed, rounds);
        } else if (!cmd.empty()) {
            reply = "error " + cmd;
        }
        // Runs before the reply is printed, so whoever reads the answer can rely on the server
        // having handled the command. The endl flushes, which matters when the output is a pipe.
        Sync();
        std::cout << reply << std::endl;
    }
    // Closing the connection makes the server destroy the windows this client still has, so they
    // are not destroyed one by one.
    xcb_disconnect(conn);
    return 0;
}
