// The game learning assistance starts for a weak prime must show that prime: the rows its own
// generator makes from the game's product table are counted, at the corners of the ladder where
// the step's products are fewest.
#include "Learning/LearningAnalysis.h"
#include "Rules/GameDriver.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A player weak on `prime` whose games average `difficulty`.
LearningDecision AdviceFor(int32_t prime, int32_t difficulty) {
    const int slot = PrimeSlot(prime);
    LearningAnalysis analysis;
    analysis.playTime = 3600;
    analysis.sessionCount = 6;
    analysis.difficulty = difficulty;
    analysis.attempts[static_cast<size_t>(slot)] = 40;
    analysis.mistakes[static_cast<size_t>(slot)] = 20;
    return DecideLearning(analysis);
}

TEST(LearningFocus, TheFocusPrimeIsInAtLeastAQuarterOfTheProductBlocks) {
    // The product table of the build.
    SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
    ResetProductTable();
    struct Case {
        int32_t prime;
        int32_t difficulty;
    };
    for (const Case& c : {Case{19, 0}, Case{11, 0}, Case{13, 1}, Case{19, 2}, Case{17, 4}, Case{2, 7},
                          Case{19, 7}, Case{7, 5}}) {
        const LearningDecision advice = AdviceFor(c.prime, c.difficulty);
        ASSERT_EQ(advice.kind, LearningDecision::Kind::FocusedFactor) << c.prime;
        ASSERT_EQ(advice.focusPrime, c.prime);
        GameDriver d;
        d.services.recordSounds = false;
        ASSERT_TRUE(d.Start(kVariantLearning | kModeKelvado, c.difficulty, 20261217, advice.params));
        long products = 0;
        long withPrime = 0;
        // About a thousand product blocks: the share then moves by a point or two between seeds.
        for (int row = 0; row < 2000 && products < 1000; ++row) {
            for (const auto& block : d.Logic().GenerateRow()) {
                if (!block->isProduct)
                    continue;
                ++products;
                withPrime += block->value % c.prime == 0;
            }
        }
        ASSERT_GT(products, 0) << c.prime << " at " << c.difficulty;
        EXPECT_GE(withPrime * 4, products)
            << c.prime << " at difficulty " << c.difficulty << ": " << withPrime << " of " << products;
    }
}

} // namespace
