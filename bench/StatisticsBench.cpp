// What the player waits for on the practice set-up and the statistics screen: the recount of the
// product table that follows every key typed and every box clicked, and the numbers of the
// gameplay page (worked out each time it is shown) for a history of 10,000 games.
#include "Learning/GameplayStatistics.h"
#include "Learning/PlayerStatistics.h"
#include "Rules/GameDefines.h"
#include "Support/SampleRecords.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

constexpr int kHistoryGames = 10000;

void UseBuiltTable() {
    static const bool loaded = [] {
        SetProgramDirectoryForTesting(FromUtf8(KELVADO_BENCH_BIN_DIR));
        ResetProductTable();
        return !ProductTable().empty();
    }();
    if (!loaded)
        std::abort();
}

// The set-up's choice: all primes from 0 to 10000 with at least two factors, the widest there is,
// and a narrow one (7 required, products up to 500, at least three factors).
void BM_PracticeRecount(benchmark::State& state) {
    UseBuiltTable();
    const PracticeParameters wide{0xFF, 0, 0, 10000, 2, 12};
    const PracticeParameters narrow{0xFF, 0b1000, 0, 500, 3, 12};
    const PracticeParameters& params = state.range(0) ? narrow : wide;
    std::vector<ProductEntry> unused;
    int32_t count = 0;
    for (auto _ : state) {
        SelectProducts(unused, params, true, &count);
        benchmark::DoNotOptimize(count);
    }
    state.counters["products"] = count;
    state.counters["table"] = static_cast<double>(ProductTable().size());
}
BENCHMARK(BM_PracticeRecount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::vector<GameSessionStatsMult> History(std::time_t now) {
    std::vector<GameSessionStatsMult> games(kHistoryGames);
    for (int i = 0; i < kHistoryGames; ++i) {
        GameSessionStatsMult& g = games[static_cast<size_t>(i)];
        g.playTime = 300;
        g.score = static_cast<uint32_t>(1000 + i % 700);
        g.clears = 30;
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            g.primeUsed[slot] = static_cast<uint32_t>(10 + (i + slot) % 7);
            g.primeMissed[slot] = static_cast<uint32_t>((i + slot) % 3);
        }
        // Newest first, a few hours apart: the last two weeks hold about a hundred games.
        g.startTime = StartTimeOf(now - static_cast<std::time_t>(i) * 3 * 3600);
    }
    return games;
}

void BM_GameplayPage(benchmark::State& state) {
    const std::time_t now = std::time(nullptr);
    const std::vector<GameSessionStatsMult> games = History(now);
    for (auto _ : state) {
        GameplayStatistics stats = GameplayStatistics::From(games, now);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["recent"] = GameplayStatistics::From(games, now).recent.games;
}
BENCHMARK(BM_GameplayPage)->Unit(benchmark::kMillisecond);

void BM_MultiplicationPage(benchmark::State& state) {
    const std::vector<GameSessionStatsMult> games = History(std::time(nullptr));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerStatistics::Multiplication(games));
}
BENCHMARK(BM_MultiplicationPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
