// How fast the rules run without screen or speakers: whole games of Kelvado mode and of Zivizaze
// Daraze at "Normal" played by simple random players, and one frame of a field filled to the top.
#include "Rules/AdditionPlay.h"
#include "Rules/GameDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kGames = 1000;
constexpr int kDifficultyNormal = 3;
constexpr unsigned kFirstSeed = 20260101;
constexpr uint32_t kAdditionTimeLimit = 300; // the mode's five minutes

ProductTableFolder& Table() {
    static ProductTableFolder table(CompositesUpTo(10000));
    return table;
}

float HighestColumn(const GameFieldMult& field) {
    return *std::max_element(field.columnHeight.begin(), field.columnHeight.end());
}

// At "Game Over" the player quits; the frames until the game has ended are counted. False while
// no box is open.
bool QuitAtGameOver(GameDriver& d, long& frames) {
    MsgBoxHandle box = d.OpenBox();
    if (!box)
        return false;
    d.services.Answer(box, MsgBoxResult::kOption2);
    while (d.mgr.IsRunning()) {
        d.Step();
        ++frames;
    }
    return true;
}

// Plays one game to its end: every few frames the player clears a product it can see, or clicks
// a random block (often a mistake), and holds Ctrl while the stack is low. Returns the frames.
long PlayOneGame(GameDriver& d, unsigned seed) {
    if (!d.Start(kModeKelvado, kDifficultyNormal, seed))
        return 0;
    long frames = 0;
    bool fast = false;
    while (d.mgr.IsRunning()) {
        if (QuitAtGameOver(d, frames))
            break;
        const bool low = HighestColumn(d.Field()) < 220.0f;
        if (low != fast) {
            fast = low;
            if (fast)
                d.PressKey(kKeyControl);
            else
                d.ReleaseKey(kKeyControl);
        }
        if (frames % 12 == 0) {
            if (std::rand() % 4 == 0) {
                if (d.ClearSomeProduct())
                    frames += 4;
            } else if (GameFieldBlockProduct* block = d.RandomVisibleBlock()) {
                d.Click(block);
                ++frames;
                continue;
            }
        }
        d.Step();
        ++frames;
    }
    d.ReleaseKey(kKeyControl);
    return frames;
}

void BM_KelvadoGames(benchmark::State& state) {
    Table();
    long frames = 0;
    long score = 0;
    int games = 0;
    for (auto _ : state) {
        for (int g = 0; g < kGames; ++g) {
            GameDriver d;
            d.services.recordSounds = false;
            frames += PlayOneGame(d, kFirstSeed + static_cast<unsigned>(g));
            if (!d.profile->multiplication.empty())
                score += d.profile->multiplication.front().score;
            ++games;
        }
    }
    state.counters["games_per_second"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / games;
    state.counters["score_per_game"] = static_cast<double>(score) / games;
}
BENCHMARK(BM_KelvadoGames)->Iterations(1)->Unit(benchmark::kSecond);

// Plays one five-minute game of Zivizaze Daraze to its end: every few frames the player picks
// addends at random among those making the sum and clicks the sum. Returns the frames.
long PlayOneAdditionGame(GameDriver& d, unsigned seed) {
    if (!d.Start(kModeAddition, kDifficultyNormal, seed, {}, kAdditionTimeLimit))
        return 0;
    long frames = 0;
    while (d.mgr.IsRunning()) {
        if (QuitAtGameOver(d, frames))
            break;
        int addends = 0;
        if (frames % 12 == 0 && ClearSomeSum(d, &addends)) {
            frames += addends + 1;
            continue;
        }
        d.Step();
        ++frames;
    }
    return frames;
}

void BM_AdditionGames(benchmark::State& state) {
    long frames = 0;
    long sums = 0;
    int games = 0;
    for (auto _ : state) {
        for (int g = 0; g < kGames; ++g) {
            GameDriver d;
            d.services.recordSounds = false;
            frames += PlayOneAdditionGame(d, kFirstSeed + static_cast<unsigned>(g));
            if (!d.profile->addition.empty())
                sums += d.profile->addition.front().sumsCleared;
            ++games;
        }
    }
    state.counters["games_per_second"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / games;
    state.counters["sums_per_game"] = static_cast<double>(sums) / games;
}
BENCHMARK(BM_AdditionGames)->Iterations(1)->Unit(benchmark::kSecond);

void BM_UpdateFullField(benchmark::State& state) {
    Table();
    GameDriver d;
    d.services.recordSounds = false;
    d.Start(kModeKelvado, kDifficultyNormal, kFirstSeed);
    std::vector<std::vector<CellSpec>> columns(5);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 12; ++r)
            columns[c].push_back(r % 3 == 2 ? X(6 + c) : P(r % 2 ? 3 : 2));
    d.ScriptField(columns);
    d.Step(); // column heights
    for (auto _ : state) {
        d.mgr.Update(GameDriver::kFrame);
        benchmark::DoNotOptimize(d.Field().rect);
    }
    state.counters["blocks"] = static_cast<double>(d.Field().Blocks().size());
}
BENCHMARK(BM_UpdateFullField);

} // namespace

BENCHMARK_MAIN();
