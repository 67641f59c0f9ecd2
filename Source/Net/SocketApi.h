#pragma once
// What the network layer needs from the system's sockets, kept small so that the layer above
// it never includes a system header. IPv4 only. Addresses and ports are given exactly as they
// stand in a socket address (network byte order). Failures return false or kNoSocket, and
// LastError() then gives the game's socket error code of the failure: the log texts are written
// for those codes, so a realisation maps its own error numbers onto them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;
// A time-out that never passes.
constexpr int kNoTimeout = -1;

// Socket error codes the network layer itself tests for.
namespace SocketError {
constexpr int kWouldBlock = 10035;
constexpr int kAddressInUse = 10048;
constexpr int kNotConnected = 10057;
constexpr int kTimedOut = 10060;
} // namespace SocketError

struct NetInterfaceInfo {
    std::string name;
    uint32_t address = 0; // network order
    uint32_t mask = 0;    // network order
    bool up = false;
    bool loopback = false;
    bool broadcast = false;
};

class SocketApi {
public:
    virtual ~SocketApi() = default;

    // The error of the last failed call made by this thread.
    virtual int LastError() = 0;

    // Sockets are made non-blocking: nothing the network sends can hold a thread in a call.
    virtual SocketHandle OpenStream() = 0;
    virtual SocketHandle OpenDatagram() = 0;
    virtual bool EnableBroadcast(SocketHandle socket) = 0;
    // Lets two game instances on one machine share the lobby port, and a new listener take its
    // port back while connections of the old one are still closing.
    virtual bool EnableAddressReuse(SocketHandle socket) = 0;
    virtual bool Bind(SocketHandle socket, uint32_t address, uint16_t port) = 0;
    virtual bool Listen(SocketHandle socket, int backlog) = 0;
    // A connection waiting on a listening socket, or kNoSocket (LastError kWouldBlock when none
    // is waiting).
    virtual SocketHandle Accept(SocketHandle socket) = 0;
    // Connects, giving up after the time-out (LastError kTimedOut).
    virtual bool Connect(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMilliseconds) = 0;
    // Starts a connect without waiting for it: false when it failed at once.
    virtual bool StartConnect(SocketHandle socket, uint32_t address, uint16_t port) = 0;
    // How a started connect stands, without waiting: 1 connected, 0 still under way, -1 failed
    // (LastError tells why).
    virtual int ConnectProgress(SocketHandle socket) = 0;
    // The port the socket is bound to (network order), 0 when unknown.
    virtual uint16_t LocalPort(SocketHandle socket) = 0;
    // 1 when data (or a connection, or the end of the stream) waits, 0 when nothing does within
    // the time-out, -1 on failure.
    virtual int WaitReadable(SocketHandle socket, int timeoutMilliseconds) = 0;
    // Bytes sent, or -1. Never raises a signal when the peer has gone.
    virtual long SendTo(SocketHandle socket, const void* data, size_t size, uint32_t address,
                        uint16_t port) = 0;
    virtual long Send(SocketHandle socket, const void* data, size_t size) = 0;
    // Bytes received (0 at the end of a stream), or -1; the sender's address and port as they
    // stand in its socket address.
    virtual long ReceiveFrom(SocketHandle socket, void* data, size_t size, uint32_t& address,
                             uint16_t& port) = 0;
    virtual void Close(SocketHandle socket) = 0;

    // A handle that WaitAnyReadable also wakes for when another thread calls Wake on it (close it
    // with Close); kNoSocket when the system has none, and then WaitAnyReadable is not used.
    virtual SocketHandle OpenWaker() { return kNoSocket; }
    virtual void Wake(SocketHandle /*waker*/) {}
    // Sleeps until one of `sockets` can be read from (data, a connection, the end of a stream,
    // an error), `waker` is woken (which this takes back) or the time-out passes (kNoTimeout
    // never does): 1 when something is ready or woke it, 0 on time-out, -1 on failure.
    virtual int WaitAnyReadable(const std::vector<SocketHandle>& /*sockets*/, SocketHandle /*waker*/,
                                int /*timeoutMilliseconds*/) {
        return -1;
    }

    // The machine's IPv4 interfaces in the system's order.
    virtual std::vector<NetInterfaceInfo> Interfaces() = 0;
    // Names the calling thread for the system's tools (top, /proc).
    virtual void NameCurrentThread(const char* name) = 0;
};
