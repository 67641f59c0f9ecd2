#pragma once
// Shared by the network tests: the system's sockets behind a guard that refuses (and fails the
// test for) any address outside 127.0.0.0/8, a lobby port of the test's own, and a log sink the
// network threads may write to while a test reads it. The socket manager chooses its local
// address as in the game, from an interface list the guard makes up inside the loopback range:
// the loopback (127.0.0.1) and a "network card" at 127.0.0.2/8 that can broadcast (so
// announcements go to 127.255.255.255). Listeners are made exactly as in the game.
#include "Core/Logger.h"
#include "Net/NetConnTCP.h"
#include "Net/NetMsg.h"
#include "Net/SocketApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Network order address of 127.a.b.c.
uint32_t Loopback(uint8_t a, uint8_t b, uint8_t c);
bool IsLoopback(uint32_t address);
// The address of the made-up network card, which the socket manager takes as its local address.
uint32_t CardAddress();

class LoopbackOnlySocketApi : public SocketApi {
public:
    static LoopbackOnlySocketApi& Get();

    int LastError() override { return refused_ ? 10013 : inner().LastError(); }
    SocketHandle OpenStream() override { return inner().OpenStream(); }
    SocketHandle OpenDatagram() override { return inner().OpenDatagram(); }
    bool EnableBroadcast(SocketHandle socket) override { return inner().EnableBroadcast(socket); }
    bool EnableAddressReuse(SocketHandle socket) override { return inner().EnableAddressReuse(socket); }
    // Binds as the system does; after a bind that succeeded, calls afterBind on the binding thread.
    bool Bind(SocketHandle socket, uint32_t address, uint16_t port) override;
    // A test's look between a bind and whatever follows it (a listen, say). It may bind again
    // (it is then called again inside itself); only the test sets and clears it, never the hook.
    std::function<void(SocketHandle socket, uint16_t port)> afterBind;
    bool Listen(SocketHandle socket, int backlog) override { return inner().Listen(socket, backlog); }
    // While failAccepts is set, every accept fails (as when no descriptor is left), counted in
    // failedAccepts.
    SocketHandle Accept(SocketHandle socket) override {
        if (failAccepts) {
            ++failedAccepts;
            return kNoSocket;
        }
        return inner().Accept(socket);
    }
    std::atomic<bool> failAccepts{false};
    std::atomic<int> failedAccepts{0};
    bool Connect(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMilliseconds) override;
    bool StartConnect(SocketHandle socket, uint32_t address, uint16_t port) override;
    int ConnectProgress(SocketHandle socket) override { return inner().ConnectProgress(socket); }
    uint16_t LocalPort(SocketHandle socket) override { return inner().LocalPort(socket); }
    int WaitReadable(SocketHandle socket, int timeoutMilliseconds) override {
        return inner().WaitReadable(socket, timeoutMilliseconds);
    }
    long SendTo(SocketHandle socket, const void* data, size_t size, uint32_t address, uint16_t port) override;
    long Send(SocketHandle socket, const void* data, size_t size) override {
        return inner().Send(socket, data, size);
    }
    long ReceiveFrom(SocketHandle socket, void* data, size_t size, uint32_t& address,
                     uint16_t& port) override {
        return inner().ReceiveFrom(socket, data, size, address, port);
    }
    void Close(SocketHandle socket) override { inner().Close(socket); }
    SocketHandle OpenWaker() override { return inner().OpenWaker(); }
    void Wake(SocketHandle waker) override { inner().Wake(waker); }
    // Sleeps as the system's does, and keeps what the last sleep waited for.
    int WaitAnyReadable(const std::vector<SocketHandle>& sockets, SocketHandle waker,
                        int timeoutMilliseconds) override;
    struct Sleep {
        std::vector<SocketHandle> sockets;
        int timeoutMilliseconds = 0;
        int result = 0;
    };
    // The sleeps of the update thread so far (cleared by the test).
    std::vector<Sleep> Sleeps() const;
    void ClearSleeps();
    // The real interfaces are none of a test's business: the made-up ones (see above), or what a
    // test sets.
    std::vector<NetInterfaceInfo> Interfaces() override { return interfaces; }
    static std::vector<NetInterfaceInfo> MadeUpInterfaces();
    std::vector<NetInterfaceInfo> interfaces = MadeUpInterfaces();
    void NameCurrentThread(const char* name) override { inner().NameCurrentThread(name); }

private:
    static SocketApi& inner();
    bool Allowed(uint32_t address, bool anyAllowed);
    thread_local static bool refused_;
    mutable std::mutex sleepsLock_;
    std::vector<Sleep> sleeps_;
};

// Keeps log lines; safe while the network threads log.
class NetLog : public LogSink {
public:
    static NetLog& Get();
    void Write(const std::u16string& line) override;
    void Clear();
    int Count(std::u16string_view text) const;
    bool Contains(std::u16string_view text) const { return Count(text) > 0; }
    std::vector<std::u16string> Lines() const;

private:
    mutable std::mutex lock_;
    std::vector<std::u16string> lines_;
};

// Starts the network manager on the guarded loopback for each test and stops it afterwards.
class NetFixture {
public:
    void StartNetwork();
    void StopNetwork();
    uint16_t lanPortValue = 0;
};

class NetTest : public ::testing::Test, public NetFixture {
protected:
    void SetUp() override { StartNetwork(); }
    void TearDown() override { StopNetwork(); }
};

// The payload a message writes, and the whole frame around it.
std::vector<uint8_t> PayloadOf(const NetMsg& message);
std::vector<uint8_t> FrameOf(const NetMsg& message);
std::vector<uint8_t> Frame(uint16_t id, const std::vector<uint8_t>& payload);

// An outgoing connection to the port of this computer once it has connected (the connect
// runs in the background); a failed test when it does not.
NetConnHandle<NetConnTCP> ConnectedTo(uint16_t port);

// Waits (up to the limit) until the condition holds, running `step` between checks.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(5),
               const std::function<void()>& step = {});

// A plain UDP socket on a loopback address of its own, to send datagrams as another computer.
// A plain TCP peer on the loopback: connects (waiting at most the limit), writes raw bytes and
// reads frames.
class TcpPeer {
public:
    // To 127.0.0.1 unless told another loopback address.
    explicit TcpPeer(uint16_t port, int timeoutMilliseconds = 2000, uint32_t address = Loopback(0, 0, 1));
    ~TcpPeer() { Close(); }
    bool Connected() const { return socket_ != kNoSocket; }
    bool Write(const std::vector<uint8_t>& bytes);
    // Every message that arrives within the limit, stopping early once `count` have come.
    std::vector<std::unique_ptr<NetMsg>> Read(std::chrono::milliseconds limit, size_t count);
    void Close();

private:
    SocketHandle socket_ = kNoSocket;
};

// The port a bound socket got.
uint16_t LocalPortOf(SocketHandle socket);

// How often the one thread of this process with the name went to sleep of its own accord
// (voluntary context switches, from /proc); -1 when there is no such thread or more than one.
long ThreadSleeps(const std::string& name);

// Bound to the address and wire port (0: any); a socket bound to a port on address 0 hears
// broadcasts beside the game's own listener.
class RawUdp {
public:
    explicit RawUdp(uint32_t address, uint16_t wirePort = 0);
    ~RawUdp();
    bool SendTo(const std::vector<uint8_t>& bytes, uint32_t address, uint16_t wirePort);
    // The next datagram within the limit; empty when none came.
    std::vector<uint8_t> Receive(std::chrono::milliseconds limit);

private:
    SocketHandle socket_ = kNoSocket;
};
