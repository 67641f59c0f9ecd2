#pragma once
// What the gameplay page of the statistics screen shows, worked out from the multiplication
// history without drawing anything: for each of the eight primes how often it was part of a
// correct product and how often of a wrong one, over the whole history and over the last two
// weeks, and the scores of the latest games. Tutorial games follow a script, not the player, and
// are left out of everything. The last two weeks are the games learning assistance reads (plain
// Kelvado-mode and Ceiling games, no practice or learning games), so the prime the page calls most
// often wrong there is the one learning assistance focuses on.
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

struct PrimeTally {
    uint32_t games = 0;
    std::array<uint32_t, kPrimeSlotCount> used{};   // factors of correct products
    std::array<uint32_t, kPrimeSlotCount> missed{}; // factors of wrong selections

    uint32_t Attempts(int slot) const { return used[slot] + missed[slot]; }
    // The largest used or missed count (the length of the longest bar).
    uint32_t Largest() const;
    // The prime most often wrong by learning assistance's rule (WeakestPrimeSlot): the highest
    // share of mistakes above 3 in 10 among the primes tried at least 20 times, the smaller prime
    // on a tie; -1 for none.
    int WeakestSlot() const;
    friend bool operator==(const PrimeTally&, const PrimeTally&) = default;
};

class GameplayStatistics {
public:
    static constexpr size_t kScoreGames = 20;

    // From a history, newest first, as the profile keeps it; `now` decides what is recent.
    static GameplayStatistics From(const std::vector<GameSessionStatsMult>& newestFirst, std::time_t now);
    // Whether a game of this type counts at all.
    static bool Counts(GameType type);

    PrimeTally allTime;
    PrimeTally recent;
    std::vector<uint32_t> scores; // of the latest games that count, oldest first
};
