// Writes a player whose history the statistics screen can show, through the game's own profile
// writer, for the end-to-end scripts:
//   e2e_stats_history <profiles folder> <name> [games]
// Fourteen Kelvado-mode games, one a day over the last two weeks, in which 7 is often part of a
// mistake, and four older Ceiling games; with a number of games, only that many of the latest. The counts
// follow a fixed pattern, so the screen looks the same on every run.
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameSessionStatsMult.h"
#include "Support/SampleRecords.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
constexpr std::time_t kDay = 86400;

GameSessionStatsMult Game(std::time_t start, int n, GameType type) {
    GameSessionStatsMult game;
    game.gameType = type;
    game.difficulty = 3;
    game.playTime = 240.0f + 20.0f * static_cast<float>(n % 5);
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        // Small primes come up most; 7 is missed about a third of the time it is tried.
        game.primeUsed[slot] = static_cast<uint32_t>((kPrimeSlotCount - slot) * 3 + (n * 7 + slot) % 5);
        game.primeMissed[slot] = static_cast<uint32_t>((n + slot) % 3 == 0 ? 1 : 0);
    }
    game.primeMissed[3] = static_cast<uint32_t>(6 + n % 4);
    game.clears = 20 + static_cast<uint32_t>(n % 6);
    game.mistakes = 8 + static_cast<uint32_t>(n % 3);
    game.score = 900 + static_cast<uint32_t>((n * 37) % 11) * 60 + static_cast<uint32_t>(n) * 25;
    game.startTime = StartTimeOf(start);
    return game;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <profiles folder> <name> [games]\n", argv[0]);
        return 1;
    }
    SetProfilesFolderForTesting(argv[1]);
    std::unique_ptr<PlayerProfile> profile = LoadProfile(FromUtf8(argv[2]));
    if (!profile)
        return 2;
    const int games = argc == 4 ? std::atoi(argv[3]) : 18;
    const std::time_t now = std::time(nullptr);
    // Oldest first: each game goes in front of the ones before it.
    for (int n = 0; n < 18; ++n) {
        if (n < 18 - games)
            continue;
        if (n < 4)
            profile->InsertMultiplicationRecord(Game(now - (40 - 3 * n) * kDay, n, kModeCeiling));
        else
            profile->InsertMultiplicationRecord(Game(now - (17 - n) * kDay - 3600, n, kModeKelvado));
    }
    return SaveProfile(*profile) ? 0 : 3;
}
