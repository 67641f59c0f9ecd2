#pragma once
// The pre-game room's connection: a listener that waits on a thread of its own for exactly one
// peer and then talks to it, or an outgoing connection to a host.
#include "Net/NetworkConnection.h"
#include "Net/SocketConnectionTCP.h"

#include <atomic>
#include <chrono>
#include <thread>

class NetConnTCP : public NetworkConnection {
public:
    // kConnecting: an outgoing connection whose connect is under way; the update thread finishes
    // it (connected, or idle when refused or after SocketMgr::kConnectTimeoutMilliseconds).
    enum State : int32_t { kIdle = 0, kListening = 1, kConnected = 2, kConnecting = 3 };

    NetConnTCP(uint16_t port, uint32_t remoteAddress, SocketConnectionTCP socket);
    ~NetConnTCP() override;

    // Stops the listen thread (it notices within one poll) and closes the socket.
    void Close() override;
    bool Send(const NetMsg& message) override { return socket_.Send(&message); }
    void Update() override;
    bool IsActive() const override { return state_ != kIdle; }
    SocketHandle ReadableHandle() const override {
        return state_ == kConnected ? socket_.Handle() : kNoSocket;
    }
    // A connect is finished, and an accepted peer noticed, on the manager's period.
    bool PollsOnPeriod() const override { return state_ == kConnecting || state_ == kListening; }

    State GetState() const { return state_; }
    uint32_t RemoteAddress() const { return remoteAddress_; }
    uint16_t BoundPort() const { return socket_.BoundPort(); }
    // Whether this listener accepted its peer (which may have gone again since).
    bool PeerAccepted() const { return peerAccepted_; }
    // Starts the thread that waits for the peer; false (and the state stays idle) when the socket
    // is not listening (the socket manager said why) or the thread could not start (logged).
    bool StartListenThread(const std::atomic<bool>& managerStop);

private:
    void ListenLoop(const std::atomic<bool>* managerStop);

    SocketConnectionTCP socket_;
    std::atomic<State> state_{kIdle};
    uint32_t remoteAddress_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> peerAccepted_{false};
    std::thread listenThread_;
    std::chrono::steady_clock::time_point connectDeadline_{};
};
