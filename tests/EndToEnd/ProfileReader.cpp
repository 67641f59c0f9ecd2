// Prints what a profile file holds, read through the game's own profile reader, for the
// end-to-end scripts:
//   e2e_profile_reader <profiles folder> <name>
// One line "games M A" (multiplication and addition games), then one line per multiplication
// game, newest first: "mult <type> <difficulty> <play time> <score> <clears> <mistakes>".
// Exit status 2 when there is no such profile.
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <profiles folder> <name>\n", argv[0]);
        return 1;
    }
    SetProfilesFolderForTesting(argv[1]);
    const std::u16string name = FromUtf8(argv[2]);
    // Loading a missing profile would create it: look first.
    if (!IsValidProfileName(name) || !std::filesystem::exists(ProfilePath(name)))
        return 2;
    std::unique_ptr<PlayerProfile> profile = LoadProfile(name);
    if (!profile)
        return 2;
    ProfileSubsetMultiplication* mult = profile->Multiplication();
    std::printf("games %zu %zu\n", mult->Count(), profile->Addition()->Count());
    for (const GameSessionStatsMult* game = mult->First(); game; game = mult->Next())
        std::printf("mult %u %d %.2f %u %u %u\n", static_cast<unsigned>(game->gameType), game->difficulty,
                    static_cast<double>(game->playTime), game->score, game->clears, game->mistakes);
    return 0;
}
