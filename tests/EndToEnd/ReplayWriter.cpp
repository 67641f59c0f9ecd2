// Plays a Kelvado-mode game headless on the built product table, with clears and mistakes, and
// writes its recording twice: as recorded, and with a score one higher than the game's, which no
// replay of it can reach. Prints the figures the game ended with.
//
//   e2e_replay_writer <program dir> <folder>
//
// Output: "score <S>, products cleared <C>, mistakes <M>", and the files
// <folder>/true/<time>.kvreplay and <folder>/altered/<time>.kvreplay.
#include "GameDriver.h"

#include "Profiles/ReplayFiles.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_replay_writer <program dir> <folder>\n");
        return 2;
    }
    SetProgramDirectoryForTesting(FromUtf8(std::string(argv[1]) + "/"));
    GameDriver d;
    if (!d.Start(kModeKelvado, 2, 2026, {}, 0))
        return 1;
    for (int frame = 0; frame < 1500 && d.mgr.IsRunning(); ++frame) {
        if (MsgBoxHandle box = d.OpenBox())
            d.services.Answer(box, MsgBoxResult::kOption2);
        else if (frame % 40 == 0) {
            // A right click first, as a player empties the selection before a clear.
            d.ctrl->OnMouseDown(kMouseRight, 400, 300);
            d.ClearSomeProduct();
        } else if (frame % 97 == 0)
            if (GameFieldBlockProduct* block = d.RandomVisibleBlock())
                d.Click(block);
        d.Step();
    }
    d.mgr.RequestEnd();
    d.Step();
    if (d.profile->replays.empty())
        return 1;
    const GameReplay& game = d.profile->replays.back();
    GameReplay altered = game;
    altered.outcome.score += 1;
    std::string error;
    const std::filesystem::path folder = argv[2];
    if (!KeepReplayFile(folder / "true", game, error) ||
        !KeepReplayFile(folder / "altered", altered, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("score %u, products cleared %u, mistakes %u\n", game.outcome.score, game.outcome.cleared,
                game.outcome.mistakes);
    return 0;
}
