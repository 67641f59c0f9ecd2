#pragma once
// What it takes to play a finished game again exactly: how it was started (type, difficulty,
// time limit, the seed of its draws, the practice choice, its focus and start time), every frame
// the game manager ran with its length, and every input that reached the field between frames.
// The same start, frames and inputs deal the same blocks and judge the same clicks, so a replay
// ends with the score, clears and mistakes of the game it was made from.
//
// A replay file is little-endian binary:
//   "KVREPLAY"        8 bytes
//   version           u16 (kReplayVersion)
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
//   checksum          u32 CRC-32 of every byte before it
#include "Core/Geometry.h"
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr uint16_t kReplayVersion = 1;
// Longer than any frame the main loop runs; a longer one comes from a damaged file.
inline constexpr float kLongestReplayFrame = 60.0f;
// A note longer than any focus note the game writes comes from a damaged file.
inline constexpr size_t kLongestReplayNote = 1000;

struct ReplayStep {
    enum class Kind : uint8_t {
        kFrame = 0,
        kPress = 1,
        kCursorPress = 2,
        kCursorMove = 3,
        kFastRise = 4,
        kBoxAnswer = 5
    };
    static constexpr uint8_t kPaused = 1;
    static constexpr uint8_t kControlDown = 2;

    Kind kind = Kind::kFrame;
    float seconds = 0; // frame: its length
    // frame: kPaused | kControlDown; press: the button; fast rise: 1 on, 0 off; box answer: the answer
    uint8_t flags = 0;
    int16_t x = 0; // press, cursor press: the screen point; cursor move: columns
    int16_t y = 0; // press, cursor press: the screen point; cursor move: rows

    static ReplayStep Frame(float seconds, bool paused, bool controlDown) {
        return {Kind::kFrame, seconds,
                static_cast<uint8_t>((paused ? kPaused : 0) | (controlDown ? kControlDown : 0)), 0, 0};
    }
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
