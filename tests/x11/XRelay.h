#pragma once
// A relay between one client connection and a private X server, for tests that choose when the
// client gets to read what the server sent: the client's requests go on as they come, and what
// the server sends can be held back and let through later, packet by packet.

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class XRelay {
public:
    // A test of one packet the server sent (an event, reply or error: its raw bytes).
    using PacketTest = std::function<bool(const std::vector<std::uint8_t>&)>;

    // Connects to the display through the relay; throws std::runtime_error when it cannot.
    explicit XRelay(const std::string& display);
    // Disconnects the client and ends the relay.
    ~XRelay();
    XRelay(const XRelay&) = delete;
    XRelay& operator=(const XRelay&) = delete;

    // The client's connection, which goes through the relay (disconnected with the relay).
    xcb_connection_t* Conn() const { return FConn; }

    // From now on holds back what the server sends, and forgets the requests seen so far.
    void Hold();
    // Lets through everything held back, in order; with keepHolding, what comes next is held too.
    void Release(bool keepHolding);
    // Waits up to timeoutMs until the client has sent, since Hold, a request with this major
    // opcode whose first field is this value (a window, mostly); its sequence number's low 16 bits.
    std::optional<std::uint16_t> WaitRequest(std::uint8_t opcode, std::uint32_t field, int timeoutMs);
    // Waits up to timeoutMs until a packet held back passes the test.
    bool WaitHeld(const PacketTest& test, int timeoutMs);

    // Tests for WaitHeld: the reply (or error) to the request with this sequence number.
    static PacketTest ReplyTo(std::uint16_t sequence);
    // An event of this type (sent by the server, not a client) whose 32-bit field at this byte
    // offset has this value, and, when atomOffset is not 0, the atom at that offset too.
    static PacketTest Event(std::uint8_t type, int offset, std::uint32_t value, int atomOffset = 0, std::uint32_t atom = 0);

private:
    struct Request {
        std::uint16_t sequence;
        std::uint8_t opcode;
        std::uint32_t field;
    };

    void Shutdown();
    void Run();
    void FromClient(const std::uint8_t* data, std::size_t n);
    void FromServer(const std::uint8_t* data, std::size_t n);
    void WriteClient(const std::vector<std::uint8_t>& bytes);

    int FClientEnd = -1;  // the relay's end of the client's socket
    int FServerFd = -1;
    int FWake[2] = {-1, -1};
    xcb_connection_t* FConn = nullptr;
    std::thread FThread;

    // Touched by the relay's thread only.
    std::vector<std::uint8_t> FClientBuf;
    bool FClientSetupDone = false;
    std::uint32_t FSequence = 0;
    std::vector<std::uint8_t> FServerBuf;
    bool FServerSetupDone = false;

    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FHolding = false;
    std::vector<std::vector<std::uint8_t>> FHeld;
    std::vector<Request> FRequests;
};
