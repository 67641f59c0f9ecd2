#include "Net/NetworkConnection.h"

#include "Core/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/NetworkMgr";
}

std::unique_ptr<NetMsg> NetworkConnection::TakeMessage() {
    std::lock_guard guard(queueLock_);
    if (queue_.empty())
        return nullptr;
    std::unique_ptr<NetMsg> message = std::move(queue_.front());
    queue_.pop_front();
    return message;
}

bool NetworkConnection::Deliver(std::unique_ptr<NetMsg> message) {
    if (!message)
        return false;
    std::lock_guard guard(queueLock_);
    if (queue_.size() >= kMaxQueuedMessages) {
        if (!overflowReported_)
            LOG_WARNING(u"Too many network messages waiting on port %d: dropping new ones", port);
        overflowReported_ = true;
        return false;
    }
    overflowReported_ = false;
    queue_.push_back(std::move(message));
    return true;
}

size_t NetworkConnection::QueuedCount() const {
    std::lock_guard guard(queueLock_);
    return queue_.size();
}
