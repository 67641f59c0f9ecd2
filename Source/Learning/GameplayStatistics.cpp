#include "Learning/GameplayStatistics.h"

#include "Learning/LearningAnalysis.h"

#include <algorithm>

uint32_t PrimeTally::Largest() const {
    uint32_t largest = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        largest = std::max({largest, used[slot], missed[slot]});
    return largest;
}

int PrimeTally::WeakestSlot() const {
    int weakest = -1;
    double worstShare = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const uint32_t attempts = Attempts(slot);
        if (attempts < GameplayStatistics::kWeakestMinAttempts || missed[slot] == 0)
            continue;
        const double share = static_cast<double>(missed[slot]) / attempts;
        if (share > worstShare) {
            worstShare = share;
            weakest = slot;
        }
    }
    return weakest;
}

bool GameplayStatistics::Counts(GameType type) {
    const GameType variant = GameVariant(type);
    return variant != kVariantTutorial && variant != kVariantComboTutorial;
}

namespace {
// Days since 1970-01-01 of a calendar date (month 1 to 12), by the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The local calendar day of a stored start, or none for a date out of the calendar's ranges.
bool DayOf(const SessionTime& start, int64_t& day) {
    if (start.month < 0 || start.month > 11 || start.dayOfMonth < 1 || start.dayOfMonth > 31)
        return false;
    day = DaysFromCivil(int64_t{start.yearsSince1900} + 1900, start.month + 1, start.dayOfMonth);
    return true;
}

} // namespace

bool GameplayStatistics::IsRecent(const SessionTime& start, std::time_t now) {
    const std::time_t started = SessionStartTime(start);
    if (started == static_cast<std::time_t>(-1))
        return false;
    return started >= now || now - started <= kRecentSeconds;
}

GameplayStatistics::RecentTest::RecentTest(std::time_t now) : now_(now) {
    const std::time_t cutoff = now - kRecentSeconds;
    std::tm tm{};
    if (localtime_r(&cutoff, &tm))
        cutoffKnown_ = DayOf(SessionTime::From(tm), cutoffDay_);
}

bool GameplayStatistics::RecentTest::operator()(const SessionTime& start) const {
    // Converting a local time is slow; only starts within a day or so of the cutoff need it. A
    // local day and a real one differ by no more than a clock change.
    int64_t day = 0;
    const bool inRange = start.hour >= 0 && start.hour < 24 && start.minute >= 0 && start.minute < 60 &&
                         start.second >= 0 && start.second <= 60;
    if (cutoffKnown_ && inRange && DayOf(start, day)) {
        if (day >= cutoffDay_ + 2)
            return true;
        if (day <= cutoffDay_ - 2)
            return false;
    }
    return IsRecent(start, now_);
}

GameplayStatistics GameplayStatistics::From(const std::vector<GameSessionStatsMult>& newestFirst,
                                            std::time_t now) {
    GameplayStatistics stats;
    auto add = [](PrimeTally& tally, const GameSessionStatsMult& record) {
        ++tally.games;
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            tally.used[slot] += record.primeUsed[slot];
            tally.missed[slot] += record.primeMissed[slot];
        }
    };
    const RecentTest isRecent(now);
    for (const GameSessionStatsMult& record : newestFirst) {
        if (!Counts(record.gameType))
            continue;
        add(stats.allTime, record);
        if (isRecent(record.startTime))
            add(stats.recent, record);
        if (stats.scores.size() < kScoreGames)
            stats.scores.push_back(record.score);
    }
    std::reverse(stats.scores.begin(), stats.scores.end());
    return stats;
}
