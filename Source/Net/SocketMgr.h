#pragma once
// The process-wide socket settings: the system's socket realisation, the local address and its
// subnet mask (which decide where LAN announcements go), and the four kinds of socket the game
// opens. Addresses are kept in network order, as they travel.
#include "Net/SocketApi.h"
#include "Net/SocketConnectionBroadcast.h"
#include "Net/SocketConnectionTCP.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SocketMgr {
public:
    static constexpr uint16_t kFirstListenPort = 55231;
    static constexpr uint16_t kLastListenPort = 55730;
    // An outgoing connection gives up after this long (the host may have gone).
    static constexpr int kConnectTimeoutMilliseconds = 3000;
    // A listener waits for one peer.
    static constexpr int kListenBacklog = 1;

    static SocketMgr& Instance();

    // The realisation every socket goes through (the application installs the system's).
    void SetApi(SocketApi* api) { api_ = api; }
    SocketApi* Api() const { return api_; }

    // Chooses the local address and mask, unless they were pinned: the first interface that is
    // up, is not the loopback and can broadcast. Without one, games are announced on the loopback
    // (127.0.0.1, mask 255.0.0.0) and so reach other copies on this computer only. False without
    // sockets.
    bool Init();
    // Pins the local address and mask; Init keeps them (the --lan-address option and the tests).
    void PinLocalAddress(uint32_t address, uint32_t mask);
    // Forgets a pin and goes back to the defaults.
    void ResetLocalAddress();
    uint32_t LocalAddress() const { return localAddress_; }
    uint32_t SubnetMask() const { return subnetMask_; }
    // The subnet's directed broadcast address: (address AND mask) OR NOT mask.
    uint32_t BroadcastAddress() const { return (localAddress_ & subnetMask_) | ~subnetMask_; }

    // A TCP socket listening on every local address at the first free port from 55231 to 55730:
    // a player may reach this computer through any of its networks (or, from a second copy,
    // through 127.0.0.1). Only announcements keep to the chosen interface. Without a handle when
    // every port is taken.
    SocketConnectionTCP OpenTCPListener();
    // Starts connecting to the address (network order) and port (host order) without waiting;
    // the connection finishes it (SocketConnectionTCP::FinishConnect). Without a handle when the
    // connect failed at once.
    SocketConnectionTCP StartConnectTCP(uint16_t port, uint32_t address);
    // The addresses another player can join this computer at: every IPv4 address of an interface
    // that is up and not the loopback, in the system's order, then 127.0.0.1 for a second copy on
    // this computer.
    std::vector<uint32_t> JoinAddresses() const;
    // A UDP socket that broadcasts to the subnet at the port value (see WirePort).
    SocketConnectionBroadcast OpenBroadcaster(uint16_t portValue);
    // A UDP socket that receives broadcasts at the port value, on every local address.
    SocketConnectionBroadcast OpenBroadcastListener(uint16_t portValue);

    // Whether a datagram from this address and port (network order) is one of this game's own
    // announcements coming back: sent from the local address by one of its open broadcasters.
    // Another copy on this computer sends from the same address but from another port.
    bool IsOwnBroadcast(uint32_t address, uint16_t port) const;
    // A broadcaster closing gives its port back (see IsOwnBroadcast).
    void ForgetBroadcaster(uint16_t port);

    // The explanation of one of the game's socket error codes.
    static std::u16string_view SocketErrorText(int code);
    // Text of the last error of the installed realisation.
    std::u16string_view LastErrorText() const;

    // The UDP port a port value is used as: its two bytes swapped, so 32053 travels as 13693.
    // Other copies of this game rely on that; TCP ports are not swapped.
    static constexpr uint16_t WirePort(uint16_t portValue) {
        return static_cast<uint16_t>((portValue >> 8) | (portValue << 8));
    }
    // Host-order numbers to and from the network-order form addresses are kept in.
    static uint32_t ToNetworkOrder(uint32_t hostOrder);
    static uint32_t ToHostOrder(uint32_t networkOrder);
    static uint16_t PortToNetworkOrder(uint16_t hostOrder);
    static uint16_t PortToHostOrder(uint16_t networkOrder);
    // Dotted text of a network-order address.
    static std::u16string AddressText(uint32_t address);
    // "a.b.c.d": false for anything else.
    static bool ParseAddress(std::u16string_view text, uint32_t& address);
    // "a.b.c.d/prefix" with a prefix of 1 to 32.
    static bool ParseAddressWithPrefix(std::u16string_view text, uint32_t& address, uint32_t& mask);
    // "a.b.c.d" or "a.b.c.d:port" (port 1 to 65535); the default port without one.
    static bool ParseAddressAndPort(std::u16string_view text, uint16_t defaultPort, uint32_t& address,
                                    uint16_t& port);

private:
    SocketMgr();
    void ChooseInterface();

    SocketApi* api_ = nullptr;
    uint32_t localAddress_;
    uint32_t subnetMask_;
    bool pinned_ = false;
    // Set while every port of the listening range is refused; one log line per such stretch.
    unsigned failedListenAttempts_ = 0;
    mutable std::mutex broadcastersLock_;
    std::multiset<uint16_t> broadcasterPorts_;
};
