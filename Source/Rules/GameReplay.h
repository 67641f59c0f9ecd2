#pragma once
// What it takes to play a finished game again exactly: how it was started (type, difficulty,
// time limit, the seed of its draws, the practice choice, its focus and start time), every frame
// the game manager ran with its length, and every input that reached the field between frames.
// The same start, frames and inputs deal the same blocks and judge the same clicks, so a replay
// ends with the score, clears and mistakes of the game it was made from.
//
// A replay of a versus match is one player's own field: its start, frames and inputs as above,
// and the match's doings that touched it (rows announced, rows landed, attacks sent), each in its
// place between the frames, and how the match ended.
//
// A replay file is little-endian binary:
//   "KVREPLAY"        8 bytes
//   version           u16: 1 for a single player's game, 2 (kReplayVersion) for a side of a versus
//                     match (a reader of version 1 alone refuses those as newer)
//   type              u16 game type word
//   difficulty        i32
//   time limit        u32 seconds, 0 for none
//   seed              u32
//   practice          6 x i32: allowed primes, required primes, smallest and largest product,
//                     fewest and most factors
//   focus mark        u32
//   note              u16 length, then that many UTF-16 units
//   start time        9 x i32 (SessionTime, as the history keeps it)
//   sum block         i16 x, i16 y: where the screen put Zivizaze Daraze's sum block (0, 0 else)
//   match             version 2 only: the other side's difficulty i32, the match's time limit
//                     u32 seconds (0 for none), this field's side u8 (0 left/host, 1 right/joined),
//                     the field's top left corner on the match's screen i16 x, i16 y (the presses
//                     are the screen's points), the other player's name (u16 length, UTF-16 units), then the
//                     end: u8 whether it was decided, u8 why (VersusEnd: 0 none, 1 topped out, 2 time, 3
//                     left, 4 window closed, 5 connection lost), i8 the winning side (-1 a draw), i8 the side
//                     the reason is about (-1 none)
//   outcome           u32 score, u32 cleared, u32 mistakes, f32 play time
//   step count        u32
//   steps             each a tag byte, whose low three bits name the kind:
//     0 frame         bit 3 paused, bit 4 Ctrl held, bit 5 the same length as the frame before
//                     (else an f32 of seconds follows)
//     1 press         a mouse button (bits 3-4) at the i16 x, i16 y of the screen
//     2 cursor press  Space or Enter at the cursor, which stood over the i16 x, i16 y of the screen
//     3 cursor move   i8 columns, i8 rows
//     4 fast rise     bit 3: Ctrl pressed (set) or released
//     5 box answer    u8: the answer given to the box the game had opened ("Game Over",
//                     "Level Completed!"), a MsgBoxResult from 0 to 6
//     6 match event   version 2 only; bits 3-4: 0 a row was announced to this field, 1 a row
//                     landed under it (pushed up from the field's own draws), 2 this field sent
//                     an attack
//   checksum          u32 CRC-32 of every byte before it
#include "Core/Geometry.h"
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The newest version written; single players' games are still written as version 1.
inline constexpr uint16_t kReplayVersion = 2;
inline constexpr uint16_t kSinglePlayerReplayVersion = 1;
// Longer than any frame the main loop runs; a longer one comes from a damaged file.
inline constexpr float kLongestReplayFrame = 60.0f;
// A note longer than any focus note the game writes comes from a damaged file.
inline constexpr size_t kLongestReplayNote = 1000;
// Longer than any player's name; a longer one comes from a damaged file.
inline constexpr size_t kLongestReplayName = 255;

struct ReplayStep {
    enum class Kind : uint8_t {
        kFrame = 0,
        kPress = 1,
        kCursorPress = 2,
        kCursorMove = 3,
        kFastRise = 4,
        kBoxAnswer = 5,
        kMatch = 6
    };
    // What a match event was (its flags).
    enum MatchEvent : uint8_t { kRowAnnounced = 0, kRowLanded = 1, kAttackSent = 2 };
    static constexpr uint8_t kPaused = 1;
    static constexpr uint8_t kControlDown = 2;

    Kind kind = Kind::kFrame;
    float seconds = 0; // frame: its length
    // frame: kPaused | kControlDown; press: the button; fast rise: 1 on, 0 off; box answer: the
    // answer; match: the MatchEvent
    uint8_t flags = 0;
    int16_t x = 0; // press, cursor press: the screen point; cursor move: columns
    int16_t y = 0; // press, cursor press: the screen point; cursor move: rows

    static ReplayStep Frame(float seconds, bool paused, bool controlDown) {
        return {Kind::kFrame, seconds,
                static_cast<uint8_t>((paused ? kPaused : 0) | (controlDown ? kControlDown : 0)), 0, 0};
    }
    static ReplayStep Match(MatchEvent event) { return {Kind::kMatch, 0.0f, event, 0, 0}; }
    friend bool operator==(const ReplayStep&, const ReplayStep&) = default;
};

// What a game came to: the figures a replay must reach again.
struct ReplayOutcome {
    uint32_t score = 0;   // the sum total in Zivizaze Daraze
    uint32_t cleared = 0; // products or sums
    uint32_t mistakes = 0;
    float playTime = 0;
    friend bool operator==(const ReplayOutcome&, const ReplayOutcome&) = default;
};

// The match a versus field was played in. The side numbers are the match's: 0 the left player
// (the host of a networked match), 1 the right one.
struct VersusReplay {
    static constexpr int8_t kDraw = -1;
    static constexpr int8_t kNobody = -1;
    static constexpr uint8_t kLastEnd = 5; // the highest reason a match ends for
    int32_t opponentDifficulty = 0;
    uint32_t timeLimit = 0;
    uint8_t side = 0;
    // Where the match's screen put the field: the points of the presses are the screen's.
    Point fieldAt;
    std::u16string opponent;
    bool decided = false;
    uint8_t end = 0; // why, as the match layer numbers its ends
    int8_t winner = kDraw;
    int8_t who = kNobody;
    friend bool operator==(const VersusReplay&, const VersusReplay&) = default;
};

struct GameReplay {
    GameType type = kModeNone;
    int32_t difficulty = 0;
    uint32_t timeLimit = 0;
    uint32_t seed = 0;
    PracticeParameters practice;
    uint32_t focusMark = 0;
    std::u16string note;
    SessionTime startTime;
    Point sumBlock;
    ReplayOutcome outcome;
    std::vector<ReplayStep> steps;
    // Set for a side of a versus match.
    std::optional<VersusReplay> versus;

    // Seconds of play the frames add up to, paused ones left out.
    double PlayedSeconds() const;
    friend bool operator==(const GameReplay&, const GameReplay&) = default;
};

// The outcome of a finished game's record.
ReplayOutcome OutcomeOf(const GameSessionStatsMult& stats);
ReplayOutcome OutcomeOf(const GameSessionStatsAdd& stats);

std::vector<uint8_t> EncodeReplay(const GameReplay& replay);
// The replay in `bytes`, or none with `error` saying what is wrong (bad magic, a newer version,
// a value out of range, short data, a checksum that does not match).
std::optional<GameReplay> DecodeReplay(const uint8_t* data, size_t size, std::string& error);

// CRC-32 (the polynomial of zlib and PNG).
uint32_t Crc32(const uint8_t* data, size_t size);
