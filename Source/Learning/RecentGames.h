#pragma once
// Whether a game's stored start (a broken-down local time) lies within the last two weeks: the
// window of learning assistance and of the statistics' recent panel. A start in the future counts.
#include "Rules/GameSessionStatsMult.h"

#include <cstdint>
#include <ctime>

// Seconds since the epoch of a stored local start time; -1 when the C library cannot convert it.
std::time_t SessionStartTime(const SessionTime& start);

class RecentGames {
public:
    static constexpr std::time_t kWindowSeconds = 1209600; // 14 days

    // The exact answer, by converting the start time.
    static bool Contains(const SessionTime& start, std::time_t now);

    // The same answer, quicker over a whole history: converting a local time is slow, so only starts
    // within a day or so of the cutoff are converted.
    explicit RecentGames(std::time_t now);
    bool operator()(const SessionTime& start) const;

private:
    std::time_t now_;
    int64_t cutoffDay_ = 0;
    bool cutoffKnown_ = false;
};
