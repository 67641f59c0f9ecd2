#pragma once
// Learning assistance reads a player's plain multiplication games of the last two weeks, finds the
// prime the player gets wrong most often and builds a game around it; a player who makes few
// mistakes gets a game harder than usual instead, up to the two secret challenge levels. The
// analysis is made afresh each time from the history and keeps nothing.
#include "Learning/RecentGames.h"
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The products a learning-assistance game shows at a step of the ladder 0 to 7 (out-of-range steps
// are taken as the nearest one): the smallest primes, products from 0 up to a maximum, 1 factor up
// to a maximum, nothing required.
PracticeParameters LearningStepParameters(int32_t step);
// The products of a game that focuses on the prime in `slot` at a step of the ladder: every product
// has that prime as a factor, the others come from the step's primes (and the prime after the
// focus), with as many factors as the step allows. The step's largest product is raised to the
// prime times the step's largest prime when that is higher, so a large prime at a low step still
// has products to appear in (19 at step 0: 38 and 57).
PracticeParameters FocusParameters(int32_t step, int slot);

// The two challenge levels beyond the ladder, and the tag a challenge game keeps in its session
// record's focusMark: the low byte 2, the level in bits 8 to 11.
enum class ChallengeLevel : uint32_t { None = 0, Special = 1, Insane = 2 };
PracticeParameters ChallengeParameters(ChallengeLevel level);
constexpr uint32_t kChallengeTag = 2;
constexpr uint32_t ChallengeFocusMark(ChallengeLevel level) {
    return kChallengeTag | (static_cast<uint32_t>(level) << 8);
}
constexpr bool IsChallengeMark(uint32_t focusMark) {
    return (focusMark & 0xFF) == kChallengeTag;
}
constexpr uint32_t ChallengeLevelOf(uint32_t focusMark) {
    return (focusMark >> 8) & 0xF;
}

class LearningAnalysis {
public:
    static constexpr std::time_t kWindowSeconds = RecentGames::kWindowSeconds;
    static constexpr float kEnoughPlaySeconds = 600;
    static constexpr uint32_t kMinAttempts = 20;

    // Walks the history, newest game first; `now` is the current time.
    void Gather(const std::vector<GameSessionStatsMult>& newestFirst, std::time_t now);

    // Whether a record counts: a plain Kelvado-mode or Ceiling game started at most two weeks
    // before `now` (or after it).
    static bool Qualifies(const GameSessionStatsMult& record, const RecentGames& recent);
    // A challenge game good enough to go one level up: more than 20 clears, more than five minutes
    // and fewer than one mistake in ten selections.
    static bool MeetsChallengeBar(const GameSessionStatsMult& record);

    float playTime = 0;
    unsigned sessionCount = 0;
    std::array<uint32_t, kPrimeSlotCount> attempts{};
    std::array<uint32_t, kPrimeSlotCount> mistakes{};
    int32_t difficulty = 0; // average of the counted games, 0 to 7
    uint32_t averageKelvadoClears = 0;
    uint32_t averageLongestChain = 0;
    // The last record walked, the last learning, practice or tutorial record walked, and the most
    // recent challenge game.
    const GameSessionStatsMult* oldest = nullptr;
    const GameSessionStatsMult* tagged = nullptr;
    const GameSessionStatsMult* latestChallenge = nullptr;
    uint32_t highestChallengeLevel = 0;
};

// What the learning-assistance screen shows and, when there is a game to play, how it is made.
struct LearningDecision {
    enum class Kind { NotEnoughData, FocusedFactor, Challenge, NoAdvice };
    Kind kind = Kind::NotEnoughData;
    std::u16string text;
    // The rest matters only when there is a game to play.
    PracticeParameters params{};
    uint32_t focusMark = 0;
    int32_t focusPrime = 0; // the prime of a focused game
    std::u16string note;    // one line beside the field while the game runs
    bool HasGame() const { return kind == Kind::FocusedFactor || kind == Kind::Challenge; }
};

// "You have ... minutes ..." for too little recent play.
std::u16string NotEnoughPlayText(float playSeconds);
// The slot of the prime most often missed (share above 3 in 10, at least 20 attempts; the smaller
// prime on a tie), or -1. The one rule for "weakest prime", wherever a player is told of it.
int WeakestPrimeSlot(const std::array<uint32_t, kPrimeSlotCount>& attempts,
                     const std::array<uint32_t, kPrimeSlotCount>& mistakes);
int WeakestPrimeSlot(const LearningAnalysis& analysis);
LearningDecision DecideLearning(const LearningAnalysis& analysis);
