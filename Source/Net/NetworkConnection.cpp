#include "Net/NetworkConnection.h"

#include "Core/Logger.h"
#include "Net/NetworkMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/NetworkMgr";
}

void NetConnRelease::operator()(NetworkConnection* connection) const {
    if (!connection)
        return;
    NetworkMgr::Instance().RemoveConnection(connection);
    delete connection;
}

NetworkConnection::~NetworkConnection() {
    std::lock_guard guard(queueLock_);
    ReportDropsLocked(true);
}

std::unique_ptr<NetMsg> NetworkConnection::TakeMessage() {
    std::lock_guard guard(queueLock_);
    ReportDropsLocked(false);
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
        ++dropped_;
        lastDrop_ = Now();
        return false;
    }
    ReportDropsLocked(false);
    queue_.push_back(std::move(message));
    return true;
}

void NetworkConnection::ReportDropsLocked(bool force) {
    if (dropped_ == 0 || (!force && Now() - lastDrop_ < kDropEpisodeGap))
        return;
    LOG_WARNING(u"Too many network messages waiting on port %d: %u new ones were dropped", port, dropped_);
    dropped_ = 0;
}

size_t NetworkConnection::QueuedCount() const {
    std::lock_guard guard(queueLock_);
    return queue_.size();
}
