#pragma once
// A TCP socket of the pre-game room: a listener that waits for one peer and then talks to it,
// or an outgoing connection. TCP carries a stream, not frames: a read may hold several frames or
// part of one, so reads go through a frame reader.
#include "Net/NetFrameReader.h"
#include "Net/SocketConnectionBase.h"

class SocketConnectionTCP : public SocketConnectionBase {
public:
    SocketConnectionTCP() = default;
    // boundPort: the listening port, 0 for an outgoing connection.
    SocketConnectionTCP(SocketHandle handle, uint16_t boundPort)
        : SocketConnectionBase(handle), boundPort_(boundPort) {}
    SocketConnectionTCP(SocketConnectionTCP&& other) noexcept;
    SocketConnectionTCP& operator=(SocketConnectionTCP&& other) noexcept;
    // An outgoing connection whose connect is under way.
    static SocketConnectionTCP Connecting(SocketHandle handle);
    // A socket listening at the port (host order).
    static SocketConnectionTCP Listening(SocketHandle handle, uint16_t boundPort);

    // Where a connect under way stands, without waiting: 1 connected (logged), 0 still under way,
    // -1 failed (logged; the socket is closed).
    int FinishConnect();
    // Gives up a connect under way that took too long (logged; the socket is closed).
    void AbandonConnect();
    bool IsConnecting() const;

    bool Send(const NetMsg* message) override;
    // Accepts a waiting peer, which replaces the listening socket; true when one was accepted.
    bool CheckIncoming();

    bool IsListening() const;
    uint16_t BoundPort() const { return boundPort_; }

protected:
    bool ReceiveLocked(NetMsgList& received) override;
    void CloseLocked() override;

private:
    bool listening_ = false;
    bool connecting_ = false;
    uint16_t boundPort_ = 0;
    NetFrameReader reader_;
};
