// What `kelvado --report` costs for a player with a long history: 10,000 games read from the
// profile file and written out whole (every game, not only the last two weeks), as CSV and as
// HTML, and the report's rows alone from histories already in memory.
#include "Learning/ProgressReport.h"
#include "Learning/ReportFiles.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kHistoryGames = 10000;

GameSessionStatsMult Game(int i, std::time_t now) {
    GameSessionStatsMult g;
    g.playTime = 300;
    g.score = static_cast<uint32_t>(1000 + i % 700);
    g.clears = 30;
    g.mistakes = static_cast<uint32_t>(i % 5);
    g.gameType = i % 4 == 0 ? kModeCeiling : kModeKelvado;
    g.difficulty = i % 8;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        g.primeUsed[slot] = static_cast<uint32_t>(10 + (i + slot) % 7);
        g.primeMissed[slot] = static_cast<uint32_t>((i + slot) % 3);
    }
    const std::time_t start = now - static_cast<std::time_t>(kHistoryGames - i) * 3 * 3600;
    std::tm tm{};
    localtime_r(&start, &tm);
    g.startTime = SessionTime::From(tm);
    return g;
}

// A profile folder of the benchmark's own with one player of 10,000 games, oldest inserted first.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-report-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        SetProfilesFolderForTesting(path);
        PlayerProfile profile(u"Ann");
        const std::time_t now = std::time(nullptr);
        for (int i = 0; i < kHistoryGames; ++i) {
            profile.InsertMultiplicationRecord(Game(i, now));
            if (i % 10 == 0) {
                GameSessionStatsAdd add;
                add.playTime = 120;
                add.sumTotal = static_cast<uint32_t>(i);
                add.startTime = Game(i, now).startTime;
                profile.AddAdditionRecord(add);
            }
        }
        if (!SaveProfile(profile))
            std::abort();
    }
    ~Folder() {
        SetProfilesFolderForTesting({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_ReportCommand(benchmark::State& state) {
    static Folder folder;
    ReportRequest request;
    request.names = {u"Ann"};
    request.period.kind = ReportPeriod::Kind::kAll;
    request.format = state.range(0) ? ReportRequest::Format::kHtml : ReportRequest::Format::kCsv;
    request.out = folder.path / (state.range(0) ? "report.html" : "report.csv");
    std::string out;
    std::string error;
    for (auto _ : state) {
        if (RunReport(request, out, error) != 0)
            state.SkipWithError(error.c_str());
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(request.out, ec));
}
BENCHMARK(BM_ReportCommand)->Arg(0)->Arg(1)->ArgName("html")->Unit(benchmark::kMillisecond);

void BM_ReportRows(benchmark::State& state) {
    const std::time_t now = std::time(nullptr);
    std::vector<GameSessionStatsMult> mult;
    for (int i = kHistoryGames - 1; i >= 0; --i)
        mult.push_back(Game(i, now));
    ReportPeriod all;
    all.kind = ReportPeriod::Kind::kAll;
    for (auto _ : state) {
        PlayerReport report = BuildPlayerReport(u"Ann", mult, {}, all);
        benchmark::DoNotOptimize(report.weakestSlot);
    }
}
BENCHMARK(BM_ReportRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
