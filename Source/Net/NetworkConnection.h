#pragma once
// A connection of the two-player protocol as the screens see it: it sends messages, and the
// network manager's update thread polls it and queues what arrives until the main thread takes
// it. The queue is bounded: a peer that floods it loses the newest messages, not memory.
#include "Net/NetMsg.h"
#include "Net/SocketApi.h"

#include <chrono>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class NetworkConnection;

// Gives a connection back: takes it off the network manager's list first, so that the update
// thread can no longer reach it, then closes and destroys it. Every connection the manager makes
// is handed out in a NetConnHandle, so dropping the handle is all an owner has to do.
struct NetConnRelease {
    void operator()(NetworkConnection* connection) const;
};
template <class Connection> using NetConnHandle = std::unique_ptr<Connection, NetConnRelease>;

class NetworkConnection {
public:
    static constexpr size_t kMaxQueuedMessages = 256;
    // A stretch of dropped messages ends when none was dropped for this long; it is then logged
    // as one line with its count (a flood refills the queue every frame, so a report per refill
    // would flood the log in turn).
    static constexpr std::chrono::milliseconds kDropEpisodeGap{2000};

    explicit NetworkConnection(uint16_t port) : port(port) {}
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    virtual void Close() = 0;
    virtual ~NetworkConnection();
    virtual bool Send(const NetMsg& message) = 0;
    // Polls the receiving socket once and queues what arrived (the update thread).
    virtual void Update() = 0;
    virtual bool IsActive() const = 0;
    // What the update thread may sleep on for this connection: the socket whose readiness gives
    // Update work (kNoSocket: none now), and whether Update must instead run on the manager's
    // fixed period (a connect under way, say).
    virtual SocketHandle ReadableHandle() const { return kNoSocket; }
    virtual bool PollsOnPeriod() const { return true; }

    // The oldest queued message, or null (the main thread).
    std::unique_ptr<NetMsg> TakeMessage();
    // Adds a received message at the end of the queue; false when the queue is full and the
    // message was dropped.
    bool Deliver(std::unique_ptr<NetMsg> message);
    size_t QueuedCount() const;

    // The port the connection was made for (informational).
    const uint16_t port;

protected:
    // The clock the drop report runs on (tests replace it).
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }

private:
    // Logs a finished stretch of drops (or, with `force`, the one still going); the lock is held.
    void ReportDropsLocked(bool force);

    mutable std::mutex queueLock_;
    std::deque<std::unique_ptr<NetMsg>> queue_;
    unsigned dropped_ = 0;
    std::chrono::steady_clock::time_point lastDrop_{};
};
