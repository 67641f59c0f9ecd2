// How long a player of several years waits for their profile: loading (and parsing both
// histories of) a profile holding 10,000 multiplication and 2,000 addition games, saving it
// (written beside the old file, flushed to the disk and renamed over it), and listing a
// folder of 500 profiles.
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kMultiplicationGames = 10000;
constexpr uint32_t kAdditionGames = 2000;
constexpr int kListedProfiles = 500;

// A folder of the benchmark's own. KELVADO_BENCH_DIR chooses where (the disk's flush time is
// part of every save); the system's temporary folder otherwise.
class Folder {
public:
    explicit Folder(const char* tag) {
        const char* base = std::getenv("KELVADO_BENCH_DIR");
        std::string pattern =
            (std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
             (std::string("kv-bench-") + tag + "-XXXXXX"))
                .string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        SetProfilesFolderForTesting(path_);
    }
    ~Folder() {
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

void FillHistories(PlayerProfile& profile) {
    for (uint32_t i = 0; i < kMultiplicationGames; ++i) {
        GameSessionStatsMult game;
        game.playTime = 60.0f + static_cast<float>(i % 240);
        game.score = i * 37;
        game.clears = i % 50;
        game.primeUsed.fill(i % 7);
        game.startTime.dayOfYear = static_cast<int32_t>(i % 365);
        profile.InsertMultiplicationRecord(game);
    }
    for (uint32_t i = 0; i < kAdditionGames; ++i) {
        GameSessionStatsAdd game;
        game.playTime = 300.0f;
        game.sumTotal = i * 11;
        profile.AddAdditionRecord(game);
    }
}

void BM_LoadHeavyProfile(benchmark::State& state) {
    Folder folder("load");
    PlayerProfile heavy(u"Veteran");
    FillHistories(heavy);
    SaveProfile(heavy);
    for (auto _ : state) {
        std::unique_ptr<PlayerProfile> profile = LoadProfile(u"Veteran");
        size_t games = profile->Multiplication()->Count() + profile->Addition()->Count();
        benchmark::DoNotOptimize(games);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ProfilePath(u"Veteran")));
}
BENCHMARK(BM_LoadHeavyProfile)->Unit(benchmark::kMillisecond);

void BM_SaveHeavyProfile(benchmark::State& state) {
    Folder folder("save");
    PlayerProfile heavy(u"Veteran");
    FillHistories(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveProfile(heavy));
}
BENCHMARK(BM_SaveHeavyProfile)->Unit(benchmark::kMillisecond);

void BM_ListProfiles(benchmark::State& state) {
    Folder folder("list");
    for (int i = 0; i < kListedProfiles; ++i) {
        PlayerProfile profile(u"Player " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                              std::u16string(1, static_cast<char16_t>(u'a' + i / 26 % 26)) + u" " +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
        SaveProfile(profile);
    }
    for (auto _ : state) {
        std::vector<std::u16string> names = ListProfiles();
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_ListProfiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
