// vexilon-savecaptions: asks the running Vexilon's forms for their caption dumps.
//
//   vexilon-savecaptions [--pointer FILE] [--list] [FORM...]
//
// Vexilon writes a form's dump (one "Form.Component.Caption=text" line per control) when
// the form's window gets the client message WM_SAVECAPTIONS. It writes it to the file whose
// path is the first word of the pointer file /etc/Vexilon.tmp, which only an administrator
// can write. Each form replaces that file, so this command asks one form at a time, waits
// for its dump and at the end leaves the dumps of all the forms asked, one after the other,
// in that file. Like Vexilon it writes only a regular file of its user, replaced in one
// piece: a link, a folder, a special file or another user's file there is left alone. With no FORM it asks every form it finds (FMain, FOptions, FAbout,
// FListOfRealWindows); --list only lists them. --pointer names another pointer file (for
// test builds of Vexilon that read theirs elsewhere).
//
// The dump is UTF-8 text with LF line ends; a caption file is the same lines translated and
// saved as UTF-16 little-endian with a byte-order mark, beside the executable with the
// extension ".properties".

#include "settings/WholeFile.h"
#include "winsys/x11/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

struct Form {
    xcb_window_t window;
    std::string name;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto r = Wrap(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

// The form name a window carries, or "" for a window that is no Vexilon form.
std::string FormName(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    auto r = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!r || r->format != 8)
        return std::string();
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())), static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

// The forms among the root's children and their descendants (frames of a window manager).
void FindForms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, int depth, std::vector<Form>& forms)
{
    auto tree = Wrap(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < n; ++i) {
        const std::string name = FormName(c, children[i], property);
        if (!name.empty())
            forms.push_back({children[i], name});
        else if (depth > 0)
            FindForms(c, children[i], property, depth - 1, forms);
    }
}

// Which file stands at a path: a new dump is a new file put in place of the old one.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return FileIdentity{};
    return FileIdentity{true, st.st_dev, st.st_ino};
}

// An empty string when the target may be written, else why not.
std::string RefusalFor(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return std::string();
    if (S_ISLNK(st.st_mode))
        return "a symbolic link";
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? "a folder" : "a special file";
    if (st.st_uid != ::geteuid())
        return "another user's file";
    return std::string();
}

// The dump's target: the first word of the pointer file, or "" when there is none.
std::string DumpTarget(const std::string& pointer)
{
    std::istringstream in(ReadWholeFile(pointer).Text);
    std::string word;
    in >> word;
    return word;
}

// Waits until a file other than the one seen before the request stands at the target and
// holds a dump of form (the first line says which form wrote it).
bool WaitForDump(const std::string& target, const FileIdentity& before, const std::string& form, std::string& dump)
{
    const std::string first = form + ".Caption=";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (IdentityOf(target) == before || !RefusalFor(target).empty())
            continue;
        const TFileText now = ReadWholeFile(target);
        if (now.Error == 0 && now.Text.compare(0, first.size(), first) == 0 && !now.Text.empty() && now.Text.back() == '\n') {
            dump = now.Text;
            return true;
        }
    }
    return false;
}

int Usage()
{
    std::cerr << "usage: vexilon-savecaptions [--pointer FILE] [--list] [FORM...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string pointer = "/etc/Vexilon.tmp";
    bool list = false;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pointer" && i + 1 < argc)
            pointer = argv[++i];
        else if (a == "--list")
            list = true;
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else
            wanted.push_back(a);
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        std::cerr << "vexilon-savecaptions: cannot open the X display\n";
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t formProperty = Atom(c, "_VEXILON_FORM");
    const xcb_atom_t saveCaptions = Atom(c, "WM_SAVECAPTIONS");

    std::vector<Form> found;
    FindForms(c, root, formProperty, 3, found);
    if (list) {
        for (const Form& f : found)
            std::printf("%s 0x%x\n", f.name.c_str(), f.window);
        xcb_disconnect(c);
        return found.empty() ? 1 : 0;
    }
    std::vector<Form> forms;
    for (const Form& f : found)
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), f.name) != wanted.end())
            forms.push_back(f);
    for (const std::string& name : wanted)
        if (std::none_of(forms.begin(), forms.end(), [&](const Form& f) { return f.name == name; }))
            std::cerr << "vexilon-savecaptions: no form " << name << " found (is Vexilon running?)\n";
    if (forms.empty()) {
        std::cerr << "vexilon-savecaptions: no Vexilon form found on this display\n";
        xcb_disconnect(c);
        return 1;
    }
    const std::string target = DumpTarget(pointer);
    if (target.empty()) {
        std::cerr << "vexilon-savecaptions: " << pointer
                  << " names no file; an administrator writes the dump's path into it, for example:\n"
                  << "  echo ~/vexilon-captions.txt | sudo tee " << pointer << "\n";
        xcb_disconnect(c);
        return 1;
    }

    if (const std::string refusal = RefusalFor(target); !refusal.empty()) {
        std::cerr << "vexilon-savecaptions: " << target << " is " << refusal << "; it is left alone\n";
        xcb_disconnect(c);
        return 1;
    }

    std::string all;
    int status = 0;
    for (const Form& f : forms) {
        const FileIdentity before = IdentityOf(target);
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = f.window;
        ev.type = saveCaptions;
        xcb_send_event(c, 0, f.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
        std::string dump;
        if (WaitForDump(target, before, f.name, dump)) {
            all += dump;
            std::printf("%s: %zu lines\n", f.name.c_str(), static_cast<std::size_t>(std::count(dump.begin(), dump.end(), '\n')));
        } else {
            std::cerr << "vexilon-savecaptions: " << f.name << " wrote no dump to " << target << "\n";
            status = 1;
        }
    }
    xcb_disconnect(c);
    if (!ReplaceWholeFile(target, all, TLinkPolicy::Refuse)) {
        const std::string refusal = RefusalFor(target);
        std::cerr << "vexilon-savecaptions: cannot write " << target << (refusal.empty() ? "" : ", which is now " + refusal)
                  << "\n";
        return 1;
    }
    std::printf("dump written to %s\n", target.c_str());
    return status;
}
