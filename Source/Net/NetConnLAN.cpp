#include "Net/NetConnLAN.h"

NetConnLAN::NetConnLAN(uint16_t port, SocketConnectionBroadcast sender, SocketConnectionBroadcast receiver)
    : NetworkConnection(port), sender_(std::move(sender)), receiver_(std::move(receiver)) {}

NetConnLAN::~NetConnLAN() {
    NetConnLAN::Close();
}

void NetConnLAN::Close() {
    sender_.Close();
    receiver_.Close();
}

void NetConnLAN::Update() {
    NetMsgList received;
    receiver_.Poll(received);
    for (auto& message : received)
        Deliver(std::move(message));
}
