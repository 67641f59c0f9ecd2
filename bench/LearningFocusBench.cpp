// Measures what learning assistance does for a player who often misses 7: two weeks of Normal
// games with 7 missed in every other attempt are analysed, then 1,000 rows of the game the advice
// starts and 1,000 rows of a Normal game are generated, and the share of product blocks that have
// 7 as a factor is printed for each. The Normal game is measured at its first level (where a game
// of Normal stays for its first minutes) and over levels 1 to 20, 50 rows each.
//   bench_learning_focus [seed]
#include "Learning/LearningAnalysis.h"
#include "Rules/GameDriver.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kRows = 1000;
constexpr int kDifficultyNormal = 3;
constexpr int kSlot7 = 3;
constexpr int kFocusPrime = 7;

struct Share {
    long products = 0;
    long withFocus = 0;
    double Percent() const { return products ? 100.0 * static_cast<double>(withFocus) / products : 0.0; }
};

// Fourteen daily games of ten minutes at Normal: the small primes mostly right, 7 missed half the time.
std::vector<GameSessionStatsMult> WeakOnSevenHistory(std::time_t now) {
    std::vector<GameSessionStatsMult> history;
    for (int day = 0; day < 14; ++day) {
        GameSessionStatsMult r;
        r.gameType = kModeKelvado;
        r.difficulty = kDifficultyNormal;
        r.playTime = 600;
        r.primeUsed = {60, 40, 30, 8, 0, 0, 0, 0};
        r.primeMissed = {4, 3, 3, 8, 0, 0, 0, 0};
        const std::time_t start = now - day * 86400 - 3600;
        std::tm tm{};
        localtime_r(&start, &tm);
        r.startTime = SessionTime::From(tm);
        history.push_back(r);
    }
    return history;
}

// Generates rows through the game's own row generator; `beforeRow` may change the game first.
Share CountRows(GameLogicProduct& logic, const std::function<void(int)>& beforeRow = {}) {
    Share share;
    for (int row = 0; row < kRows; ++row) {
        if (beforeRow)
            beforeRow(row);
        for (const auto& block : logic.GenerateRow()) {
            if (!block->isProduct)
                continue;
            ++share.products;
            share.withFocus += block->value % kFocusPrime == 0;
        }
    }
    return share;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 20261216;
    ProductTableFolder table(CompositesUpTo(10000));

    LearningAnalysis analysis;
    analysis.Gather(WeakOnSevenHistory(std::time(nullptr)), std::time(nullptr));
    const LearningDecision advice = DecideLearning(analysis);
    if (advice.kind != LearningDecision::Kind::FocusedFactor || advice.focusPrime != kFocusPrime) {
        std::fprintf(stderr, "the analysis did not focus on 7\n");
        return 1;
    }
    std::printf("analysis: average difficulty %d, 7 missed %u of %u; focus parameters: primes 0x%02X, "
                "products up to %d, %d to %d factors\n",
                analysis.difficulty, analysis.mistakes[kSlot7], analysis.attempts[kSlot7],
                static_cast<unsigned>(advice.params.allowedPrimes), advice.params.maxProduct,
                advice.params.minFactors, advice.params.maxFactors);

    GameDriver focused;
    if (!focused.Start(kVariantLearning | kModeKelvado, kDifficultyNormal, seed, advice.params))
        return 1;
    const Share learning = CountRows(focused.Logic());

    GameDriver normal;
    if (!normal.Start(kModeKelvado, kDifficultyNormal, seed))
        return 1;
    const Share levelOne = CountRows(normal.Logic());
    const Share levels = CountRows(normal.Logic(), [&](int row) {
        if (row % 50 == 0)
            normal.Logic().SetLevel(row / 50 + 1);
    });

    std::printf("learning assistance, %d rows: %ld product blocks, %ld with 7 (%.1f%%)\n", kRows,
                learning.products, learning.withFocus, learning.Percent());
    std::printf("normal, level 1, %d rows: %ld product blocks, %ld with 7 (%.1f%%)\n", kRows,
                levelOne.products, levelOne.withFocus, levelOne.Percent());
    std::printf("normal, levels 1-20, %d rows: %ld product blocks, %ld with 7 (%.1f%%)\n", kRows,
                levels.products, levels.withFocus, levels.Percent());
    return 0;
}
