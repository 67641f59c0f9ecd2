// Measures how much a learning-assistance game shows the prime it promises to focus on. For every
// prime and every average difficulty 0 to 7, two weeks of games in which that prime is missed half
// the time are analysed and 1,000 rows of the game the advice starts are generated; the share of
// its product blocks that have the prime as a factor is printed beside the share in 1,000 rows of
// a normal Kelvado-mode game of that difficulty (levels 1 to 20, 50 rows each).
//   bench_learning_focus [seed]
#include "Learning/LearningAnalysis.h"
#include "Rules/GameDriver.h"
#include "Support/SampleRecords.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kRows = 1000;
constexpr int kRowsPerLevel = 50;
constexpr int kLadderSteps = 8; // average difficulties 0 to 7

struct Share {
    long products = 0;
    long withFocus = 0;
    double Percent() const { return products ? 100.0 * static_cast<double>(withFocus) / products : 0.0; }
};
using Shares = std::array<Share, kPrimeSlotCount>;

// Fourteen daily games of ten minutes at one difficulty: the prime in `slot` missed half the time,
// every other prime right.
std::vector<GameSessionStatsMult> WeakHistory(int slot, int32_t difficulty, std::time_t now) {
    std::vector<GameSessionStatsMult> history;
    for (int day = 0; day < 14; ++day) {
        GameSessionStatsMult r;
        r.gameType = kModeKelvado;
        r.difficulty = difficulty;
        r.playTime = 600;
        r.primeUsed.fill(20);
        r.primeUsed[static_cast<size_t>(slot)] = 10;
        r.primeMissed[static_cast<size_t>(slot)] = 10;
        r.startTime = StartTimeOf(now - day * 86400 - 3600);
        history.push_back(r);
    }
    return history;
}

// Generates rows through the game's own row generator and counts, for every prime, the product
// blocks that have it as a factor; `beforeRow` may change the game first.
Shares CountRows(GameLogicProduct& logic, const std::function<void(int)>& beforeRow = {}) {
    Shares shares;
    for (int row = 0; row < kRows; ++row) {
        if (beforeRow)
            beforeRow(row);
        for (const auto& block : logic.GenerateRow()) {
            if (!block->isProduct)
                continue;
            for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
                ++shares[static_cast<size_t>(slot)].products;
                shares[static_cast<size_t>(slot)].withFocus +=
                    block->value % kPrimes[static_cast<size_t>(slot)] == 0;
            }
        }
    }
    return shares;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 20261216;
    ProductTableFolder table(CompositesUpTo(10000));
    const std::time_t now = std::time(nullptr);

    std::array<Shares, kLadderSteps> normal{};
    for (int32_t difficulty = 0; difficulty < kLadderSteps; ++difficulty) {
        GameDriver d;
        if (!d.Start(kModeKelvado, difficulty, seed))
            return 1;
        normal[static_cast<size_t>(difficulty)] = CountRows(d.Logic(), [&](int row) {
            if (row % kRowsPerLevel == 0)
                d.Logic().SetLevel(row / kRowsPerLevel + 1);
        });
    }

    std::printf("Share of product blocks with the focus prime as a factor, in per cent:\n"
                "learning-assistance game / normal game of the same difficulty (%d rows each, seed %u)\n\n",
                kRows, seed);
    std::printf("prime");
    for (int32_t difficulty = 0; difficulty < kLadderSteps; ++difficulty)
        std::printf("  %11s%d", "difficulty ", difficulty);
    std::printf("\n");
    double lowest = 101.0;
    int lowestPrime = 0;
    int lowestDifficulty = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const int32_t prime = kPrimes[static_cast<size_t>(slot)];
        std::printf("%5d", prime);
        for (int32_t difficulty = 0; difficulty < kLadderSteps; ++difficulty) {
            LearningAnalysis analysis;
            analysis.Gather(WeakHistory(slot, difficulty, now), now);
            const LearningDecision advice = DecideLearning(analysis);
            if (advice.kind != LearningDecision::Kind::FocusedFactor || advice.focusPrime != prime ||
                analysis.difficulty != difficulty) {
                std::fprintf(stderr, "\nthe analysis did not focus on %d at difficulty %d\n", prime,
                             difficulty);
                return 1;
            }
            GameDriver focused;
            if (!focused.Start(kVariantLearning | kModeKelvado, difficulty, seed, advice.params))
                return 1;
            const Share share = CountRows(focused.Logic())[static_cast<size_t>(slot)];
            if (share.Percent() < lowest) {
                lowest = share.Percent();
                lowestPrime = prime;
                lowestDifficulty = difficulty;
            }
            std::printf("  %5.1f / %4.1f", share.Percent(),
                        normal[static_cast<size_t>(difficulty)][static_cast<size_t>(slot)].Percent());
        }
        std::printf("\n");
    }
    std::printf("\nlowest learning-assistance share: %.1f%% (prime %d at difficulty %d)\n", lowest,
                lowestPrime, lowestDifficulty);
    return 0;
}
