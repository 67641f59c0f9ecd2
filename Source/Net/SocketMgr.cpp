#include "Net/SocketMgr.h"

#include "Core/Logger.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {
constexpr const char16_t* kLogSource = u"Source/SocketMgr";

constexpr uint32_t kLoopbackHostOrder = 0x7F000001;
constexpr uint32_t kLoopbackNetMaskHostOrder = 0xFF000000;

// Parses a decimal number of at most `digits` digits that fills the whole text.
bool ParseNumber(std::u16string_view text, size_t digits, uint32_t& value) {
    if (text.empty() || text.size() > digits)
        return false;
    value = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            return false;
        value = value * 10 + static_cast<uint32_t>(unit - u'0');
    }
    return true;
}
} // namespace

SocketMgr& SocketMgr::Instance() {
    static SocketMgr manager;
    return manager;
}

SocketMgr::SocketMgr() : localAddress_(ToNetworkOrder(kLoopbackHostOrder)), subnetMask_(0xFFFFFFFFu) {}

uint32_t SocketMgr::ToNetworkOrder(uint32_t hostOrder) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap32(hostOrder);
    return hostOrder;
}

uint32_t SocketMgr::ToHostOrder(uint32_t networkOrder) {
    return ToNetworkOrder(networkOrder);
}

uint16_t SocketMgr::PortToNetworkOrder(uint16_t hostOrder) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap16(hostOrder);
    return hostOrder;
}

uint16_t SocketMgr::PortToHostOrder(uint16_t networkOrder) {
    return PortToNetworkOrder(networkOrder);
}

std::u16string SocketMgr::AddressText(uint32_t address) {
    const uint32_t host = ToHostOrder(address);
    std::u16string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty())
            text += u'.';
        for (char c : std::to_string((host >> shift) & 0xFF))
            text += static_cast<char16_t>(c);
    }
    return text;
}

bool SocketMgr::ParseAddress(std::u16string_view text, uint32_t& address) {
    uint32_t host = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = part < 3 ? text.find(u'.') : text.size();
        if (dot == std::u16string_view::npos)
            return false;
        uint32_t value = 0;
        if (!ParseNumber(text.substr(0, dot), 3, value) || value > 255)
            return false;
        host = host << 8 | value;
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    address = ToNetworkOrder(host);
    return true;
}

bool SocketMgr::ParseAddressWithPrefix(std::u16string_view text, uint32_t& address, uint32_t& mask) {
    const size_t slash = text.find(u'/');
    uint32_t prefix = 0;
    uint32_t parsed = 0;
    if (slash == std::u16string_view::npos || !ParseAddress(text.substr(0, slash), parsed) ||
        !ParseNumber(text.substr(slash + 1), 2, prefix) || prefix < 1 || prefix > 32)
        return false;
    address = parsed;
    mask = ToNetworkOrder(prefix == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix));
    return true;
}

bool SocketMgr::ParseAddressAndPort(std::u16string_view text, uint16_t defaultPort, uint32_t& address,
                                    uint16_t& port) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    const size_t colon = text.find(u':');
    uint32_t parsedPort = defaultPort;
    if (colon != std::u16string_view::npos &&
        (!ParseNumber(text.substr(colon + 1), 5, parsedPort) || parsedPort < 1 || parsedPort > 65535))
        return false;
    uint32_t parsed = 0;
    if (!ParseAddress(text.substr(0, colon), parsed))
        return false;
    address = parsed;
    port = static_cast<uint16_t>(parsedPort);
    return true;
}

std::u16string_view SocketMgr::LastErrorText() const {
    return SocketErrorText(api_ ? api_->LastError() : 10093);
}

void SocketMgr::PinLocalAddress(uint32_t address, uint32_t mask) {
    localAddress_ = address;
    subnetMask_ = mask;
    pinned_ = true;
}

void SocketMgr::ResetLocalAddress() {
    localAddress_ = ToNetworkOrder(kLoopbackHostOrder);
    subnetMask_ = 0xFFFFFFFFu;
    pinned_ = false;
}

bool SocketMgr::Init() {
    if (!api_) {
        LOG_ERROR(u"%s (%s)", u"Failed to initialize sockets :", SocketErrorText(10093));
        return false;
    }
    if (pinned_) {
        LOG_NOTE(u"Local network address pinned to %s, mask %s", AddressText(localAddress_),
                 AddressText(subnetMask_));
        return true;
    }
    ChooseInterface();
    return true;
}

void SocketMgr::ChooseInterface() {
    // A host-name look-up would give the loopback on many systems (127.0.1.1): take the first
    // real interface that can broadcast, with its own mask.
    for (const NetInterfaceInfo& entry : api_->Interfaces()) {
        if (!entry.up || entry.loopback || !entry.broadcast || entry.mask == 0)
            continue;
        localAddress_ = entry.address;
        subnetMask_ = entry.mask;
        LOG_NOTE(u"Local network address %s, mask %s (%s)", AddressText(localAddress_),
                 AddressText(subnetMask_), entry.name);
        return;
    }
    // Announced to the loopback's broadcast address, which every copy on this computer hears;
    // their own come back from their own broadcaster's port and are told apart by it.
    localAddress_ = ToNetworkOrder(kLoopbackHostOrder);
    subnetMask_ = ToNetworkOrder(kLoopbackNetMaskHostOrder);
    LOG_NOTE(u"No network interface that can broadcast: LAN games stay on this computer (%s)",
             AddressText(localAddress_));
}

std::vector<uint32_t> SocketMgr::JoinAddresses() const {
    std::vector<uint32_t> addresses;
    if (api_) {
        for (const NetInterfaceInfo& entry : api_->Interfaces()) {
            if (!entry.up || entry.loopback || entry.address == 0)
                continue;
            if (std::find(addresses.begin(), addresses.end(), entry.address) == addresses.end())
                addresses.push_back(entry.address);
        }
    }
    addresses.push_back(ToNetworkOrder(kLoopbackHostOrder));
    return addresses;
}

bool SocketMgr::IsOwnBroadcast(uint32_t address, uint16_t port) const {
    if (address != localAddress_)
        return false;
    std::lock_guard guard(broadcastersLock_);
    return broadcasterPorts_.contains(port);
}

void SocketMgr::ForgetBroadcaster(uint16_t port) {
    std::lock_guard guard(broadcastersLock_);
    auto found = broadcasterPorts_.find(port);
    if (found != broadcasterPorts_.end())
        broadcasterPorts_.erase(found);
}

SocketConnectionTCP SocketMgr::OpenTCPListener() {
    if (!api_) {
        LOG_ERROR(u"%s (%s)", u"Failed to create socket, error :", LastErrorText());
        return {};
    }
    int error = 0;
    bool listenFailureLogged = false;
    for (uint32_t port = kFirstListenPort; port <= kLastListenPort; ++port) {
        // A fresh socket for every port: one that failed to listen may stay bound to its port.
        const SocketHandle socket = api_->OpenStream();
        if (socket == kNoSocket) {
            LOG_ERROR(u"%s (%s)", u"Failed to create socket, error :", LastErrorText());
            return {};
        }
        // A new listener must get its port back while the connections of the last one close.
        api_->EnableAddressReuse(socket);
        // Listening at once: address reuse lets a second copy of the game bind the same port
        // until one of them listens, and the copy that listens second would stay deaf. Whoever
        // listens first keeps the port; the other goes on to the next one.
        const uint16_t wirePort = PortToNetworkOrder(static_cast<uint16_t>(port));
        const bool bound = api_->Bind(socket, 0, wirePort);
        if (bound && api_->Listen(socket, kListenBacklog)) {
            // One line for the ports that were taken, however many.
            if (port == kFirstListenPort + 1u)
                LOG_NOTE(u"Failed to bind socket (port %d) for listening for TCP connection : %s",
                         kFirstListenPort, SocketErrorText(error));
            else if (port > kFirstListenPort + 1u)
                LOG_NOTE(
                    u"Failed to bind socket (ports %d to %d, %u ports) for listening for TCP connection : %s",
                    kFirstListenPort, port - 1, port - kFirstListenPort, SocketErrorText(error));
            if (failedListenAttempts_ > 0)
                LOG_NOTE(u"A port for listening for TCP connection was free again after %u failed attempts",
                         failedListenAttempts_);
            failedListenAttempts_ = 0;
            LOG_NOTE(u"Listening on port %d for TCP connection", port);
            return SocketConnectionTCP::Listening(socket, static_cast<uint16_t>(port));
        }
        error = api_->LastError();
        api_->Close(socket);
        // Losing the port to a listener that came first is a taken port like any other; a listen
        // that fails for another reason is worth a line of its own.
        if (bound && error != SocketError::kAddressInUse && !listenFailureLogged) {
            listenFailureLogged = true;
            LOG_ERROR(u"Failed to start listening : %s", SocketErrorText(error));
        }
    }
    // Tried again every few seconds while the ports stay taken: said once, not every time.
    if (failedListenAttempts_++ == 0)
        LOG_NOTE(u"Failed to bind socket (ports %d to %d, %u ports) for listening for TCP connection : %s",
                 kFirstListenPort, kLastListenPort, kLastListenPort - kFirstListenPort + 1u,
                 SocketErrorText(error));
    return {};
}

SocketConnectionTCP SocketMgr::StartConnectTCP(uint16_t port, uint32_t address) {
    SocketHandle socket = api_ ? api_->OpenStream() : kNoSocket;
    if (socket == kNoSocket) {
        LOG_ERROR(u"%s (%s)", u"Failed to create socket, error :", LastErrorText());
        return {};
    }
    LOG_NOTE(u"Attempting TCP connection at IP %s:%d", AddressText(address), port);
    if (!api_->StartConnect(socket, address, PortToNetworkOrder(port))) {
        const int error = api_->LastError();
        api_->Close(socket);
        LOG_ERROR(u"Failed to connect TCP connection");
        LOG_NOTE(u"%s", SocketErrorText(error));
        return {};
    }
    return SocketConnectionTCP::Connecting(socket);
}

SocketConnectionBroadcast SocketMgr::OpenBroadcaster(uint16_t portValue) {
    SocketHandle socket = api_ ? api_->OpenDatagram() : kNoSocket;
    if (socket == kNoSocket) {
        LOG_ERROR(u"%s (%s)", u"Failed to create socket, error :", LastErrorText());
        return {};
    }
    if (!api_->EnableBroadcast(socket)) {
        LOG_ERROR(u"%s (%s)", u"Failed to set socket options, error :", LastErrorText());
        api_->Close(socket);
        return {};
    }
    // Sent from the local address, so that the game's own announcements are recognised when
    // they come back, whichever interface carries them.
    uint16_t ownPort = 0;
    if (!api_->Bind(socket, localAddress_, 0))
        LOG_WARNING(u"Failed to bind the LAN broadcaster to %s : %s", AddressText(localAddress_),
                    LastErrorText());
    else
        ownPort = api_->LocalPort(socket);
    if (ownPort != 0) {
        std::lock_guard guard(broadcastersLock_);
        broadcasterPorts_.insert(ownPort);
    }
    LOG_NOTE(u"Create LAN broadcaster to send to port %d", portValue);
    return SocketConnectionBroadcast(portValue, socket, ownPort);
}

SocketConnectionBroadcast SocketMgr::OpenBroadcastListener(uint16_t portValue) {
    SocketHandle socket = api_ ? api_->OpenDatagram() : kNoSocket;
    if (socket == kNoSocket) {
        LOG_ERROR(u"%s (%s)", u"Failed to create socket, error :", LastErrorText());
        return {};
    }
    // Two copies of the game on one computer may both list the LAN's games.
    if (!api_->EnableBroadcast(socket) || !api_->EnableAddressReuse(socket)) {
        LOG_ERROR(u"%s (%s)", u"Failed to set socket options, error :", LastErrorText());
        api_->Close(socket);
        return {};
    }
    if (!api_->Bind(socket, 0, PortToNetworkOrder(WirePort(portValue)))) {
        LOG_ERROR(u"Failed to bind broadcast listener socket (port %u) : %s", portValue, LastErrorText());
        api_->Close(socket);
        return {};
    }
    LOG_NOTE(u"Created LAN listener on port %d", portValue);
    return SocketConnectionBroadcast(portValue, socket);
}
