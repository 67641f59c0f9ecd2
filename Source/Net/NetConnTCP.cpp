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
    SocketApi* api = SocketMgr::Instance().Api();
    if (api && waker_ != kNoSocket)
        api->Wake(waker_);
    if (listenThread_.joinable() && listenThread_.get_id() != std::this_thread::get_id())
        listenThread_.join();
    if (api && waker_ != kNoSocket && !listenThread_.joinable()) {
        api->Close(waker_);
        waker_ = kNoSocket;
    }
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

bool NetConnTCP::StartListenThread(const std::atomic<bool>& managerStop, std::function<void()> peerIn) {
    if (!socket_.IsListening())
        return false;
    peerIn_ = std::move(peerIn);
    SocketApi* api = SocketMgr::Instance().Api();
    if (api && waker_ == kNoSocket)
        waker_ = api->OpenWaker();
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
    SocketApi* api = SocketMgr::Instance().Api();
    if (api)
        api->NameCurrentThread("kv-net-listen");
    bool woken = false;
    while (!*managerStop && !stop_) {
        if (!socket_.HasHandle()) {
            state_ = kIdle;
            return;
        }
        if (!socket_.IsListening())
            break;
        if (socket_.CheckIncoming()) {
            peerAccepted_ = true;
            // Connected before the update thread is woken, so that it finds a socket to read.
            state_ = kConnected;
            if (peerIn_)
                peerIn_();
            break;
        }
        // Woken by a caller that could not be taken in (no descriptors left, say): the caller
        // still waits, so the next sleep would end at once; not at full speed, then.
        if (woken)
            std::this_thread::sleep_for(std::chrono::milliseconds(NetworkMgr::kPollMilliseconds));
        // Asleep until a caller knocks or Close wakes it. Only Close ends a listener that nobody
        // calls, so there is nothing to look at on a period; without a waker there is.
        const SocketHandle listening = socket_.Handle();
        woken = api && waker_ != kNoSocket && listening != kNoSocket &&
                api->WaitAnyReadable({listening}, waker_, kNoTimeout) >= 0;
        if (!woken)
            std::this_thread::sleep_for(std::chrono::milliseconds(NetworkMgr::kPollMilliseconds));
    }
    if (!socket_.HasHandle())
        state_ = kIdle;
}
