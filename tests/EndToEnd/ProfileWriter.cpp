// Writes a profile whose history is two weeks of Normal Kelvado-mode games, one a day, in which
// the player misses 7 in half the attempts and the other primes rarely, through the game's own
// profile writer:
//   e2e_profile_writer <profiles folder> <name>
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Support/SampleRecords.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <profiles folder> <name>\n", argv[0]);
        return 1;
    }
    SetProfilesFolderForTesting(argv[1]);
    const std::u16string name = FromUtf8(argv[2]);
    if (!IsValidProfileName(name))
        return 1;
    PlayerProfile profile(name);
    const std::time_t now = std::time(nullptr);
    // Oldest first: each game goes to the front of the history.
    for (int day = 13; day >= 0; --day) {
        GameSessionStatsMult game;
        game.gameType = kModeKelvado;
        game.difficulty = 3;
        game.playTime = 420;
        game.score = 900;
        game.clears = 40;
        game.mistakes = 12;
        game.primeUsed = {70, 45, 30, 9, 0, 0, 0, 0};
        game.primeMissed = {3, 2, 2, 9, 0, 0, 0, 0};
        game.startTime = StartTimeOf(now - day * 86400 - 7200);
        if (!profile.Multiplication()->InsertSession(game))
            return 1;
    }
    return SaveProfile(profile) ? 0 : 1;
}
