#pragma once
// A UDP socket of the LAN lobby: a broadcaster that sends announcements to the subnet, or a
// listener that receives them.
#include "Net/SocketConnectionBase.h"

class SocketConnectionBroadcast : public SocketConnectionBase {
public:
    SocketConnectionBroadcast() = default;
    // Sends to the subnet's directed broadcast address as the socket manager has it now.
    // ownPort: the port a broadcaster sends from (network order), which the socket manager
    // knows its own announcements by until the socket closes; 0 for a listener.
    SocketConnectionBroadcast(uint16_t portValue, SocketHandle handle, uint16_t ownPort = 0);
    SocketConnectionBroadcast(SocketConnectionBroadcast&& other) noexcept;
    SocketConnectionBroadcast& operator=(SocketConnectionBroadcast&& other) noexcept;
    ~SocketConnectionBroadcast() override;

    bool Send(const NetMsg* message) override;

    uint16_t PortValue() const { return portValue_; }
    uint32_t Destination() const { return destination_; }
    uint16_t OwnPort() const { return ownPort_; }

protected:
    void CloseLocked() override;

private:
    void ForgetOwnPort();

    uint16_t portValue_ = 0;
    uint32_t destination_ = 0;
    uint16_t ownPort_ = 0;
};
