#include "Learning/GameplayStatistics.h"

#include "Learning/LearningAnalysis.h"
#include "Learning/RecentGames.h"

#include <algorithm>

uint32_t PrimeTally::Largest() const {
    uint32_t largest = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        largest = std::max({largest, used[slot], missed[slot]});
    return largest;
}

int PrimeTally::WeakestSlot() const {
    std::array<uint32_t, kPrimeSlotCount> attempts{};
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        attempts[static_cast<size_t>(slot)] = Attempts(slot);
    return WeakestPrimeSlot(attempts, missed);
}

bool GameplayStatistics::Counts(GameType type) {
    const GameType variant = GameVariant(type);
    return variant != kVariantTutorial && variant != kVariantComboTutorial;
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
    const RecentGames isRecent(now);
    for (const GameSessionStatsMult& record : newestFirst) {
        if (!Counts(record.gameType))
            continue;
        add(stats.allTime, record);
        if (LearningAnalysis::Qualifies(record, isRecent))
            add(stats.recent, record);
        if (stats.scores.size() < kScoreGames)
            stats.scores.push_back(record.score);
    }
    std::reverse(stats.scores.begin(), stats.scores.end());
    return stats;
}
