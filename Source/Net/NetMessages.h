#pragma once
// The message kinds of the two-player protocol. A LAN host announces its game by broadcast and
// withdraws it; over TCP both players exchange their names, difficulties and ready states, and
// the host asks whether the other player is ready to start. Then the match: both sides tell
// their match version, the host starts the match, each side shows the other its field, sends its
// attacks and tells how its match ended; then a rematch, and chat throughout. docs/protocol.md
// describes every byte.
#include "Net/NetMsg.h"

#include <string>
#include <vector>

enum NetMsgId : uint16_t {
    kNetMsgGameRunning = 0,
    kNetMsgGameClosed = 1,
    kNetMsgSendMeYourInfo = 2,
    kNetMsgPlayerInfo = 3,
    kNetMsgGameInfo = 4,
    kNetMsgStartGameQuery = 5,
    kNetMsgStartGameResponse = 6,
    kNetMsgMatchHello = 7,
    kNetMsgMatchStart = 8,
    kNetMsgFieldSnapshot = 9,
    kNetMsgAttack = 10,
    kNetMsgAttackAck = 11,
    kNetMsgMatchEnd = 12,
    kNetMsgRematch = 13,
    kNetMsgChat = 14,
    kNetMsgTimeLimit = 15,
    kNetMsgKindCount = 16,
};

// The version of the match messages (7 and up) this game speaks; two games play a match only
// when their versions are equal. Version 2 added the room's time limit (TimeLimit): a game of
// version 1 would close the connection on meeting it, so it is sent only to a peer of this version.
constexpr uint16_t kMatchProtocolVersion = 2;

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

// Sent by both sides as soon as they are connected in the room: the match version they speak.
class NetMsgMatchHello : public NetMsgKind<NetMsgMatchHello, kNetMsgMatchHello> {
public:
    uint16_t version = kMatchProtocolVersion;

    static void Fields(auto& wire, auto& message) { wire.U16(message.version); }
};

// The host starts a match (round 1), or a rematch (the next round): the seed both fields are made
// from, both difficulties, the time limit and how long from now the play begins.
class NetMsgMatchStart : public NetMsgKind<NetMsgMatchStart, kNetMsgMatchStart> {
public:
    uint16_t round = 0;
    uint32_t seed = 0;
    uint8_t hostDifficulty = 0;
    uint8_t clientDifficulty = 0;
    uint16_t timeLimitSeconds = 0; // 0: none
    uint16_t countdownMs = 0;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.U32(message.seed);
        wire.Byte(message.hostDifficulty);
        wire.Byte(message.clientDifficulty);
        wire.U16(message.timeLimitSeconds);
        wire.U16(message.countdownMs);
    }
};

// One visible block of a field as the opponent's view draws it.
struct FieldViewBlock {
    uint16_t value = 0;
    uint8_t column = 0;   // from the left
    uint8_t width = 1;    // in columns
    uint8_t height = 1;   // in rows
    bool product = false; // a product block (black face) rather than a factor
    float row = 0;        // the block's bottom edge in rows above the field's bottom edge
    friend bool operator==(const FieldViewBlock&, const FieldViewBlock&) = default;
};

// What one side shows the other of its field, several times a second.
class NetMsgFieldSnapshot : public NetMsgKind<NetMsgFieldSnapshot, kNetMsgFieldSnapshot> {
public:
    // Four bytes a block: value (u16); column (bits 0-2), width - 1 (bits 3-4), height - 1
    // (bits 5-6), product (bit 7); the bottom edge in eighths of a row from one row below the
    // field's bottom edge.
    static constexpr size_t kBlockBytes = 4;
    static constexpr size_t kMaxBlocks = 80;
    static constexpr int kRowEighths = 8;

    uint16_t round = 0;
    uint16_t sequence = 0; // counts up from 1 within a round; older ones are dropped
    uint32_t score = 0;
    uint8_t level = 0;
    uint8_t combo = 0;
    uint8_t pendingRows = 0; // attack rows announced to the sender and not landed yet
    std::vector<uint8_t> blocks;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.U16(message.sequence);
        wire.U32(message.score);
        wire.Byte(message.level);
        wire.Byte(message.combo);
        wire.Byte(message.pendingRows);
        wire.Bytes(message.blocks);
    }

    // Codes the blocks, at most kMaxBlocks of them (the lowest ones are kept).
    void SetBlocks(const std::vector<FieldViewBlock>& view);
    // The blocks as they may be drawn in a field of `columns` and `rows`: a block that would
    // stand outside it is cut to it or left out; a trailing part of a block is ignored.
    std::vector<FieldViewBlock> Blocks(int columns, int rows) const;
};

// One attack row from the sender to the receiver. The sequence counts up from 1 within a round;
// the receiver applies each sequence once and acknowledges, the sender repeats what is not
// acknowledged.
class NetMsgAttack : public NetMsgKind<NetMsgAttack, kNetMsgAttack> {
public:
    uint16_t round = 0;
    uint16_t sequence = 0;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.U16(message.sequence);
    }
};

// Every attack up to and including `sequence` of the round has arrived.
class NetMsgAttackAck : public NetMsgKind<NetMsgAttackAck, kNetMsgAttackAck> {
public:
    uint16_t round = 0;
    uint16_t sequence = 0;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.U16(message.sequence);
    }
};

// How the match ended as the sender saw it, and the sender's own final counts. Sides: 0 the host,
// 1 the player who joined; 0xFF no side (a draw, or the time limit).
class NetMsgMatchEnd : public NetMsgKind<NetMsgMatchEnd, kNetMsgMatchEnd> {
public:
    static constexpr uint8_t kNoSide = 0xFF;

    uint16_t round = 0;
    uint8_t reason = 0; // 1 topped out, 2 time, 3 left, 4 closed the game, 5 connection lost
    uint8_t winner = kNoSide;
    uint8_t who = kNoSide; // the side the reason is about
    uint32_t score = 0;
    uint16_t productsCleared = 0;
    uint16_t mistakes = 0;
    uint16_t attacksSent = 0;
    uint16_t attacksReceived = 0;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.Byte(message.reason);
        wire.Byte(message.winner);
        wire.Byte(message.who);
        wire.U32(message.score);
        wire.U16(message.productsCleared);
        wire.U16(message.mistakes);
        wire.U16(message.attacksSent);
        wire.U16(message.attacksReceived);
    }
};

// After the match `round`: the sender would play again (or, with `wants` false, left the results).
class NetMsgRematch : public NetMsgKind<NetMsgRematch, kNetMsgRematch> {
public:
    uint16_t round = 0;
    bool wants = true;

    static void Fields(auto& wire, auto& message) {
        wire.U16(message.round);
        wire.Flag(message.wants);
    }
};

// A line of chat.
class NetMsgChat : public NetMsgKind<NetMsgChat, kNetMsgChat> {
public:
    std::u16string text;

    static void Fields(auto& wire, auto& message) { wire.Text(message.text); }
};

// The host's choice of time limit for the match, shown in the other player's room.
class NetMsgTimeLimit : public NetMsgKind<NetMsgTimeLimit, kNetMsgTimeLimit> {
public:
    uint16_t seconds = 0; // 0: none

    static void Fields(auto& wire, auto& message) { wire.U16(message.seconds); }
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

// A chat line may hold this many UTF-16 units.
constexpr size_t kMaxChatUnits = 120;
// The chat line as it may be sent or shown: cleaned like a name and cut to kMaxChatUnits units;
// empty when nothing is left (an empty line is not sent).
std::u16string SanitizeChat(std::u16string_view text);
