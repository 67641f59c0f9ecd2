// What replays cost: the size of a replay file per minute of play, and how many recorded games a
// second `--verify-replay` plays through. The games are Kelvado-mode and Zivizaze Daraze games
// of three minutes at "Normal", played by simple random players at 60 frames a second (a frame's
// length repeats, as on an idle computer) or at lengths that vary (a busy one).
#include "Rules/AdditionPlay.h"
#include "Rules/GameDriver.h"
#include "Rules/ReplayPlayback.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kGames = 20;
constexpr int kDifficultyNormal = 3;
constexpr uint32_t kTimeLimit = 180;

ProductTableFolder& Table() {
    static ProductTableFolder table(CompositesUpTo(10000));
    return table;
}

// Plays to the end of the limit or "Game Over"; every twelfth frame a clear or a random click.
GameReplay PlayOneGame(GameType type, unsigned seed, bool steadyFrames) {
    GameDriver d;
    d.Start(type, kDifficultyNormal, seed, {}, kTimeLimit);
    const bool addition = type == kModeAddition;
    for (long frame = 0; d.mgr.IsRunning(); ++frame) {
        if (MsgBoxHandle box = d.OpenBox())
            d.services.Answer(box, MsgBoxResult::kOption2);
        if (frame % 12 == 0 && d.mgr.Logic() && !d.mgr.IsPaused()) {
            if (addition)
                ClearSomeSum(d);
            else if (std::rand() % 3 != 0) {
                // A right click first, as a player empties the selection before a clear.
                d.ctrl->OnMouseDown(kMouseRight, 400, 300);
                d.ClearSomeProduct();
            } else if (GameFieldBlockProduct* block = d.RandomVisibleBlock())
                d.Click(block);
        }
        d.Step(1, steadyFrames ? GameDriver::kFrame
                               : GameDriver::kFrame * (0.8f + 0.4f * (std::rand() % 100) / 100.0f));
    }
    return d.profile->replays.empty() ? GameReplay{} : d.profile->replays.back();
}

std::vector<GameReplay>& Games(GameType type, bool steady) {
    static std::vector<GameReplay> games[2][2];
    std::vector<GameReplay>& kept = games[type == kModeAddition][steady];
    if (kept.empty()) {
        Table();
        for (int i = 0; i < kGames; ++i)
            kept.push_back(PlayOneGame(type, 5000u + static_cast<unsigned>(i), steady));
    }
    return kept;
}

void FileSizePerMinute(benchmark::State& state, GameType type, bool steady) {
    const std::vector<GameReplay>& games = Games(type, steady);
    double bytes = 0;
    double minutes = 0;
    for (auto _ : state) {
        bytes = 0;
        minutes = 0;
        for (const GameReplay& game : games) {
            bytes += static_cast<double>(EncodeReplay(game).size());
            minutes += game.PlayedSeconds() / 60.0;
        }
    }
    state.counters["bytes_per_minute"] = minutes > 0 ? bytes / minutes : 0;
    state.counters["minutes_played"] = minutes;
}

void VerifySpeed(benchmark::State& state, GameType type) {
    const std::vector<GameReplay>& games = Games(type, false);
    size_t next = 0;
    for (auto _ : state) {
        const GameReplay& game = games[next++ % games.size()];
        const std::optional<ReplayOutcome> outcome = RunReplayHeadless(game);
        if (!outcome || !(outcome->score == game.outcome.score))
            state.SkipWithError("a replay did not reach its game's score");
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

BENCHMARK_CAPTURE(FileSizePerMinute, kelvado_steady_frames, kModeKelvado, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileSizePerMinute, kelvado_varied_frames, kModeKelvado, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileSizePerMinute, addition_varied_frames, kModeAddition, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifySpeed, kelvado, kModeKelvado)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifySpeed, addition, kModeAddition)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
