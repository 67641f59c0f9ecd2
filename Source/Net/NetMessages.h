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
class NetMsgGameRunning : public NetMsgKind<NetMsgGameRunning, kNetMsgGameRunning> {
public:
    uint16_t port = 0;
    uint16_t gameType = 0;
    int32_t difficulty = 0; // one byte on the wire
    std::u16string hostName;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.port);
        wire.U16(message.gameType);
        wire.Byte(message.difficulty);
        wire.Text(message.hostName);
    }
    // Announcements have always been read from six bytes on, one short of an empty name's count:
    // a six-byte one ends inside its fields and is reported as bad data.
    static constexpr size_t kShortestAccepted = 6;
};

// The host with this TCP port has left.
class NetMsgGameClosed : public NetMsgKind<NetMsgGameClosed, kNetMsgGameClosed> {
public:
    uint16_t port = 0;

    static void Fields(auto& wire, auto& message) { wire.U16(message.port); }
};

// Asks the other side for a NetMsgPlayerInfo.
class NetMsgSendMeYourInfo : public NetMsgKind<NetMsgSendMeYourInfo, kNetMsgSendMeYourInfo> {
public:
    static void Fields(auto&, auto&) {}
};

class NetMsgPlayerInfo : public NetMsgKind<NetMsgPlayerInfo, kNetMsgPlayerInfo> {
public:
    std::u16string name;
    uint8_t difficulty = 0;
    bool ready = false;

    static void Fields(auto& wire, auto& message) {
        wire.Text(message.name);
        wire.Byte(message.difficulty);
        wire.Flag(message.ready);
    }
};

// The game a host offers: its game type word and difficulty. Nothing sends it yet; it is
// understood so that a later version may.
class NetMsgGameInfo : public NetMsgKind<NetMsgGameInfo, kNetMsgGameInfo> {
public:
    uint16_t gameType = 0;
    uint8_t difficulty = 0;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.gameType);
        wire.Byte(message.difficulty);
    }
};

// The host would like to start: is the other player ready?
class NetMsgStartGameQuery : public NetMsgKind<NetMsgStartGameQuery, kNetMsgStartGameQuery> {
public:
    static void Fields(auto&, auto&) {}
};

class NetMsgStartGameResponse : public NetMsgKind<NetMsgStartGameResponse, kNetMsgStartGameResponse> {
public:
    bool ready = false;

    static void Fields(auto& wire, auto& message) { wire.Flag(message.ready); }
};

// Registers the kinds with the network manager (each only once: registering an identifier again
// is logged as an error). A new kind is a class above and an entry in RegisterNetMessages' list.
void RegisterNetMessages();

// Names from the network are shown on screen: at most this many UTF-16 units.
constexpr size_t kMaxNetNameUnits = 32;
// The name as it may be shown: control, direction-changing and invisible characters (such as
// the Hangul filler U+3164) and unpaired surrogates removed, cut to kMaxNetNameUnits units,
// blanks around it trimmed; "Unknown" when nothing is left.
std::u16string SanitizeNetName(std::u16string_view name);
