#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

ProductEntry Entry(int32_t product, std::vector<int32_t> factors) {
    ProductEntry e;
    e.product = product;
    e.factors = std::move(factors);
    for (int32_t f : e.factors)
        e.primeMask |= 1u << PrimeSlot(f);
    return e;
}

// A logic outside any running game, for the generators.
struct LooseLogic {
    HeadlessGameServices services;
    GameMgr mgr;
    GameLogicProduct logic{mgr};
    LooseLogic() { mgr.SetPorts(services.Ports()); }
};

} // namespace

TEST(LevelRules, ParametersPerDifficultyAndLevel) {
    struct Case {
        int32_t difficulty, level;
        int32_t maxProduct, maxFactors, allowed;
    } cases[] = {
        {0, 1, 15, 2, 0x03},    {0, 2, 20, 2, 0x07},   {0, 5, 35, 2, 0x0F},   {0, 6, 40, 4, 0x1F},
        {0, 9, 55, 5, 0x7F},    {1, 2, 26, 3, 0x07},   {1, 3, 33, 3, 0x0F},   {1, 5, 47, 3, 0x1F},
        {1, 9, 75, 3, 0x7F},    {2, 1, 36, 3, 0x07},   {2, 12, 102, 3, 0x07}, {2, 13, 108, 3, 0x7F},
        {3, 1, 39, 4, 0x07},    {4, 2, 54, 5, 0x07},   {5, 3, 135, 9, 0x3F},  {5, 4, 155, 9, 0x7F},
        {6, 1, 135, 9, 0x3F},   {7, 1, 140, 20, 0xFF}, {8, 2, 650, 20, 0xFF}, {9, 3, 1500, 20, 0xFF},
        {10, 1, 140, 20, 0xFF}, // beyond the table plays as Super Hard
    };
    for (const Case& c : cases) {
        PracticeParameters p = LevelParameters(c.difficulty, c.level);
        EXPECT_EQ(p.maxProduct, c.maxProduct) << c.difficulty << "/" << c.level;
        EXPECT_EQ(p.maxFactors, c.maxFactors) << c.difficulty << "/" << c.level;
        EXPECT_EQ(p.allowedPrimes, c.allowed) << c.difficulty << "/" << c.level;
        EXPECT_EQ(p.minFactors, 1);
        EXPECT_EQ(p.minProduct, 0);
        EXPECT_EQ(p.requiredPrimes, 0);
    }
}

TEST(LevelRules, KelvadoSpeedPerLevel) {
    struct Case {
        int32_t level;
        float speed;
    } cases[] = {{1, 5.5f}, {2, 8.25f}, {3, 11.0f}, {19, 55.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(KelvadoLevelSpeed(c.level), c.speed) << c.level;
    EXPECT_FLOAT_EQ(KelvadoLevelSpeed(2) * kFastRiseFactor, 247.5f);
}

TEST(Scoring, FactorsTimesSumTimesChainFactor) {
    struct Case {
        uint32_t factors;
        uint64_t sum;
        uint32_t chain;
        uint32_t points;
    } cases[] = {
        {3, 7, 2, 25},  // 12 from 2, 2, 3 with chain 2: 25.2
        {2, 5, 0, 10},  // 6 from 2, 3
        {1, 10, 3, 13}, // exactly 13, not 12.999...
        {2, 13, 1, 28}, // 28.6
        {2, 8, 10, 32}, // a chain of 10 doubles
        {0, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearPoints(c.factors, c.sum, c.chain), c.points)
            << c.factors << " " << c.sum << " " << c.chain;
}

TEST(GenerateBlock, PracticeWithOnlyFourPaysBackEveryTwo) {
    ProductTableFolder table({Entry(4, {2, 2}), Entry(6, {2, 3})});
    LooseLogic l;
    l.logic.type = 0x1001;
    l.logic.SetPracticeParameters({0x01, 0, 0, 10000, 2, 100});
    ASSERT_EQ(l.logic.subset.size(), 1u);
    std::srand(1);
    GameFieldMult::Row row = l.logic.GenerateRow();
    std::vector<int32_t> values;
    for (const auto& b : row)
        values.push_back(b->value);
    EXPECT_EQ(values, (std::vector<int32_t>{4, 2, 2, 4, 2}));
    EXPECT_TRUE(row[0]->isProduct);
    EXPECT_FALSE(row[1]->isProduct);
    EXPECT_EQ(row[1]->spriteId, GameResources::kSpritePrime[0]);
    EXPECT_EQ(row[0]->spriteId, GameResources::kSpriteProductSingle);
    EXPECT_EQ(l.logic.balance[0], -1);
}

TEST(GenerateBlock, WideProductNeverLandsInTheLastColumn) {
    ProductTableFolder table({Entry(4, {2, 2}), Entry(144, {2, 2, 2, 2, 3, 3})});
    LooseLogic l;
    l.logic.type = 0x1001;
    l.logic.SetPracticeParameters({-1, 0, 0, 10000, 2, 100});
    ASSERT_EQ(l.logic.subset.size(), 2u);
    std::set<int32_t> narrow, wide;
    for (unsigned seed = 1; seed < 300; ++seed) {
        std::srand(seed);
        l.logic.balance = {};
        narrow.insert(l.logic.GenerateBlock(1)->value);
        l.logic.balance = {};
        auto block = l.logic.GenerateBlock(2);
        if (block->width == 2)
            wide.insert(block->value);
    }
    EXPECT_EQ(narrow.count(144), 0u);
    EXPECT_EQ(narrow.count(4), 1u);
    EXPECT_EQ(wide, std::set<int32_t>{144});
}

TEST(GenerateBlock, FirstEntryTooWideGivesAPrime) {
    ProductTableFolder table({Entry(144, {2, 2, 2, 2, 3, 3})});
    LooseLogic l;
    l.logic.type = 0x1001;
    l.logic.SetPracticeParameters({-1, 0, 0, 10000, 2, 100});
    std::srand(3);
    auto block = l.logic.GenerateBlock(1);
    EXPECT_FALSE(block->isProduct);
    EXPECT_EQ(block->width, 1);
}

TEST(GenerateBlock, PracticeRandomPrimesFollowTheWeightsOfTheAllowedPrimes) {
    // Only wide products: a block for the last column falls back to a random prime.
    ProductTableFolder table({Entry(135, {3, 3, 3, 5}), Entry(225, {3, 3, 5, 5})});
    LooseLogic l;
    l.logic.type = 0x1001;
    l.logic.SetPracticeParameters({0x06, 0, 100, 10000, 2, 100}); // 3 and 5
    std::map<int32_t, int> made;
    std::srand(7);
    for (int i = 0; i < 400; ++i) {
        l.logic.balance = {};
        ++made[l.logic.GenerateBlock(1)->value];
    }
    ASSERT_EQ(made.size(), 2u);
    // Weights 9 and 7: about 225 threes and 175 fives.
    EXPECT_NEAR(made[3], 225, 45);
    EXPECT_NEAR(made[5], 175, 45);
}

TEST(GenerateBlock, OwedPrimeIsTheMostNegativeWithTiesShared) {
    ProductTableFolder table({Entry(4, {2, 2})});
    LooseLogic l;
    l.logic.type = 0x1001;
    l.logic.SetPracticeParameters({-1, 0, 0, 10000, 2, 100}); // practice always looks for debts
    struct Case {
        std::array<int32_t, kPrimeSlotCount> balance;
        std::map<int32_t, int> made; // out of 200
        int tolerance;
    } cases[] = {
        {{-1, -3, 0, 0, 0, 0, 0, 0}, {{3, 200}}, 0},
        {{-2, -2, 0, 0, 0, 0, 0, 0}, {{2, 100}, {3, 100}}, 25},
        {{0, 0, 0, 0, 0, 0, -1, -1}, {{17, 100}, {19, 100}}, 25},
    };
    for (const Case& c : cases) {
        std::map<int32_t, int> made;
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::srand(seed);
            l.logic.balance = c.balance;
            ++made[l.logic.GenerateBlock(5)->value];
        }
        ASSERT_EQ(made.size(), c.made.size());
        for (auto [value, count] : c.made)
            EXPECT_NEAR(made[value], count, c.tolerance) << value;
    }
}

TEST(GenerateRow, FillsFiveColumnsExactly) {
    ProductTableFolder table(CompositesUpTo(1500));
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 9, 11));
    int wideBlocks = 0;
    for (int i = 0; i < 200; ++i) {
        GameFieldMult::Row row = d.Logic().GenerateRow();
        int32_t next = 0;
        for (const auto& b : row) {
            EXPECT_EQ(b->column, next);
            next += b->width;
            wideBlocks += b->width == 2;
        }
        EXPECT_EQ(next, 5);
    }
    EXPECT_GT(wideBlocks, 0);
}

TEST(GenerateBlock, BalancesTrackPrimesOwed) {
    ProductTableFolder table(CompositesUpTo(200));
    LooseLogic l;
    l.logic.type = kModeKelvado;
    l.mgr.SetDifficulty(2);
    l.logic.SetLevel(1);
    std::srand(5);
    std::array<int32_t, kPrimeSlotCount> expected{};
    for (int i = 0; i < 500; ++i) {
        auto block = l.logic.GenerateBlock(5);
        if (block->isProduct) {
            int32_t rest = block->value;
            for (int slot = 0; slot < kPrimeSlotCount; ++slot)
                while (rest % kPrimes[slot] == 0) {
                    --expected[slot];
                    rest /= kPrimes[slot];
                }
        } else {
            ++expected[PrimeSlot(block->value)];
        }
    }
    EXPECT_EQ(l.logic.balance, expected);
    // Three quarters of the time the debt is paid first, so it never runs away.
    for (int32_t b : l.logic.balance)
        EXPECT_GT(b, -12);
}

TEST(SetLevel, EasyKelvadoProductsWidenWithTheLevel) {
    ProductTableFolder table(CompositesUpTo(400));
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    const auto& subset = d.Logic().subset;
    ASSERT_FALSE(subset.empty());
    for (const ProductEntry& e : subset) {
        EXPECT_LE(e.product, 36);
        EXPECT_LE(e.factors.size(), 3u);
        EXPECT_EQ(e.primeMask & ~0x07u, 0u) << e.product;
    }
    EXPECT_EQ(d.Logic().weightSum, 16u + 9u + 7u);
    d.Logic().SetLevel(13);
    bool seventeen = false;
    for (const ProductEntry& e : d.Logic().subset)
        seventeen = seventeen || (e.primeMask & (1u << 6));
    EXPECT_TRUE(seventeen);
    EXPECT_EQ(d.services.display.level, 13);
    EXPECT_EQ(d.Logic().stats.levelReached, 13);
}

TEST(SetLevel, CeilingUsesTwiceTheLevelAndKeepsItsSpeed) {
    ProductTableFolder table(CompositesUpTo(400));
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 1));
    d.Logic().SetLevel(3);
    EXPECT_EQ(d.Logic().params, LevelParameters(3, 6));
    EXPECT_FLOAT_EQ(d.Logic().riseSpeed, 5.5f);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 5.5f);
}

TEST(SetLevel, EmptyTableFallsBackToTwelve) {
    ProductTableFolder table({});
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    ASSERT_EQ(d.Logic().subset.size(), 1u);
    EXPECT_EQ(d.Logic().subset[0].product, 12);
    EXPECT_EQ(d.Logic().subset[0].factors, (std::vector<int32_t>{2, 2, 3}));
}

TEST(SetPracticeParameters, NothingAdmittedFallsBackToFour) {
    ProductTableFolder table(CompositesUpTo(100));
    LooseLogic l;
    l.logic.SetPracticeParameters({0x01, 0x02, 0, 100, 2, 100}); // only 2 allowed, 3 required
    ASSERT_EQ(l.logic.subset.size(), 1u);
    EXPECT_EQ(l.logic.subset[0].product, 4);
    EXPECT_TRUE(l.logic.practice);
    EXPECT_TRUE(l.logic.showSelectionProduct);
}

TEST(SetUpCeiling, CratesAreShiftedSoOneColumnIsFree) {
    ProductTableFolder table(CompositesUpTo(100));
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 1));
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::srand(seed);
        d.Logic().SetUpCeiling();
        const auto& crates = d.Ceiling()->crates;
        EXPECT_EQ(*std::min_element(crates.begin(), crates.end()), 0) << seed;
        EXPECT_LE(*std::max_element(crates.begin(), crates.end()), 2) << seed;
        EXPECT_GT(*std::max_element(crates.begin(), crates.end()), 0) << seed;
    }
}

TEST(Start, SetsUpTheGameAndTheDisplay) {
    ProductTableFolder table(CompositesUpTo(100));
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 4, 9, {}, 120));
    GameLogicProduct& logic = d.Logic();
    EXPECT_EQ(d.Field().rect, (Rect{389, 61, 275, 660}));
    EXPECT_EQ(d.Field().Blocks().size() >= 15u, true);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 5.5f);
    EXPECT_EQ(logic.stats.gameType, kModeKelvado);
    EXPECT_EQ(logic.stats.difficulty, 4);
    EXPECT_EQ(logic.stats.timeLimit, 120u);
    EXPECT_EQ(logic.stats.levelReached, 1);
    EXPECT_NE(logic.stats.startTime.yearsSince1900, 0);
    EXPECT_EQ(d.services.display.arrangedFor, GameType{kModeKelvado});
    EXPECT_EQ(d.services.preloaded.count(GameResources::kSoundClear), 1u);
    // The three rows fall into place on the row rising below them.
    d.Settle();
    d.Step(); // column heights are taken before the blocks move
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(d.Field().columnHeight[c], d.Field().columnHeight[0]) << c;
        EXPECT_GE(d.Field().columnHeight[c], 165.0f) << c;
        EXPECT_LT(d.Field().columnHeight[c], 220.0f) << c;
    }
}
