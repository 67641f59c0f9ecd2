#include "NetTestSupport.h"

#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "Platform/PosixSocketApi.h"

#include "Net/NetFrameReader.h"

#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

thread_local bool LoopbackOnlySocketApi::refused_ = false;

uint32_t Loopback(uint8_t a, uint8_t b, uint8_t c) {
    return SocketMgr::ToNetworkOrder(0x7F000000u | uint32_t{a} << 16 | uint32_t{b} << 8 | c);
}

bool IsLoopback(uint32_t address) {
    return (SocketMgr::ToHostOrder(address) >> 24) == 127;
}

uint32_t CardAddress() {
    return Loopback(0, 0, 2);
}

std::vector<NetInterfaceInfo> LoopbackOnlySocketApi::MadeUpInterfaces() {
    return {{"lo", Loopback(0, 0, 1), SocketMgr::ToNetworkOrder(0xFF000000u), true, true, false},
            {"kvcard0", CardAddress(), SocketMgr::ToNetworkOrder(0xFF000000u), true, false, true}};
}

LoopbackOnlySocketApi& LoopbackOnlySocketApi::Get() {
    static LoopbackOnlySocketApi api;
    return api;
}

SocketApi& LoopbackOnlySocketApi::inner() {
    return PosixSocketApi::Get();
}

bool LoopbackOnlySocketApi::Allowed(uint32_t address, bool anyAllowed) {
    refused_ = !(IsLoopback(address) || (anyAllowed && address == 0));
    if (refused_)
        ADD_FAILURE() << "a test tried to use the address " << SocketMgr::ToHostOrder(address)
                      << " outside the loopback";
    return !refused_;
}

bool LoopbackOnlySocketApi::Bind(SocketHandle socket, uint32_t address, uint16_t port) {
    if (!Allowed(address, true) || !inner().Bind(socket, address, port))
        return false;
    if (afterBind)
        afterBind(socket, port);
    return true;
}

bool LoopbackOnlySocketApi::Connect(SocketHandle socket, uint32_t address, uint16_t port,
                                    int timeoutMilliseconds) {
    return Allowed(address, false) && inner().Connect(socket, address, port, timeoutMilliseconds);
}

bool LoopbackOnlySocketApi::StartConnect(SocketHandle socket, uint32_t address, uint16_t port) {
    return Allowed(address, false) && inner().StartConnect(socket, address, port);
}

long LoopbackOnlySocketApi::SendTo(SocketHandle socket, const void* data, size_t size, uint32_t address,
                                   uint16_t port) {
    return Allowed(address, false) ? inner().SendTo(socket, data, size, address, port) : -1;
}

NetLog& NetLog::Get() {
    static NetLog* log = [] {
        auto sink = std::make_unique<NetLog>();
        NetLog* raw = sink.get();
        Logger::Get().AddSink(std::move(sink));
        return raw;
    }();
    return *log;
}

void NetLog::Write(const std::u16string& line) {
    std::lock_guard guard(lock_);
    lines_.push_back(line);
}

void NetLog::Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
}

int NetLog::Count(std::u16string_view text) const {
    std::lock_guard guard(lock_);
    int count = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::u16string::npos)
            ++count;
    return count;
}

std::vector<std::u16string> NetLog::Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
}

void NetFixture::StartNetwork() {
    NetLog::Get().Clear();
    SocketMgr& sockets = SocketMgr::Instance();
    LoopbackOnlySocketApi::Get().interfaces = LoopbackOnlySocketApi::MadeUpInterfaces();
    sockets.SetApi(&LoopbackOnlySocketApi::Get());
    sockets.ResetLocalAddress(); // chosen from the interfaces, as the game does
    // A lobby port of this process's own, so that tests running side by side do not hear each
    // other (and never the real lobby port).
    const uint16_t wire = static_cast<uint16_t>(40000 + (static_cast<unsigned>(::getpid()) * 7919u) % 20000);
    lanPortValue = SocketMgr::WirePort(wire);
    NetworkMgr::Instance().SetLanPortValue(lanPortValue);
    RegisterNetMessages();
    ASSERT_TRUE(NetworkMgr::Instance().Init());
}

void NetFixture::StopNetwork() {
    NetworkMgr::Instance().Shutdown();
}

std::vector<uint8_t> PayloadOf(const NetMsg& message) {
    std::vector<uint8_t> bytes(2048);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    const size_t written = message.Write(out);
    EXPECT_EQ(written, out.position);
    bytes.resize(out.position);
    return bytes;
}

std::vector<uint8_t> Frame(uint16_t id, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame = {0, 0, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<uint8_t> FrameOf(const NetMsg& message) {
    return Frame(message.GetID(), PayloadOf(message));
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               const std::function<void()>& step) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (step)
            step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

NetConnHandle<NetConnTCP> ConnectedTo(uint16_t port) {
    NetConnHandle<NetConnTCP> connection = NetworkMgr::Instance().OpenTCPConnection(port, Loopback(0, 0, 1));
    EXPECT_TRUE(WaitUntil([&] { return connection->GetState() != NetConnTCP::kConnecting; }));
    EXPECT_EQ(connection->GetState(), NetConnTCP::kConnected);
    return connection;
}

RawUdp::RawUdp(uint32_t address, uint16_t wirePort) {
    SocketApi& api = LoopbackOnlySocketApi::Get();
    socket_ = api.OpenDatagram();
    if (socket_ == kNoSocket) {
        ADD_FAILURE() << "no UDP socket";
        return;
    }
    api.EnableAddressReuse(socket_);
    api.EnableBroadcast(socket_);
    if (!api.Bind(socket_, address, SocketMgr::PortToNetworkOrder(wirePort)))
        ADD_FAILURE() << "cannot bind a test UDP socket";
}

RawUdp::~RawUdp() {
    LoopbackOnlySocketApi::Get().Close(socket_);
}

bool RawUdp::SendTo(const std::vector<uint8_t>& bytes, uint32_t address, uint16_t wirePort) {
    return LoopbackOnlySocketApi::Get().SendTo(socket_, bytes.data(), bytes.size(), address,
                                               SocketMgr::PortToNetworkOrder(wirePort)) ==
           static_cast<long>(bytes.size());
}

std::vector<uint8_t> RawUdp::Receive(std::chrono::milliseconds limit) {
    SocketApi& api = LoopbackOnlySocketApi::Get();
    if (api.WaitReadable(socket_, static_cast<int>(limit.count())) != 1)
        return {};
    std::vector<uint8_t> bytes(2048);
    uint32_t address = 0;
    uint16_t port = 0;
    const long length = api.ReceiveFrom(socket_, bytes.data(), bytes.size(), address, port);
    bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

TcpPeer::TcpPeer(uint16_t port, int timeoutMilliseconds, uint32_t address) {
    SocketApi& api = LoopbackOnlySocketApi::Get();
    socket_ = api.OpenStream();
    if (socket_ != kNoSocket &&
        !api.Connect(socket_, address, SocketMgr::PortToNetworkOrder(port), timeoutMilliseconds)) {
        api.Close(socket_);
        socket_ = kNoSocket;
    }
}

bool TcpPeer::Write(const std::vector<uint8_t>& bytes) {
    return socket_ != kNoSocket && LoopbackOnlySocketApi::Get().Send(socket_, bytes.data(), bytes.size()) ==
                                       static_cast<long>(bytes.size());
}

std::vector<std::unique_ptr<NetMsg>> TcpPeer::Read(std::chrono::milliseconds limit, size_t count) {
    std::vector<std::unique_ptr<NetMsg>> received;
    NetFrameReader reader;
    SocketApi& api = LoopbackOnlySocketApi::Get();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<uint8_t> bytes(1024);
    while (socket_ != kNoSocket && received.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (api.WaitReadable(socket_, 20) != 1)
            continue;
        uint32_t address = 0;
        uint16_t port = 0;
        const long length = api.ReceiveFrom(socket_, bytes.data(), bytes.size(), address, port);
        if (length <= 0)
            break;
        if (!reader.Append(bytes.data(), static_cast<size_t>(length), received))
            break;
    }
    return received;
}

void TcpPeer::Close() {
    LoopbackOnlySocketApi::Get().Close(socket_);
    socket_ = kNoSocket;
}

uint16_t LocalPortOf(SocketHandle socket) {
    sockaddr_in at{};
    socklen_t length = sizeof at;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&at), &length) != 0)
        return 0;
    return SocketMgr::PortToHostOrder(at.sin_port);
}

long ThreadSleeps(const std::string& name) {
    long sleeps = -1;
    int found = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        if (!std::getline(comm, taskName) || taskName != name)
            continue;
        ++found;
        std::ifstream status(task.path() / "status");
        const std::string field = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0)
                sleeps = std::stol(line.substr(field.size()));
    }
    return found == 1 ? sleeps : -1;
}

int LoopbackOnlySocketApi::WaitAnyReadable(const std::vector<SocketHandle>& sockets, SocketHandle waker,
                                           int timeoutMilliseconds) {
    const int result = inner().WaitAnyReadable(sockets, waker, timeoutMilliseconds);
    std::lock_guard guard(sleepsLock_);
    sleeps_.push_back(Sleep{sockets, timeoutMilliseconds, result});
    return result;
}

std::vector<LoopbackOnlySocketApi::Sleep> LoopbackOnlySocketApi::Sleeps() const {
    std::lock_guard guard(sleepsLock_);
    return sleeps_;
}

void LoopbackOnlySocketApi::ClearSleeps() {
    std::lock_guard guard(sleepsLock_);
    sleeps_.clear();
}
