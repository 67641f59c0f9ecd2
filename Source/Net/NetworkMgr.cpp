#include "Net/NetworkMgr.h"

#include "Core/Logger.h"
#include "Net/SocketMgr.h"

#include <algorithm>
#include <system_error>

namespace {
constexpr const char16_t* kLogSource = u"Source/NetworkMgr";
}

NetworkMgr& NetworkMgr::Instance() {
    static NetworkMgr manager;
    return manager;
}

NetworkMgr::NetworkMgr() {
    // Both are used while the manager shuts down at exit, so they must be destroyed after it.
    Logger::Get();
    SocketMgr::Instance();
}

NetworkMgr::~NetworkMgr() {
    Shutdown();
}

bool NetworkMgr::Init() {
    if (started_)
        return true;
    stop_ = false;
    listenerStop_ = false;
    {
        std::lock_guard guard(badDataLock_);
        badDataLogged_ = badDataSuppressed_ = 0; // each start logs bad data afresh
    }
    if (!SocketMgr::Instance().Init())
        return false;
    if (SocketApi* api = SocketMgr::Instance().Api())
        waker_ = api->OpenWaker();
    try {
        updateThread_ = std::thread(&NetworkMgr::UpdateLoop, this);
    } catch (const std::system_error&) {
        LOG_ERROR(u"Failed to create thread for NetworkMgr for updating active connections.");
        return false;
    }
    started_ = true;
    return true;
}

void NetworkMgr::Shutdown() {
    stop_ = true;
    listenerStop_ = true;
    WakeUpdateThread();
    if (updateThread_.joinable())
        updateThread_.join();
    {
        // A listen thread may be waking the update thread just now (see WakeUpdateThread).
        std::lock_guard guard(wakeLock_);
        if (const SocketHandle waker = waker_.exchange(kNoSocket); waker != kNoSocket)
            if (SocketApi* api = SocketMgr::Instance().Api())
                api->Close(waker);
    }
    std::vector<NetworkConnection*> closing;
    {
        std::lock_guard guard(connectionsLock_);
        closing.swap(connections_);
    }
    for (NetworkConnection* connection : closing)
        connection->Close();
    started_ = false;
}

void NetworkMgr::UpdateLoop() {
    SocketApi* api = SocketMgr::Instance().Api();
    if (api)
        api->NameCurrentThread("kv-net-update");
    std::vector<SocketHandle> readable;
    while (!stop_) {
        // Every active connection gets its update; then the thread sleeps on their sockets, or
        // for the fixed period while one of them must be looked at on it. A connection with
        // neither (a listener still waiting for its peer) wakes the thread itself when that
        // changes.
        bool onPeriod = false;
        readable.clear();
        {
            std::lock_guard guard(connectionsLock_);
            for (NetworkConnection* connection : connections_) {
                if (!connection->IsActive())
                    continue;
                connection->Update();
                const SocketHandle handle = connection->ReadableHandle();
                if (connection->PollsOnPeriod())
                    onPeriod = true;
                else if (handle != kNoSocket)
                    readable.push_back(handle);
            }
        }
        const SocketHandle waker = waker_.load();
        if (api && waker != kNoSocket && !stop_) {
            const int woken = api->WaitAnyReadable(readable, waker,
                                                   onPeriod ? kPollMilliseconds : kLongestSleepMilliseconds);
            if (woken >= 0)
                continue;
        }
        std::unique_lock wait(wakeLock_);
        wake_.wait_for(wait, std::chrono::milliseconds(kPollMilliseconds), [this] { return stop_.load(); });
    }
}

void NetworkMgr::WakeUpdateThread() {
    // Under the lock, so that the waker is not closed (and its number given to another file)
    // between looking it up and writing to it.
    std::lock_guard guard(wakeLock_);
    wake_.notify_all();
    const SocketHandle waker = waker_.load();
    if (SocketApi* api = SocketMgr::Instance().Api(); api && waker != kNoSocket)
        api->Wake(waker);
}

void NetworkMgr::Register(NetworkConnection* connection) {
    {
        std::lock_guard guard(connectionsLock_);
        connections_.push_back(connection);
    }
    WakeUpdateThread(); // to wait on its socket too
}

size_t NetworkMgr::ConnectionCount() const {
    std::lock_guard guard(connectionsLock_);
    return connections_.size();
}

void NetworkMgr::RemoveConnection(NetworkConnection* connection) {
    if (!connection)
        return;
    {
        std::lock_guard guard(connectionsLock_);
        auto found = std::find(connections_.begin(), connections_.end(), connection);
        if (found != connections_.end())
            connections_.erase(found);
    }
    connection->Close();
    WakeUpdateThread(); // to stop waiting on its socket
}

NetConnHandle<NetConnLAN> NetworkMgr::OpenLANListener() {
    SocketConnectionBroadcast receiver = SocketMgr::Instance().OpenBroadcastListener(lanPortValue_);
    const uint16_t port = receiver.PortValue();
    NetConnHandle<NetConnLAN> connection(
        new NetConnLAN(port, SocketConnectionBroadcast(), std::move(receiver)));
    Register(connection.get());
    return connection;
}

NetConnHandle<NetConnLAN> NetworkMgr::OpenLANBroadcaster() {
    return NetConnHandle<NetConnLAN>(new NetConnLAN(
        lanPortValue_, SocketMgr::Instance().OpenBroadcaster(lanPortValue_), SocketConnectionBroadcast()));
}

NetConnHandle<NetConnLAN> NetworkMgr::OpenLANTestPair() {
    SocketConnectionBroadcast receiver = SocketMgr::Instance().OpenBroadcastListener(kTestListenPortValue);
    SocketConnectionBroadcast sender = SocketMgr::Instance().OpenBroadcaster(kTestSendPortValue);
    NetConnHandle<NetConnLAN> connection(
        new NetConnLAN(kTestSendPortValue, std::move(sender), std::move(receiver)));
    Register(connection.get());
    return connection;
}

NetConnHandle<NetConnTCP> NetworkMgr::OpenTCPConnection(uint16_t port, uint32_t address) {
    NetConnHandle<NetConnTCP> connection(
        new NetConnTCP(port, address, SocketMgr::Instance().StartConnectTCP(port, address)));
    Register(connection.get());
    return connection;
}

NetConnHandle<NetConnTCP> NetworkMgr::OpenTCPListener() {
    SocketConnectionTCP socket = SocketMgr::Instance().OpenTCPListener();
    const uint16_t port = socket.BoundPort();
    const bool bound = socket.HasHandle();
    NetConnHandle<NetConnTCP> connection(new NetConnTCP(port, 0, std::move(socket)));
    // Listed before its thread starts, so that the wake for its peer finds it on the list.
    Register(connection.get());
    if (bound)
        connection->StartListenThread(listenerStop_, [this] { WakeUpdateThread(); });
    return connection;
}

void NetworkMgr::RegisterMessage(uint16_t id, NetMsgFactory factory, NetPayloadMeasure measure) {
    std::lock_guard guard(registryLock_);
    if (registry_.contains(id))
        LOG_ERROR(u"Message ID already registered a creation funcion.");
    registry_[id] = Kind{factory, measure};
}

bool NetworkMgr::HasMessage(uint16_t id) const {
    std::lock_guard guard(registryLock_);
    return registry_.contains(id);
}

NetworkMgr::Kind NetworkMgr::FindKind(uint16_t id) const {
    std::lock_guard guard(registryLock_);
    auto found = registry_.find(id);
    return found == registry_.end() ? Kind{} : found->second;
}

std::unique_ptr<NetMsg> NetworkMgr::CreateMessage(MemoryInBuffer& frame, uint32_t senderAddress,
                                                  uint16_t senderPort) {
    if (frame.size < kFrameHeaderSize)
        return nullptr;
    try {
        frame.position = 0;
        NetWire::ReadU16(frame); // reserved
        const Kind kind = FindKind(NetWire::ReadU16(frame));
        if (!kind.factory)
            return nullptr;
        std::unique_ptr<NetMsg> message = kind.factory(frame);
        if (message) {
            message->senderAddress = senderAddress;
            message->senderPort = senderPort;
        }
        return message;
    } catch (const std::exception&) {
        ReportBadData();
        return nullptr;
    }
}

NetPayloadLength NetworkMgr::MeasureFrame(const uint8_t* bytes, size_t available) const {
    if (available < kFrameHeaderSize)
        return NetPayloadLength::NeedMore();
    const Kind kind = FindKind(NetWire::PeekU16(bytes + 2));
    if (!kind.factory || !kind.measure)
        return NetPayloadLength::Invalid();
    const NetPayloadLength payload = kind.measure(bytes + kFrameHeaderSize, available - kFrameHeaderSize);
    if (payload.kind != NetPayloadLength::kComplete)
        return payload;
    // No sender builds a frame longer than its send buffer.
    if (payload.length > SocketConnectionBase::kFrameCapacity - kFrameHeaderSize)
        return NetPayloadLength::Invalid();
    return NetPayloadLength::Complete(kFrameHeaderSize + payload.length);
}

void NetworkMgr::ReportBadData() {
    unsigned suppressed = 0;
    {
        std::lock_guard guard(badDataLock_);
        const auto now = std::chrono::steady_clock::now();
        if (badDataLogged_ == 0 || now - badDataWindowStart_ >= kBadDataWindow) {
            suppressed = badDataSuppressed_;
            badDataWindowStart_ = now;
            badDataLogged_ = 0;
            badDataSuppressed_ = 0;
        }
        if (badDataLogged_ >= kBadDataLinesPerWindow) {
            ++badDataSuppressed_;
            return;
        }
        ++badDataLogged_;
    }
    if (suppressed)
        LOG_NOTE(u"%u more bad network frames were not logged", suppressed);
    LOG_ERROR(u"Bad network data received.");
}

void NetworkMgr::TestFirewall() {
    LOG_NOTE(u"Testing creation of a UDP sender/receiver connection");
    OpenLANTestPair(); // made and given back at once
}
