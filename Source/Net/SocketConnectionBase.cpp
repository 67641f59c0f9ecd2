#include "Net/SocketConnectionBase.h"

#include "Core/Logger.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/SocketConnectionBase";
}

SocketConnectionBase::SocketConnectionBase(SocketConnectionBase&& other) noexcept {
    std::lock_guard guard(other.lock_);
    handle_ = other.handle_;
    other.handle_ = kNoSocket;
}

SocketConnectionBase& SocketConnectionBase::operator=(SocketConnectionBase&& other) noexcept {
    if (this == &other)
        return *this;
    std::scoped_lock guard(lock_, other.lock_);
    if (handle_ != kNoSocket)
        Api().Close(handle_);
    handle_ = other.handle_;
    other.handle_ = kNoSocket;
    return *this;
}

SocketConnectionBase::~SocketConnectionBase() {
    if (handle_ != kNoSocket)
        Api().Close(handle_);
}

SocketApi& SocketConnectionBase::Api() {
    // A handle exists only when sockets were made through an installed realisation.
    return *SocketMgr::Instance().Api();
}

SocketHandle SocketConnectionBase::Handle() const {
    std::lock_guard guard(lock_);
    return handle_;
}

bool SocketConnectionBase::HasHandle() const {
    std::lock_guard guard(lock_);
    return handle_ != kNoSocket;
}

void SocketConnectionBase::Close() {
    std::lock_guard guard(lock_);
    CloseLocked();
}

void SocketConnectionBase::CloseLocked() {
    if (handle_ != kNoSocket)
        Api().Close(handle_);
    handle_ = kNoSocket;
}

bool SocketConnectionBase::Send(const NetMsg*) {
    return false;
}

size_t SocketConnectionBase::BuildFrame(const NetMsg& message) {
    MemoryOutBuffer out(buffer_.data() + kFrameCapacity, kFrameCapacity);
    try {
        NetWire::WriteU16(out, 0);
        NetWire::WriteU16(out, message.GetID());
        message.Write(out);
    } catch (const BufferOverflowError&) {
        return 0;
    }
    return out.position;
}

void SocketConnectionBase::Poll(NetMsgList& received) {
    std::lock_guard guard(lock_);
    for (int read = 0; read < kMaxReadsPerPoll && handle_ != kNoSocket; ++read) {
        const int ready = Api().WaitReadable(handle_, 0);
        if (ready < 0) {
            LOG_ERROR(u"Failed to check is socket is waiting for data: %s",
                      SocketMgr::Instance().LastErrorText());
            return;
        }
        if (ready == 0 || !ReceiveLocked(received))
            return;
    }
}

long SocketConnectionBase::ReadLocked(uint32_t& address, uint16_t& port) {
    const long length = Api().ReceiveFrom(handle_, ReceiveHalf(), kFrameCapacity, address, port);
    if (length >= 0 || Api().LastError() == SocketError::kWouldBlock)
        return length;
    LOG_ERROR(u"Failed to receive data : %s", SocketMgr::Instance().LastErrorText());
    CloseLocked();
    return -1;
}

bool SocketConnectionBase::ReceiveLocked(NetMsgList& received) {
    uint32_t address = 0;
    uint16_t port = 0;
    const long length = ReadLocked(address, port);
    if (length < 0)
        return false;
    // The game's own announcement coming back. Another copy on this computer sends from the same
    // address, but from a port of its own, and is heard.
    if (SocketMgr::Instance().IsOwnBroadcast(address, port))
        return true;
    MemoryInBuffer frame(ReceiveHalf(), static_cast<size_t>(length));
    if (auto message = NetworkMgr::Instance().CreateMessage(frame, address, port))
        received.push_back(std::move(message));
    return true;
}
