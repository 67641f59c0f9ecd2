#pragma once
// A connection of the two-player protocol as the screens see it: it sends messages, and the
// network manager's update thread polls it and queues what arrives until the main thread takes
// it. The queue is bounded: a peer that floods it loses the newest messages, not memory.
#include "Net/NetMsg.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class NetworkConnection {
public:
    static constexpr size_t kMaxQueuedMessages = 256;

    explicit NetworkConnection(uint16_t port) : port(port) {}
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    virtual void Close() = 0;
    virtual ~NetworkConnection() = default;
    virtual bool Send(const NetMsg& message) = 0;
    // Polls the receiving socket once and queues what arrived (the update thread).
    virtual void Update() = 0;
    virtual bool IsActive() const = 0;

    // The oldest queued message, or null (the main thread).
    std::unique_ptr<NetMsg> TakeMessage();
    // Adds a received message at the end of the queue; false when the queue is full and the
    // message was dropped.
    bool Deliver(std::unique_ptr<NetMsg> message);
    size_t QueuedCount() const;

    // The port the connection was made for (informational).
    const uint16_t port;

private:
    mutable std::mutex queueLock_;
    std::deque<std::unique_ptr<NetMsg>> queue_;
    bool overflowReported_ = false;
};
