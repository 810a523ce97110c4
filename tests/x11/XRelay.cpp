// A relay between one client connection and a private X server, holding back what the server
// sends when told to (see XRelay.h).
#include "XRelay.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The copy avoids a misaligned read, since a packet may start anywhere in a buffer. The value is
// in the host's byte order, which is the one libxcb asks the server to use.
std::uint16_t Get16(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t Get32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// X pads variable-length data to four bytes: 5 gives 8, while 8 stays 8.
std::size_t Pad4(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}

// A socket may take only part of the data, so this goes on until all is written. On EAGAIN it
// waits up to a second for room and tries again, with no limit on the tries; other errors give
// false.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 1000);
            continue;
        }
        if (w <= 0)
            return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Uses only the display's number, so ":5" leads to /tmp/.X11-unix/X5. Returns a connected
// descriptor, which the caller must close, or -1.
int ConnectToServer(const std::string& display)
{
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.c_str(), &host, &number, nullptr))
        return -1;
    std::free(host);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // The server listens in the abstract namespace and on the file; either will do.
    for (bool abstract : {true, false}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and has no terminator, while a file path counts
        // its terminator. For X5 the path has 17 characters, so both forms add 18 bytes to the
        // offset of sun_path.
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(addr.sun_path + offset, path.data(), path.size());
        const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0)
            return fd;
        close(fd);
    }
    return -1;
}

}  // namespace

XRelay::XRelay(const std::string& display)
{
    FServerFd = ConnectToServer(display);
    if (FServerFd < 0)
        throw std::runtime_error("cannot connect to the X server at " + display);
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 || pipe2(FWake, O_CLOEXEC) != 0) {
        close(FServerFd);
        throw std::runtime_error("cannot make the relay's sockets");
    }
    FClientEnd = pair[1];
    // The thread must run before xcb_connect_to_fd, which blocks until it has the server's setup
    // reply, and only this thread passes that on.
    FThread = std::thread([this] { Run(); });
    // The connection takes its socket over; its setup goes through the relay already.
    FConn = xcb_connect_to_fd(pair[0], nullptr);
    if (xcb_connection_has_error(FConn)) {
        xcb_disconnect(FConn);
        FConn = nullptr;
        // No destructor runs when a constructor throws, so the thread has to be joined and the
        // descriptors closed here.
        Shutdown();
        throw std::runtime_error("cannot connect through the relay to " + display);
    }
}

XRelay::~XRelay()
{
    Shutdown();
}

// Joins the thread before closing the descriptors it polls, as a closed number could be reused
// under it. Repeating the call does nothing, since each step checks for a null, joined or -1
// state.
void XRelay::Shutdown()
{
    if (FConn)
        xcb_disconnect(FConn);
    FConn = nullptr;
    if (FThread.joinable()) {
        const char c = 0;
        (void)!write(FWake[1], &c, 1);
        FThread.join();
    }
    for (int* fd : {&FClientEnd, &FServerFd, &FWake[0], &FWake[1]})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void XRelay::Run()
{
    std::uint8_t buf[65536];
    for (;;) {
        pollfd p[3] = {{FClientEnd, POLLIN, 0}, {FServerFd, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[2].revents)
            return;
        for (int i = 0; i < 2; ++i) {
            // Hang-ups and errors count too: the read below then reports them.
            if (!p[i].revents)
                continue;
            const ssize_t n = read(p[i].fd, buf, sizeof buf);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                // One side is gone: so is the other, for the client (it sees its connection end).
                shutdown(FClientEnd, SHUT_RDWR);
                return;
            }
            if (i == 0)
                FromClient(buf, static_cast<std::size_t>(n));
            else
                FromServer(buf, static_cast<std::size_t>(n));
        }
    }
}

// Passes the bytes on at once, even while holding, then splits a copy into requests. The same
// thread reads the server's answers, so a request is recorded before its reply can be held. An
// incomplete request stays in FClientBuf for the next call.
void XRelay::FromClient(const std::uint8_t* data, std::size_t n)
{
    WriteAll(FServerFd, data, n);
    // Counts the requests, so that a reply can be told by the sequence number of its request.
    FClientBuf.insert(FClientBuf.end(), data, data + n);
    std::size_t at = 0;
    for (;;) {
        const std::uint8_t* p = FClientBuf.data() + at;
        const std::size_t left = FClientBuf.size() - at;
        std::size_t size = 0;
        if (!FClientSetupDone) {
            if (left < 12)
                break;
            // A 12-byte header and two padded strings: lengths 18 and 16 give 12 + 20 + 16 = 48.
            size = 12 + Pad4(Get16(p + 6)) + Pad4(Get16(p + 8));
        } else {
            if (left < 4)
                break;
            size = std::size_t(Get16(p + 2)) * 4;
            if (size == 0) {  // a big request: the length follows the header
                if (left < 8)
                    break;
                size = std::size_t(Get32(p + 4)) * 4;
            }
        }
        if (size == 0 || left < size)
            break;
        if (!FClientSetupDone) {
            FClientSetupDone = true;
        } else {
            // X counts requests from 1 after the setup, so the count goes up first. Packets carry
            // only the low 16 bits: request 65537 is stored as 1.
            ++FSequence;
            const bool big = Get16(p + 2) == 0;
            // The header of a big request is 4 bytes longer. A request too short to have a field
            // is recorded with 0.
            const std::size_t fieldAt = big ? 8 : 4;
            const std::uint32_t field = size >= fieldAt + 4 ? Get32(p + fieldAt) : 0;
            std::lock_guard<std::mutex> lock(FMutex);
            FRequests.push_back({static_cast<std::uint16_t>(FSequence), p[0], field});
            FChanged.notify_all();
        }
        at += size;
    }
    FClientBuf.erase(FClientBuf.begin(), FClientBuf.begin() + static_cast<std::ptrdiff_t>(at));
}

void XRelay::FromServer(const std::uint8_t* data, std::size_t n)
{
    FServerBuf.insert(FServerBuf.end(), data, data + n);
    std::size_t at = 0;
    for (;;) {
        const std::uint8_t* p = FServerBuf.data() + at;
        const std::size_t left = FServerBuf.size() - at;
        std::size_t size = 0;
        if (!FServerSetupDone) {
            if (left < 8)
                break;
            size = 8 + std::size_t(Get16(p + 6)) * 4;
        } else {
            if (left < 32)
                break;
            // Byte 0 is the packet's kind: 1 is a reply, 35 a generic event once the mask drops
            // the bit set on events sent by clients. An extra length of 2 gives 32 + 8 = 40 bytes.
            size = 32;
            // Replies and generic events carry more than the 32 bytes of every packet.
            if (p[0] == 1 || (p[0] & 0x7F) == 35)
                size += std::size_t(Get32(p + 4)) * 4;
        }
        if (left < size)
            break;
        std::vector<std::uint8_t> packet(p, p + size);
        if (!FServerSetupDone) {
            FServerSetupDone = true;
            WriteClient(packet);
        } else {
            // The lock covers the write as well as the check, so a new packet cannot get in front
            // of those Release is writing.
            std::lock_guard<std::mutex> lock(FMutex);
            if (FHolding) {
                FHeld.push_back(std::move(packet));
                FChanged.notify_all();
            } else {
                WriteClient(packet);
            }
        }
        at += size;
    }
    FServerBuf.erase(FServerBuf.begin(), FServerBuf.begin() + static_cast<std::ptrdiff_t>(at));
}

void XRelay::WriteClient(const std::vector<std::uint8_t>& bytes)
{
    WriteAll(FClientEnd, bytes.data(), bytes.size());
}

// Packets already held stay held, and FSequence runs on, because the server's numbering does not
// restart.
void XRelay::Hold()
{
    std::lock_guard<std::mutex> lock(FMutex);
    FHolding = true;
    FRequests.clear();
}

void XRelay::Release(bool keepHolding)
{
    std::lock_guard<std::mutex> lock(FMutex);
    // All in one write: the client reads it all at once, as it would a burst from the server.
    std::vector<std::uint8_t> all;
    for (const auto& packet : FHeld)
        all.insert(all.end(), packet.begin(), packet.end());
    FHeld.clear();
    WriteClient(all);
    FHolding = keepHolding;
}

// The list is checked before the first wait, so a request already recorded is found at once. It is
// not removed: the same call again finds the same, earliest match. Nothing is returned when the
// time is up.
std::optional<std::uint16_t> XRelay::WaitRequest(std::uint8_t opcode, std::uint32_t field, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(FMutex);
    std::optional<std::uint16_t> found;
    FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const Request& r : FRequests)
            if (r.opcode == opcode && r.field == field) {
                found = r.sequence;
                return true;
            }
        return false;
    });
    return found;
}

// The test runs with FMutex locked, so it must not call Hold, Release or the waiting methods. A
// packet that passes stays held.
bool XRelay::WaitHeld(const PacketTest& test, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& packet : FHeld)
            if (test(packet))
                return true;
        return false;
    });
}

// Byte 0 is 0 for an error and 1 for a reply; both carry the request's number in bytes 2 and 3.
XRelay::PacketTest XRelay::ReplyTo(std::uint16_t sequence)
{
    return [sequence](const std::vector<std::uint8_t>& p) { return p[0] <= 1 && Get16(p.data() + 2) == sequence; };
}

// The whole first byte is compared, so an event sent by a client, which has its top bit set, does
// not match. Offsets must leave four bytes within the packet, at most 28 for a plain event. For a
// PropertyNotify the window is at 4 and the atom at 8.
XRelay::PacketTest XRelay::Event(std::uint8_t type, int offset, std::uint32_t value, int atomOffset, std::uint32_t atom)
{
    return [=](const std::vector<std::uint8_t>& p) {
        return p[0] == type && Get32(p.data() + offset) == value && (atomOffset == 0 || Get32(p.data() + atomOffset) == atom);
    };
}
