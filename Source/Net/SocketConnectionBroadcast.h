#pragma once
// A UDP socket of the LAN lobby: a broadcaster that sends announcements to the subnet, or a
// listener that receives them.
#include "Net/SocketConnectionBase.h"

class SocketConnectionBroadcast : public SocketConnectionBase {
public:
    SocketConnectionBroadcast() = default;
    // Sends to the subnet's directed broadcast address as the socket manager has it now.
    SocketConnectionBroadcast(uint16_t portValue, SocketHandle handle);
    SocketConnectionBroadcast(SocketConnectionBroadcast&& other) noexcept;
    SocketConnectionBroadcast& operator=(SocketConnectionBroadcast&& other) noexcept;

    bool Send(const NetMsg* message) override;

    uint16_t PortValue() const { return portValue_; }
    uint32_t Destination() const { return destination_; }

private:
    uint16_t portValue_ = 0;
    uint32_t destination_ = 0;
};
