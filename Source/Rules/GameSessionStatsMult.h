#pragma once
// The statistics record of one game: the multiplication record filled by the product logic and
// the addition record filled by the addition logic. Both are stored in the player's histories.
#include "Rules/GameDefines.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

class BinaryStream;
class GameFieldBlock;

// Broken-down local time as the C library gives it, stored as nine signed 32-bit values.
struct SessionTime {
    int32_t second = 0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t dayOfMonth = 0;
    int32_t month = 0;
    int32_t yearsSince1900 = 0;
    int32_t dayOfWeek = 0;
    int32_t dayOfYear = 0;
    int32_t daylightSaving = 0;

    static SessionTime Now();
    static SessionTime From(const std::tm& tm);
    void Serialize(BinaryStream& stream);
    friend bool operator==(const SessionTime&, const SessionTime&) = default;
};

// Values no game can have come only from a damaged file; reading brings them into range, so
// every sum and check made over a history sees possible games. A play time that is not a number
// or below 0 reads as 0, one above a week as a week; a per-prime count reads as at most a million.
inline constexpr float kMostPlayTime = 7 * 24.0f * 60 * 60;
inline constexpr uint32_t kMostPrimeCount = 1000000;
float StoredPlayTime(float seconds);

// A two-player game keeps its mark in the record's focusMark: the low byte 3, how it ended for
// this player in bits 8 and 9. The record is otherwise a Kelvado-mode game's like any other, so it
// counts in the statistics and learning assistance, and a reader that knows nothing of the mark
// keeps it as it reads it.
constexpr uint32_t kVersusTag = 3;
enum class VersusResult : uint32_t { kUnknown = 0, kWon = 1, kLost = 2, kDrawn = 3 };
constexpr uint32_t VersusFocusMark(VersusResult result) {
    return kVersusTag | (static_cast<uint32_t>(result) << 8);
}
constexpr bool IsVersusMark(uint32_t focusMark) {
    return (focusMark & 0xFF) == kVersusTag;
}
constexpr VersusResult VersusResultOf(uint32_t focusMark) {
    return IsVersusMark(focusMark) ? static_cast<VersusResult>((focusMark >> 8) & 0x3)
                                   : VersusResult::kUnknown;
}

class GameSessionStatsMult {
public:
    static constexpr uint32_t kStoredPrimeSlots = kPrimeSlotCount;

    GameSessionStatsMult() { Reset(); }
    virtual ~GameSessionStatsMult() = default;
    GameSessionStatsMult(const GameSessionStatsMult&) = default;
    GameSessionStatsMult& operator=(const GameSessionStatsMult&) = default;

    virtual void Reset();

    // A correct clear / a wrong selection, given the selection as it stood (product included).
    void RecordClear(const std::vector<GameFieldBlock*>& selection);
    void RecordMistake(const std::vector<GameFieldBlock*>& selection);

    // Writes or reads the record in its stored order, with `primeSlots` (used, missed) pairs.
    // Pairs beyond the eighth are skipped with a warning.
    void Serialize(BinaryStream& stream, uint32_t primeSlots = kStoredPrimeSlots);

    float playTime;
    uint32_t score;
    uint32_t clears;
    uint32_t mistakes;
    uint32_t blocksCleared;
    std::array<uint32_t, kPrimeSlotCount> primeUsed;
    std::array<uint32_t, kPrimeSlotCount> primeMissed;
    int32_t difficulty;
    GameType gameType;
    uint32_t kelvadoClears;
    uint32_t longestChain;
    uint32_t timeLimit;
    int32_t levelReached;
    uint32_t focusMark;
    SessionTime startTime;

    friend bool operator==(const GameSessionStatsMult&, const GameSessionStatsMult&) = default;
};

struct GameSessionStatsAdd {
    float playTime = 0;
    uint32_t sumTotal = 0;
    uint32_t sumsCleared = 0;
    uint32_t mistakes = 0;
    uint32_t addendsUsed = 0;
    uint32_t timeLimit = 0;
    uint32_t difficulty = 1;
    SessionTime startTime;

    void Serialize(BinaryStream& stream);
    friend bool operator==(const GameSessionStatsAdd&, const GameSessionStatsAdd&) = default;
};
