// The window table against a server whose answers it reads in an order the test chooses (through
// a relay that holds them back): property changes that race the table's own requests.
#include "XProbe.h"
#include "XRelay.h"
#include "Xvfb.h"

#include "winsys/x11/X11Atoms.h"
#include "winsys/x11/X11WindowTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

namespace {

constexpr int kWaitMs = 20000;

// A race: the first step makes the table ask for a property, the second changes it again once
// the server has answered that request, before the table has read the answer.
struct PropertyRace {
    const char* name;
    std::function<void(XProbe&, X11WindowTable&)> prepare;  // before the table is filled and after
    std::function<xcb_window_t(XProbe&)> first;            // returns the window whose property races
    xcb_atom_t (*atom)(XProbe&);
    std::function<void(XProbe&, xcb_window_t)> second;
    std::function<void(const X11WindowTable&, xcb_window_t)> check;
};

// Names the race in failure messages.
void PrintTo(const PropertyRace& race, std::ostream* os)
{
    *os << race.name;
}

class X11WindowTableRace : public ::testing::TestWithParam<PropertyRace> {};

xcb_window_t Unmapped(XProbe& probe)
{
    XProbe::WindowSpec spec;
    spec.map = false;
    return probe.Create(spec);
}

}  // namespace

// The table's reading of a burst of events is held at a round trip it makes (a window reparented
// into a window it does not know), with the answer to its property request already given: the
// property then changes, and the table handles that change before it reads the old answer. The
// old answer must not be the table's last word.
TEST_P(X11WindowTableRace, AChangeAfterTheAnswerToARequestOnItsWayIsReadAgain)
{
    const PropertyRace& race = GetParam();
    XvfbServer server;
    XProbe probe(server.Display());
    XRelay relay(server.Display());

    // frame: a root child the table knows; inner: a window in it the table does not know.
    const xcb_window_t frame = Unmapped(probe);
    const xcb_window_t inner = xcb_generate_id(probe.Conn());
    xcb_create_window(probe.Conn(), XCB_COPY_FROM_PARENT, inner, frame, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_window_t moved = Unmapped(probe);
    probe.Sync();

    X11WindowTable table(relay.Conn(), 0, X11Atoms::Intern(relay.Conn()));
    race.prepare(probe, table);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(table.Find(frame));
    ASSERT_TRUE(table.Find(moved));
    ASSERT_FALSE(table.Find(inner));

    relay.Hold();
    const xcb_window_t window = race.first(probe);
    const xcb_atom_t atom = race.atom(probe);
    xcb_reparent_window(probe.Conn(), moved, inner, 0, 0);
    probe.Sync();
    ASSERT_TRUE(relay.WaitHeld(XRelay::Event(XCB_REPARENT_NOTIFY, 8, moved), kWaitMs));
    relay.Release(true);

    // The table reads the events; finding the new frame of the moved window, it waits for a reply.
    struct Reader {
        XRelay& relay;
        std::thread thread;
        ~Reader()
        {
            relay.Release(false);
            if (thread.joinable())
                thread.join();
        }
    } reader{relay, std::thread([&table] { table.ProcessPendingEvents(); })};
    const std::optional<std::uint16_t> walk = relay.WaitRequest(XCB_QUERY_TREE, inner, kWaitMs);
    ASSERT_TRUE(walk);
    // Answered: the server has answered every request the table sent before, its property
    // request too. Only now does the property change.
    ASSERT_TRUE(relay.WaitHeld(XRelay::ReplyTo(*walk), kWaitMs));
    race.second(probe, window);
    probe.Sync();
    ASSERT_TRUE(relay.WaitHeld(XRelay::Event(XCB_PROPERTY_NOTIFY, 4, window, 8, atom), kWaitMs));
    relay.Release(false);
    reader.thread.join();

    race.check(table, window);
    // Nothing is left to read that would mend it later.
    table.ProcessPendingEvents();
    race.check(table, window);
}

INSTANTIATE_TEST_SUITE_P(
    Table, X11WindowTableRace,
    ::testing::Values(
        // A new window, asked about when its creation is read, is marked by a window manager.
        PropertyRace{"WmStateOfANewWindow",
                     [](XProbe&, X11WindowTable& table) { table.Fill(); },
                     [](XProbe& probe) { return Unmapped(probe); },
                     [](XProbe& probe) { return probe.Atom("WM_STATE"); },
                     [](XProbe& probe, xcb_window_t w) { probe.SetCard32(w, "WM_STATE", "WM_STATE", {1, 0}); },
                     [](const X11WindowTable& table, xcb_window_t w) {
                         const X11WindowTable::Window* entry = table.Find(w);
                         ASSERT_TRUE(entry);
                         EXPECT_EQ(entry->wmState.value, std::optional<std::uint32_t>(1));
                     }},
        // The root's current workspace changes twice in a row.
        PropertyRace{"CurrentWorkspaceOfTheRoot",
                     [](XProbe& probe, X11WindowTable& table) {
                         probe.SetCard32(probe.Root(), "_NET_CURRENT_DESKTOP", "CARDINAL", {0});
                         table.Fill();
                         table.KeepWorkspaces();
                         ASSERT_EQ(table.RootWorkspaces().current.value, std::optional<std::uint32_t>(0));
                     },
                     [](XProbe& probe) {
                         probe.SetCard32(probe.Root(), "_NET_CURRENT_DESKTOP", "CARDINAL", {1});
                         return probe.Root();
                     },
                     [](XProbe& probe) { return probe.Atom("_NET_CURRENT_DESKTOP"); },
                     [](XProbe& probe, xcb_window_t root) {
                         probe.SetCard32(root, "_NET_CURRENT_DESKTOP", "CARDINAL", {2});
                     },
                     [](const X11WindowTable& table, xcb_window_t) {
                         EXPECT_EQ(table.RootWorkspaces().current.value, std::optional<std::uint32_t>(2));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });
