#pragma once
// The LAN lobby's connection: a broadcaster that announces, a listener that hears announcements,
// or both (the firewall test's pair).
#include "Net/NetworkConnection.h"
#include "Net/SocketConnectionBroadcast.h"

class NetConnLAN : public NetworkConnection {
public:
    NetConnLAN(uint16_t port, SocketConnectionBroadcast sender, SocketConnectionBroadcast receiver);
    ~NetConnLAN() override;

    void Close() override;
    bool Send(const NetMsg& message) override { return sender_.Send(&message); }
    void Update() override;
    bool IsActive() const override { return sender_.HasHandle() || receiver_.HasHandle(); }
    SocketHandle ReadableHandle() const override { return receiver_.Handle(); }
    bool PollsOnPeriod() const override { return false; }

    const SocketConnectionBroadcast& Sender() const { return sender_; }
    const SocketConnectionBroadcast& Receiver() const { return receiver_; }

private:
    SocketConnectionBroadcast sender_;
    SocketConnectionBroadcast receiver_;
};
