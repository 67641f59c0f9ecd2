#pragma once
// Sample game records for the tests: records with every field set to a value of its own, and
// records of finished games described by what a test cares about.
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

// A start time as the game keeps it: the local broken-down time of `when`.
SessionTime StartTimeOf(std::time_t when);

// A multiplication record with every field set, each to a value of its own; the seed moves the
// play time and the score, so that records of different seeds differ.
GameSessionStatsMult SampleMult(uint32_t seed);
// An addition record likewise.
GameSessionStatsAdd SampleAdd(uint32_t seed);

// One finished product game: what it was, how long ago it started, for how long, and how each
// prime went.
struct PlayedGame {
    GameType type = kModeKelvado;
    double daysAgo = 1;
    float seconds = 700;
    int32_t difficulty = 3;
    std::vector<std::array<uint32_t, 3>> primes; // slot, used, missed
    uint32_t clears = 0;
    uint32_t mistakes = 0;
    uint32_t focusMark = 0;
};

// The record the game keeps of that game, `now` being the moment "ago" counts back from.
GameSessionStatsMult RecordOf(const PlayedGame& game, std::time_t now = std::time(nullptr));
