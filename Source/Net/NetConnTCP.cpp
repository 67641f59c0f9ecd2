#include "Net/NetConnTCP.h"

#include "Core/Logger.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"

#include <chrono>
#include <system_error>

namespace {
constexpr const char16_t* kLogSource = u"Source/NetworkMgr";
}

NetConnTCP::NetConnTCP(uint16_t port, uint32_t remoteAddress, SocketConnectionTCP socket)
    : NetworkConnection(port), socket_(std::move(socket)), remoteAddress_(remoteAddress) {
    if (socket_.HasHandle() && socket_.BoundPort() == 0) {
        state_ = socket_.IsConnecting() ? kConnecting : kConnected; // an outgoing connection
        connectDeadline_ = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(SocketMgr::kConnectTimeoutMilliseconds);
    }
}

NetConnTCP::~NetConnTCP() {
    NetConnTCP::Close();
}

void NetConnTCP::Close() {
    stop_ = true;
    if (listenThread_.joinable() && listenThread_.get_id() != std::this_thread::get_id())
        listenThread_.join();
    socket_.Close();
    state_ = kIdle;
}

void NetConnTCP::Update() {
    if (state_ == kConnecting) {
        const int progress = socket_.FinishConnect();
        if (progress == 0 && std::chrono::steady_clock::now() > connectDeadline_) {
            socket_.AbandonConnect();
            state_ = kIdle;
        } else if (progress != 0) {
            state_ = progress > 0 ? kConnected : kIdle;
        }
        return;
    }
    if (state_ != kConnected)
        return;
    NetMsgList received;
    socket_.Poll(received);
    for (auto& message : received)
        Deliver(std::move(message));
    if (received.empty() && !socket_.HasHandle())
        state_ = kIdle;
}

bool NetConnTCP::StartListenThread(const std::atomic<bool>& managerStop) {
    if (!socket_.IsListening())
        return false;
    // Listening from the moment it is handed out, not from when its thread first runs.
    state_ = kListening;
    try {
        listenThread_ = std::thread(&NetConnTCP::ListenLoop, this, &managerStop);
    } catch (const std::system_error&) {
        LOG_ERROR(u"Failed to create thread to listen for TCP connection.");
        state_ = kIdle;
        socket_.Close();
        return false;
    }
    return true;
}

void NetConnTCP::ListenLoop(const std::atomic<bool>* managerStop) {
    if (SocketApi* api = SocketMgr::Instance().Api())
        api->NameCurrentThread("kv-net-listen");
    while (!*managerStop && !stop_) {
        if (!socket_.HasHandle()) {
            state_ = kIdle;
            return;
        }
        if (!socket_.IsListening())
            break;
        if (socket_.CheckIncoming()) {
            peerAccepted_ = true;
            state_ = kConnected;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(NetworkMgr::kPollMilliseconds));
    }
    if (!socket_.HasHandle())
        state_ = kIdle;
}
