#pragma once
// The pre-game room's connection: a listener that waits on a thread of its own for exactly one
// peer and then talks to it, or an outgoing connection to a host.
#include "Net/NetworkConnection.h"
#include "Net/SocketConnectionTCP.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class NetConnTCP : public NetworkConnection {
public:
    // kConnecting: an outgoing connection whose connect is under way; the update thread finishes
    // it (connected, or idle when refused or after SocketMgr::kConnectTimeoutMilliseconds).
    enum State : int32_t { kIdle = 0, kListening = 1, kConnected = 2, kConnecting = 3 };

    NetConnTCP(uint16_t port, uint32_t remoteAddress, SocketConnectionTCP socket);
    ~NetConnTCP() override;

    // Wakes the listen thread and waits for it to stop; then closes the socket.
    void Close() override;
    bool Send(const NetMsg& message) override { return socket_.Send(&message); }
    void Update() override;
    bool IsActive() const override { return state_ != kIdle; }
    SocketHandle ReadableHandle() const override {
        return state_ == kConnected ? socket_.Handle() : kNoSocket;
    }
    // A connect is finished on the manager's period, and so is a connection whose socket was
    // closed while messages were still coming in (it turns idle once they are delivered). A
    // waiting listener has nothing for the update thread: its own thread tells when the peer is in.
    bool PollsOnPeriod() const override {
        const State state = state_;
        return state == kConnecting || (state == kConnected && !socket_.HasHandle());
    }

    State GetState() const { return state_; }
    uint32_t RemoteAddress() const { return remoteAddress_; }
    uint16_t BoundPort() const { return socket_.BoundPort(); }
    // Whether this listener accepted its peer (which may have gone again since).
    bool PeerAccepted() const { return peerAccepted_; }
    // Starts the thread that sleeps on the listening socket until the peer comes: the state is
    // then kConnected, and after that `peerIn` is called on that thread. Close wakes the thread;
    // `managerStop` ends it at its next wake. False (and the state stays idle) when the socket is
    // not listening (the socket manager said why) or the thread could not start (logged).
    bool StartListenThread(const std::atomic<bool>& managerStop, std::function<void()> peerIn = {});

private:
    void ListenLoop(const std::atomic<bool>* managerStop);

    SocketConnectionTCP socket_;
    std::atomic<State> state_{kIdle};
    uint32_t remoteAddress_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> peerAccepted_{false};
    std::thread listenThread_;
    // Ends the listen thread's sleep; kNoSocket when the system has none (the thread then looks
    // on the manager's period).
    SocketHandle waker_ = kNoSocket;
    std::function<void()> peerIn_;
    std::chrono::steady_clock::time_point connectDeadline_{};
};
