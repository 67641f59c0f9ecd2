#include "Net/SocketConnectionBroadcast.h"

#include "Core/Logger.h"
#include "Net/SocketMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/SocketConnectionBroadcast";
}

SocketConnectionBroadcast::SocketConnectionBroadcast(uint16_t portValue, SocketHandle handle)
    : SocketConnectionBase(handle), portValue_(portValue),
      destination_(SocketMgr::Instance().BroadcastAddress()) {}

SocketConnectionBroadcast::SocketConnectionBroadcast(SocketConnectionBroadcast&& other) noexcept
    : SocketConnectionBase(std::move(other)), portValue_(other.portValue_), destination_(other.destination_) {
}

SocketConnectionBroadcast& SocketConnectionBroadcast::operator=(SocketConnectionBroadcast&& other) noexcept {
    SocketConnectionBase::operator=(std::move(other));
    portValue_ = other.portValue_;
    destination_ = other.destination_;
    return *this;
}

bool SocketConnectionBroadcast::Send(const NetMsg* message) {
    std::lock_guard guard(lock_);
    if (handle_ == kNoSocket || !message)
        return false;
    const size_t length = BuildFrame(*message);
    if (length == 0) {
        LOG_ERROR(u"Failed to send data: %s", u"the message does not fit into one frame");
        return false;
    }
    const uint16_t port = SocketMgr::PortToNetworkOrder(SocketMgr::WirePort(portValue_));
    if (Api().SendTo(handle_, SendHalf(), length, destination_, port) < 0) {
        LOG_ERROR(u"Failed to send data: %s", SocketMgr::Instance().LastErrorText());
        return false;
    }
    return true;
}
