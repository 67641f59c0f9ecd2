#include "Net/SocketConnectionTCP.h"

#include "Core/Logger.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/SocketConnectionTCP";
}

SocketConnectionTCP::SocketConnectionTCP(SocketConnectionTCP&& other) noexcept
    : SocketConnectionBase(std::move(other)), listening_(other.listening_), connecting_(other.connecting_),
      boundPort_(other.boundPort_), reader_(std::move(other.reader_)) {}

SocketConnectionTCP SocketConnectionTCP::Connecting(SocketHandle handle) {
    SocketConnectionTCP connection(handle, 0);
    connection.connecting_ = true;
    return connection;
}

SocketConnectionTCP SocketConnectionTCP::Listening(SocketHandle handle, uint16_t boundPort) {
    SocketConnectionTCP connection(handle, boundPort);
    connection.listening_ = true;
    return connection;
}

SocketConnectionTCP& SocketConnectionTCP::operator=(SocketConnectionTCP&& other) noexcept {
    SocketConnectionBase::operator=(std::move(other));
    listening_ = other.listening_;
    connecting_ = other.connecting_;
    boundPort_ = other.boundPort_;
    reader_ = std::move(other.reader_);
    return *this;
}

void SocketConnectionTCP::CloseLocked() {
    SocketConnectionBase::CloseLocked();
    listening_ = false;
    connecting_ = false;
    reader_.Clear();
}

bool SocketConnectionTCP::IsListening() const {
    std::lock_guard guard(lock_);
    return listening_;
}

bool SocketConnectionTCP::IsConnecting() const {
    std::lock_guard guard(lock_);
    return connecting_;
}

int SocketConnectionTCP::FinishConnect() {
    std::lock_guard guard(lock_);
    if (handle_ == kNoSocket)
        return -1;
    if (!connecting_)
        return 1;
    const int progress = Api().ConnectProgress(handle_);
    if (progress == 0)
        return 0;
    if (progress < 0) {
        const int error = Api().LastError();
        CloseLocked();
        LOG_ERROR(u"Failed to connect TCP connection");
        LOG_NOTE(u"%s", SocketMgr::SocketErrorText(error));
        return -1;
    }
    connecting_ = false;
    LOG_NOTE(u"Connected TCP connection");
    return 1;
}

void SocketConnectionTCP::AbandonConnect() {
    std::lock_guard guard(lock_);
    if (!connecting_)
        return;
    CloseLocked();
    LOG_ERROR(u"Failed to connect TCP connection");
    LOG_NOTE(u"%s", SocketMgr::SocketErrorText(SocketError::kTimedOut));
}

bool SocketConnectionTCP::Send(const NetMsg* message) {
    std::lock_guard guard(lock_);
    if (handle_ == kNoSocket || !message)
        return false;
    const size_t length = BuildFrame(*message);
    if (length == 0) {
        LOG_ERROR(u"Failed to send data on TCP socket: %s", u"the message does not fit into one frame");
        return false;
    }
    const long sent = Api().Send(handle_, SendHalf(), length);
    if (sent == static_cast<long>(length))
        return true;
    const int error = sent < 0 ? Api().LastError() : SocketError::kWouldBlock;
    if (error == SocketError::kNotConnected)
        LOG_ERROR(u"Lost TCP connection");
    else
        LOG_ERROR(u"Failed to send data on TCP socket: %s", SocketMgr::SocketErrorText(error));
    // Lost, or a peer that stopped reading long ago: a frame cut short would garble the stream.
    CloseLocked();
    return false;
}

bool SocketConnectionTCP::CheckIncoming() {
    std::lock_guard guard(lock_);
    if (!listening_ || handle_ == kNoSocket)
        return false;
    const int ready = Api().WaitReadable(handle_, 0);
    if (ready < 0) {
        LOG_ERROR(u"Failed to check is socket is waiting for data: %s",
                  SocketMgr::Instance().LastErrorText());
        return false;
    }
    if (ready == 0)
        return false;
    const SocketHandle peer = Api().Accept(handle_);
    if (peer == kNoSocket) {
        // The peer may have given up between the two calls: keep listening.
        if (Api().LastError() != SocketError::kWouldBlock)
            LOG_ERROR(u"Failed to accept TCP connection : %s", SocketMgr::Instance().LastErrorText());
        return false;
    }
    // One peer per listener: later callers are refused instead of waiting unanswered.
    Api().Close(handle_);
    handle_ = peer;
    listening_ = false;
    LOG_NOTE(u"Accepted TCP connection");
    return true;
}

bool SocketConnectionTCP::ReceiveLocked(NetMsgList& received) {
    if (listening_)
        return false; // a waiting peer is the listen thread's business
    uint32_t address = 0;
    uint16_t port = 0;
    const long length = ReadLocked(address, port);
    if (length < 0)
        return false;
    if (length == 0) {
        LOG_NOTE(u"The other side closed the TCP connection");
        CloseLocked();
        return false;
    }
    if (!reader_.Append(ReceiveHalf(), static_cast<size_t>(length), received)) {
        NetworkMgr::Instance().ReportBadData();
        LOG_NOTE(u"Closing a TCP connection whose data can never form a message");
        CloseLocked();
        return false;
    }
    return true;
}
