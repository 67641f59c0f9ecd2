#include "Net/SocketConnectionBroadcast.h"

#include "Core/Logger.h"
#include "Net/SocketMgr.h"

#include <utility>

namespace {
constexpr const char16_t* kLogSource = u"Source/SocketConnectionBroadcast";
}

SocketConnectionBroadcast::SocketConnectionBroadcast(uint16_t portValue, SocketHandle handle,
                                                     uint16_t ownPort)
    : SocketConnectionBase(handle), portValue_(portValue),
      destination_(SocketMgr::Instance().BroadcastAddress()), ownPort_(ownPort) {}

SocketConnectionBroadcast::SocketConnectionBroadcast(SocketConnectionBroadcast&& other) noexcept
    : SocketConnectionBase(std::move(other)), portValue_(other.portValue_), destination_(other.destination_),
      ownPort_(std::exchange(other.ownPort_, 0)) {}

SocketConnectionBroadcast& SocketConnectionBroadcast::operator=(SocketConnectionBroadcast&& other) noexcept {
    if (this == &other)
        return *this;
    ForgetOwnPort();
    SocketConnectionBase::operator=(std::move(other));
    portValue_ = other.portValue_;
    destination_ = other.destination_;
    ownPort_ = std::exchange(other.ownPort_, 0);
    return *this;
}

SocketConnectionBroadcast::~SocketConnectionBroadcast() {
    ForgetOwnPort();
}

void SocketConnectionBroadcast::CloseLocked() {
    SocketConnectionBase::CloseLocked();
    ForgetOwnPort();
}

void SocketConnectionBroadcast::ForgetOwnPort() {
    if (ownPort_ != 0)
        SocketMgr::Instance().ForgetBroadcaster(ownPort_);
    ownPort_ = 0;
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
