#pragma once
// The seven message kinds of the two-player protocol. A LAN host announces its game by
// broadcast and withdraws it; over TCP both players exchange their names, difficulties and
// ready states, and the host asks whether the other player is ready to start.
#include "Net/NetMsg.h"

#include <string>

enum NetMsgId : uint16_t {
    kNetMsgGameRunning = 0,
    kNetMsgGameClosed = 1,
    kNetMsgSendMeYourInfo = 2,
    kNetMsgPlayerInfo = 3,
    kNetMsgGameInfo = 4,
    kNetMsgStartGameQuery = 5,
    kNetMsgStartGameResponse = 6,
    kNetMsgKindCount = 7,
};

// A host's game on the LAN: its TCP port, game type word, difficulty and player name.
class NetMsgGameRunning : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer& out) const override;
    uint16_t GetID() const override { return kNetMsgGameRunning; }

    uint16_t port = 0;
    uint16_t gameType = 0;
    int32_t difficulty = 0; // one byte on the wire
    std::u16string hostName;
};

// The host with this TCP port has left.
class NetMsgGameClosed : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer& out) const override;
    uint16_t GetID() const override { return kNetMsgGameClosed; }

    uint16_t port = 0;
};

// Asks the other side for a NetMsgPlayerInfo.
class NetMsgSendMeYourInfo : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer&) const override { return 0; }
    uint16_t GetID() const override { return kNetMsgSendMeYourInfo; }
};

class NetMsgPlayerInfo : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer& out) const override;
    uint16_t GetID() const override { return kNetMsgPlayerInfo; }

    std::u16string name;
    uint8_t difficulty = 0;
    bool ready = false;
};

// The game a host offers: its game type word and difficulty. Nothing sends it yet; it is
// understood so that a later version may.
class NetMsgGameInfo : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer& out) const override;
    uint16_t GetID() const override { return kNetMsgGameInfo; }

    uint16_t gameType = 0;
    uint8_t difficulty = 0;
};

// The host would like to start: is the other player ready?
class NetMsgStartGameQuery : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer&) const override { return 0; }
    uint16_t GetID() const override { return kNetMsgStartGameQuery; }
};

class NetMsgStartGameResponse : public NetMsg {
public:
    static std::unique_ptr<NetMsg> Create(MemoryInBuffer& payload);
    static NetPayloadLength Measure(const uint8_t* bytes, size_t available);
    size_t Write(MemoryOutBuffer& out) const override;
    uint16_t GetID() const override { return kNetMsgStartGameResponse; }

    bool ready = false;
};

// Registers the seven kinds with the network manager (each only once: registering an
// identifier again is logged as an error).
void RegisterNetMessages();

// Names from the network are shown on screen: at most this many UTF-16 units.
constexpr size_t kMaxNetNameUnits = 32;
// The name as it may be shown: control, direction-changing and invisible characters (such as
// the Hangul filler U+3164) and unpaired surrogates removed, cut to kMaxNetNameUnits units,
// blanks around it trimmed; "Unknown" when nothing is left.
std::u16string SanitizeNetName(std::u16string_view name);
