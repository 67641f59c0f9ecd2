// Whole games played through the manager, the control and the field, as a player would.
#include "GameDriver.h"
#include "Rules/FieldHold.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace {

// What a field owes: each prime block pays one, each product's factors are owed.
std::array<int32_t, kPrimeSlotCount> OwedBy(const GameFieldMult& field) {
    std::array<int32_t, kPrimeSlotCount> owed{};
    for (const auto& b : field.Blocks()) {
        if (!b->isProduct) {
            ++owed[PrimeSlot(b->value)];
            continue;
        }
        int32_t rest = b->value;
        for (int slot = 0; slot < kPrimeSlotCount; ++slot)
            for (; rest % kPrimes[slot] == 0; rest /= kPrimes[slot])
                --owed[slot];
    }
    return owed;
}

std::vector<std::vector<CellSpec>> OneBelowTheCrates(const std::array<int32_t, 5>& crates,
                                                     int shortColumn = -1);

class Scenario : public ::testing::Test {
protected:
    Scenario() : table_(CompositesUpTo(1500)) {}
    // Starts a Kelvado-mode game and replaces its field by a scripted one.
    void StartScripted(GameType type, const std::vector<std::vector<CellSpec>>& columns) {
        ASSERT_TRUE(d.Start(type, 2, 1));
        d.ScriptField(columns);
    }
    int Sounds(int id) const { return d.services.CountSounds(id); }

    ProductTableFolder table_;
    GameDriver d;
};

} // namespace

TEST_F(Scenario, ClearAProduct) {
    StartScripted(kModeKelvado, {{P(2)}, {P(3)}, {P(5)}, {X(30)}, {P(7)}});
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    EXPECT_EQ(d.Field().selection.size(), 3u);
    EXPECT_EQ(Sounds(GameResources::kSoundSelect), 3);
    d.ClickCell(3, 0);

    const GameSessionStatsMult& s = d.Logic().stats;
    EXPECT_EQ(s.score, 30u); // 3 factors times 10
    EXPECT_EQ(s.clears, 1u);
    EXPECT_EQ(s.kelvadoClears, 1u);
    EXPECT_EQ(s.blocksCleared, 4u);
    EXPECT_EQ(s.primeUsed[0] + s.primeUsed[1] + s.primeUsed[2], 3u);
    EXPECT_EQ(s.primeUsed[3], 0u);
    EXPECT_EQ(s.mistakes, 0u);
    EXPECT_EQ(d.services.display.score, 30u);
    EXPECT_EQ(d.services.display.count, 1);
    EXPECT_EQ(d.services.display.combo, 0u);
    EXPECT_EQ(Sounds(GameResources::kSoundClear), 1);
    EXPECT_EQ(Sounds(GameResources::kSoundSelect), 3);
    EXPECT_TRUE(d.Field().selection.empty());
    ASSERT_EQ(d.Field().Blocks().size(), 1u);
    EXPECT_EQ(d.Field().Blocks()[0]->value, 7);
    ASSERT_NE(d.Kelvado()->ComboBlock(), nullptr);
    EXPECT_EQ(d.Kelvado()->ComboBlock()->value, 30);
}

TEST_F(Scenario, MakeAMistake) {
    StartScripted(kModeKelvado, {{P(2)}, {P(3)}, {X(8)}, {X(10)}, {}});
    d.Logic().chain = 2;
    d.Kelvado()->staticBlocks.push_back(d.BlockAtCell(3, 0));
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    const GameSessionStatsMult& s = d.Logic().stats;
    EXPECT_EQ(s.mistakes, 1u);
    EXPECT_EQ(s.primeMissed[0], 1u);
    EXPECT_EQ(s.primeMissed[1], 1u);
    EXPECT_EQ(s.clears, 0u);
    EXPECT_EQ(s.score, 0u);
    EXPECT_EQ(Sounds(GameResources::kSoundMistake), 1);
    EXPECT_EQ(Sounds(GameResources::kSoundClear), 0);
    EXPECT_EQ(d.Logic().chain, 0u);
    EXPECT_TRUE(d.Kelvado()->staticBlocks.empty());
    EXPECT_TRUE(d.Field().selection.empty());
    EXPECT_EQ(d.Field().Blocks().size(), 4u);

    // A wrong product that wears a static border ends the chain and every border too.
    d.ScriptField({{P(2)}, {P(3)}, {X(8)}, {X(10)}, {}});
    d.Logic().chain = 2;
    d.Kelvado()->staticBlocks = {d.BlockAtCell(2, 0), d.BlockAtCell(3, 0)};
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    EXPECT_EQ(d.Logic().chain, 0u);
    EXPECT_TRUE(d.Kelvado()->staticBlocks.empty());
}

TEST_F(Scenario, ComboChainOfThree) {
    StartScripted(kModeKelvado, {{X(6)}, {X(10), X(30)}, {P(2), P(2)}, {P(3), P(3)}, {P(5)}});
    // A plain clear: no chain, but the 10 beside the 6 gets a static border.
    d.ClickCell(2, 0);
    d.ClickCell(3, 0);
    d.ClickCell(0, 0);
    EXPECT_EQ(d.Logic().stats.score, 10u);
    EXPECT_EQ(d.Logic().chain, 0u);
    GameFieldBlockProduct* ten = d.BlockAtCell(1, 0);
    ASSERT_NE(ten, nullptr);
    EXPECT_TRUE(d.Kelvado()->IsStatic(ten));
    d.Settle();

    // Clearing the static 10 starts the chain; the 30 above it turns static.
    d.ClickCell(2, 0);
    d.ClickCell(4, 0);
    d.ClickCell(1, 0);
    EXPECT_EQ(d.Logic().stats.score, 10u + 14u);
    EXPECT_EQ(d.Logic().chain, 1u);
    EXPECT_EQ(d.services.display.combo, 1u);
    d.Settle();
    GameFieldBlockProduct* thirty = d.BlockAtCell(1, 0);
    ASSERT_NE(thirty, nullptr);
    ASSERT_EQ(thirty->value, 30);
    EXPECT_TRUE(d.Kelvado()->IsStatic(thirty));

    // The combo block 10 as a factor of the static 30: two more links, scored with chain 1.
    d.ClickCombo();
    d.ClickCell(3, 0);
    d.ClickCell(1, 0);
    EXPECT_EQ(d.Logic().chain, 3u);
    EXPECT_EQ(d.services.display.combo, 3u);
    const GameSessionStatsMult& s = d.Logic().stats;
    EXPECT_EQ(s.score, 10u + 14u + 28u);
    EXPECT_EQ(s.longestChain, 3u);
    EXPECT_EQ(s.kelvadoClears, 3u);
    EXPECT_EQ(s.clears, 3u);
    EXPECT_EQ(s.blocksCleared, 9u);
    EXPECT_EQ(s.primeUsed[0], 2u);
    EXPECT_EQ(s.primeUsed[1], 2u);
    EXPECT_EQ(s.primeUsed[2], 1u);
    EXPECT_EQ(d.Kelvado()->ComboBlock()->value, 30);
    EXPECT_TRUE(d.Field().Blocks().empty());
}

TEST_F(Scenario, ComboBlockUsedWithAStaticOrPlainProduct) {
    struct Case {
        bool productStatic;
        uint32_t chainAfter;
    } cases[] = {{false, 2}, {true, 3}};
    for (const Case& c : cases) {
        StartScripted(kModeKelvado, {{P(2)}, {X(12)}, {}, {}, {}});
        d.Kelvado()->SetComboBlock(std::make_unique<GameFieldBlockProduct>(6, true));
        d.Logic().chain = 1;
        if (c.productStatic)
            d.Kelvado()->staticBlocks.push_back(d.BlockAtCell(1, 0));
        d.ClickCombo();
        d.ClickCell(0, 0);
        d.ClickCell(1, 0);
        EXPECT_EQ(d.Logic().chain, c.chainAfter);
        EXPECT_EQ(d.Logic().stats.score, 17u); // 2 x 8 x 1.1
        EXPECT_EQ(d.Logic().stats.blocksCleared, 3u);
        EXPECT_EQ(d.Logic().stats.primeUsed[0], 1u);
        EXPECT_EQ(d.Kelvado()->ComboBlock()->value, 12);
        d.mgr.Cleanup();
    }
}

TEST_F(Scenario, ComboBlockEqualToTheProductIsAQuietMistake) {
    StartScripted(kModeKelvado, {{P(2)}, {P(3)}, {X(6)}, {}, {}});
    d.Kelvado()->SetComboBlock(std::make_unique<GameFieldBlockProduct>(6, true));
    d.Logic().chain = 2;
    d.ClickCombo();
    d.ClickCell(2, 0);
    EXPECT_EQ(d.Logic().stats.mistakes, 1u);
    EXPECT_EQ(d.Logic().chain, 2u);
    EXPECT_EQ(Sounds(GameResources::kSoundMistake), 0);
    EXPECT_TRUE(d.Field().selection.empty());
    EXPECT_NE(d.Kelvado()->ComboBlock(), nullptr);
    EXPECT_EQ(d.Field().Blocks().size(), 3u);
}

TEST_F(Scenario, PlainClearResetsTheChainButMarksNeighbours) {
    StartScripted(kModeKelvado, {{P(2)}, {P(3)}, {X(6), X(15)}, {X(10)}, {P(2)}});
    d.Logic().chain = 2;
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    EXPECT_EQ(d.Logic().chain, 0u);
    EXPECT_EQ(d.Logic().stats.score, 12u); // 2 x 5 x 1.2, the chain before the clear
    EXPECT_TRUE(d.Kelvado()->IsStatic(d.BlockAtCell(3, 0)));
    EXPECT_EQ(d.Kelvado()->staticBlocks.size(), 2u); // the 10 on the right, the 15 above
}

TEST_F(Scenario, ReachLevelTwoByPlaying) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 42));
    int frames = 0;
    while (d.Logic().clears < 10 && frames < 60 * 600) {
        if (!d.ClearSomeProduct()) {
            d.Step(30);
            frames += 30;
        }
        ASSERT_EQ(d.OpenBox(), 0) << "the game ended before level 2";
    }
    ASSERT_EQ(d.Logic().clears, 10);
    GameLogicProduct& logic = d.Logic();
    EXPECT_EQ(logic.level, 2);
    EXPECT_EQ(d.services.display.level, 2);
    EXPECT_EQ(logic.stats.levelReached, 2);
    EXPECT_EQ(logic.params, LevelParameters(2, 2));
    EXPECT_FLOAT_EQ(logic.riseSpeed, 8.25f);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 8.25f);
    EXPECT_EQ(logic.stats.clears, 10u);
    EXPECT_EQ(logic.stats.kelvadoClears, 10u);
    EXPECT_EQ(logic.stats.mistakes, 0u);
    EXPECT_EQ(d.services.display.score, logic.stats.score);
    EXPECT_GE(logic.stats.blocksCleared, 30u);

    // Ctrl makes the field rise thirty times faster until it is let go.
    d.PressKey(kKeyControl);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 247.5f);
    ASSERT_EQ(Sounds(GameResources::kSoundFastRise), 1);
    EXPECT_FLOAT_EQ(d.services.sounds.back().fadeIn, 0.25f);
    const int channel = d.services.sounds.back().channel;
    d.Step();
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 247.5f);
    d.ReleaseKey(kKeyControl);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 8.25f);
    EXPECT_EQ(d.services.fadedChannels.back(), channel);
    // A Ctrl release the control never saw is noticed by the logic.
    d.PressKey(kKeyControl);
    d.services.controlDown = false;
    d.Step();
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 8.25f);
    EXPECT_FALSE(logic.IsFastRiseOn());
}

TEST_F(Scenario, TopOutThenQuit) {
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 5));
    d.PressKey(kKeyControl);
    int frames = 0;
    while (!d.OpenBox() && frames++ < 60 * 120)
        d.Step();
    ASSERT_NE(d.OpenBox(), 0);
    const auto* box = d.services.BoxInfo(d.OpenBox());
    EXPECT_EQ(box->text, u"Game Over");
    EXPECT_EQ(box->captions, (std::vector<std::u16string>{u"Retry", u"Quit"}));
    EXPECT_TRUE(d.mgr.IsPaused());
    EXPECT_TRUE(d.Field().IsToppedOut());
    const float elapsed = d.mgr.Elapsed();
    EXPECT_GT(elapsed, 0.0f);
    d.Step(30);
    EXPECT_EQ(d.mgr.Elapsed(), elapsed);

    d.Answer(MsgBoxResult::kOption2); // Quit
    d.Step();
    EXPECT_TRUE(d.mgr.IsRunning());
    d.Step();
    EXPECT_FALSE(d.mgr.IsRunning());
    EXPECT_EQ(d.mgr.Logic(), nullptr);
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kResults);
    ASSERT_TRUE(d.services.productResults.has_value());
    EXPECT_FLOAT_EQ(d.services.productResults->playTime, elapsed);
    EXPECT_EQ(d.services.productResults->gameType, kModeKelvado);
    EXPECT_EQ(d.services.productResults->difficulty, 3);
    ASSERT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_EQ(d.profile->multiplication[0], *d.services.productResults);
    EXPECT_EQ(d.services.menuMusic.back(), GameResources::kMusicMenu);
    EXPECT_EQ(d.services.streamsFaded,
              (std::vector<int>{GameResources::kMusicGame, GameResources::kMusicDanger}));
    // The fast-rise sound does not outlive the game.
    EXPECT_FALSE(d.services.stoppedChannels.empty());
}

TEST_F(Scenario, TopOutThenRetry) {
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 5));
    d.PressKey(kKeyControl);
    int frames = 0;
    while (!d.OpenBox() && frames++ < 60 * 120)
        d.Step();
    ASSERT_NE(d.OpenBox(), 0);
    d.ReleaseKey(kKeyControl);
    d.Logic().stats.RecordMistake({});
    const float lostAfter = d.mgr.Elapsed();
    d.Logic().balance = {9, 0, -4, 0, 0, 0, 0, 0}; // what a long game can leave
    d.Answer(MsgBoxResult::kOption1);              // Retry
    d.Step();
    d.Step();
    EXPECT_TRUE(d.mgr.IsRunning());
    EXPECT_FALSE(d.mgr.IsPaused());
    EXPECT_NEAR(d.mgr.Elapsed(), GameDriver::kFrame, 1e-6);
    EXPECT_LE(d.Field().Blocks().size(), 20u); // three dropped rows and the first rising one
    EXPECT_FALSE(d.Field().IsToppedOut());
    EXPECT_EQ(d.Logic().level, 1);
    EXPECT_EQ(d.Logic().stats.score, 0u);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 5.5f);
    // The attempt that was lost is in the history, its mistakes with it.
    ASSERT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_FLOAT_EQ(d.profile->multiplication[0].playTime, lostAfter);
    EXPECT_EQ(d.profile->multiplication[0].mistakes, 1u);
    // The new field owes exactly the primes of its own rows.
    EXPECT_EQ(d.Logic().balance, OwedBy(d.Field()));
    d.RunSeconds(2);
    EXPECT_EQ(d.OpenBox(), 0);
}

TEST_F(Scenario, RunOutOfTime) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 3, {}, 3));
    const float quarter = 0.25f; // whole seconds come out exact
    d.Step(4, quarter);
    EXPECT_EQ(d.services.display.clock, 2u);
    d.Step(4, quarter);
    EXPECT_EQ(d.services.display.clock, 1u);
    EXPECT_EQ(d.OpenBox(), 0);
    d.Step(3, quarter);
    EXPECT_EQ(d.OpenBox(), 0);
    d.Step(1, quarter);
    ASSERT_NE(d.OpenBox(), 0);
    EXPECT_EQ(d.services.BoxInfo(d.OpenBox())->text, u"Game Over");
    EXPECT_EQ(d.services.display.clock, 0u);
    EXPECT_FALSE(d.Field().IsToppedOut());
    d.Answer(MsgBoxResult::kOption2);
    d.Step(2);
    ASSERT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_EQ(d.profile->multiplication[0].timeLimit, 3u);
    EXPECT_EQ(d.profile->multiplication[0].playTime, 3.0f);
}

TEST_F(Scenario, TimeLimitEndsTheGameOnItsLastFrame) {
    ASSERT_TRUE(d.Start(kVariantPractice | kModeKelvado, 2, 3, {}, 120));
    d.ScriptField({}); // an empty field that never fills: only the clock can end this game
    float before = 0;
    while (!d.OpenBox() && d.mgr.Elapsed() < 125.0f) {
        before = d.mgr.Elapsed();
        d.Step();
    }
    ASSERT_NE(d.OpenBox(), 0);
    EXPECT_LT(before, 120.0f);
    EXPECT_GE(d.mgr.Elapsed(), 120.0f);
    // The countdown shows every second once, from the whole limit at the start down to 0.
    std::vector<uint32_t> expected;
    for (uint32_t left = 120; left > 0; --left)
        expected.push_back(left);
    expected.push_back(0);
    EXPECT_EQ(d.services.display.clocks, expected);
    d.Answer(MsgBoxResult::kOption2);
    d.Step(2);
    ASSERT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_LE(d.profile->multiplication[0].playTime, 120.0f);
}

TEST_F(Scenario, WithoutABoxTheGameIsNeverLeftPaused) {
    d.services.refuseBoxes = true;
    // A Ceiling level won goes straight on to the next level.
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 4));
    const std::array<int32_t, 5> crates = {0, 2, 0, 0, 1};
    d.ScriptField(OneBelowTheCrates(crates));
    d.Ceiling()->crates = crates;
    d.Field().rowOffset = 0;
    for (int frames = 0; d.Logic().level == 1 && frames < 60 * 30; ++frames)
        d.Step();
    EXPECT_EQ(d.Logic().level, 2);
    EXPECT_FALSE(d.mgr.IsPaused());
    // A lost game that cannot ask "Retry?" ends.
    d.PressKey(kKeyControl);
    for (int frames = 0; d.mgr.IsRunning() && frames < 60 * 120; ++frames)
        d.Step();
    EXPECT_FALSE(d.mgr.IsRunning());
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kResults);
}

TEST_F(Scenario, MusicSpeedsUpWithTheDanger) {
    struct Case {
        int rows;
        float danger;
    } cases[] = {{8, 0.0f}, {10, (550.0f / 594.0f - 0.75f) * 4.0f}, {11, 1.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
        d.ScriptField(std::vector<std::vector<CellSpec>>(5, std::vector<CellSpec>(c.rows, P(2))));
        d.Step(2);
        EXPECT_NEAR(d.services.streamVolume.at(GameResources::kMusicDanger), c.danger, 1e-4) << c.rows;
        EXPECT_NEAR(d.services.streamSpeed.at(GameResources::kMusicGame), 1.0f + 0.5f * c.danger, 1e-4)
            << c.rows;
        EXPECT_NEAR(d.services.streamSpeed.at(GameResources::kMusicDanger), 1.0f + 0.5f * c.danger, 1e-4)
            << c.rows;
    }
}

TEST_F(Scenario, UntimedClockCountsUp) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 3));
    d.Step(13, 0.25f);
    EXPECT_EQ(d.services.display.clock, 3u);
    EXPECT_EQ(d.services.display.clockUpdates, 4); // the 0 at the start, then once a second
}

TEST_F(Scenario, PracticeGameWithFixedParameters) {
    // Products of 2 and 3 that contain a 3, with two or three factors, up to 50.
    const PracticeParameters params{0x03, 0x02, 0, 50, 2, 3};
    ASSERT_TRUE(d.Start(kVariantPractice | kModeKelvado, 2, 8, params));
    std::vector<int32_t> subset;
    for (const ProductEntry& e : d.Logic().subset)
        subset.push_back(e.product);
    EXPECT_EQ(subset, (std::vector<int32_t>{6, 9, 12, 18, 27}));

    // The running product of the selected factors is shown.
    d.ScriptField({{P(2)}, {P(3)}, {X(6)}, {P(3)}, {X(9)}});
    d.ClickCell(0, 0);
    EXPECT_EQ(d.services.display.currentProduct, 2);
    d.ClickCell(1, 0);
    EXPECT_EQ(d.services.display.currentProduct, 6);
    d.ClickCell(1, 0); // deselect the 3
    EXPECT_EQ(d.services.display.currentProduct, 2);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    EXPECT_EQ(d.services.display.currentProduct, 0);
    EXPECT_EQ(d.Logic().stats.score, 10u);

    // Ten clears later it is still level 1 at the start speed.
    d.Field().Clear();
    while (d.Logic().clears < 10) {
        if (!d.ClearSomeProduct())
            d.Step(30);
        ASSERT_EQ(d.OpenBox(), 0);
    }
    EXPECT_EQ(d.Logic().level, 1);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 5.5f);
    EXPECT_EQ(d.Logic().stats.levelReached, 0);
    EXPECT_EQ(d.Logic().stats.gameType, 0x1001);

    // A right click empties the selection, and the running product goes with it.
    d.ScriptField({{P(2)}, {P(3)}, {}, {}, {}});
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    EXPECT_EQ(d.services.display.currentProduct, 6);
    d.Click(d.BlockAtCell(0, 0), kMouseRight);
    EXPECT_TRUE(d.Field().selection.empty());
    EXPECT_EQ(d.services.display.currentProduct, 0);

    // Quit through Escape: the results screen shows the practice game, as does the profile.
    d.PressKey(kKeyEscape);
    ASSERT_NE(d.OpenBox(), 0);
    d.Answer(MsgBoxResult::kYes);
    d.Step(2);
    EXPECT_FALSE(d.mgr.IsRunning());
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kResults);
    ASSERT_TRUE(d.services.productResults.has_value());
    EXPECT_EQ(d.services.productResults->gameType, 0x1001);
    EXPECT_EQ(d.services.productResults->clears, 10u);
    ASSERT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_EQ(d.profile->multiplication[0].gameType, 0x1001);
    EXPECT_EQ(d.profile->multiplication[0].clears, 10u);
}

namespace {
// Stacks every column to one block below its crates.
std::vector<std::vector<CellSpec>> OneBelowTheCrates(const std::array<int32_t, 5>& crates, int shortColumn) {
    std::vector<std::vector<CellSpec>> columns(5);
    for (int c = 0; c < 5; ++c) {
        int blocks = 12 - crates[c] - 1 - (c == shortColumn ? 1 : 0);
        for (int r = 0; r < blocks; ++r)
            columns[c].push_back(P(r % 2 ? 3 : 2));
    }
    return columns;
}
} // namespace

TEST_F(Scenario, CeilingUntilTheStackFitsTheCrates) {
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 4));
    const std::array<int32_t, 5> crates = {0, 2, 0, 0, 1};
    d.ScriptField(OneBelowTheCrates(crates));
    d.Ceiling()->crates = crates;
    d.Field().rowOffset = 0; // rows rise again and push the stacks up
    int frames = 0;
    while (!d.OpenBox() && frames++ < 60 * 30)
        d.Step();
    ASSERT_NE(d.OpenBox(), 0);
    EXPECT_EQ(d.services.BoxInfo(d.OpenBox())->text, u"Level Completed!");
    EXPECT_TRUE(d.Ceiling()->flush);
    EXPECT_EQ(d.Logic().stats.levelReached, 2);
    EXPECT_EQ(d.Logic().level, 1);
    EXPECT_GT(frames, 60 * 9); // one block at 5.5 pixels a second

    d.Logic().balance = {-3, 5, 0, 0, 0, 0, 0, -2};
    d.Answer(MsgBoxResult::kOk);
    d.Step();
    EXPECT_EQ(d.Logic().level, 2);
    EXPECT_NE(d.Ceiling()->crates, crates); // the next level hangs new crates
    EXPECT_EQ(d.services.display.level, 2);
    EXPECT_EQ(d.Logic().params, LevelParameters(3, 4));
    EXPECT_TRUE(d.Field().Blocks().empty());
    EXPECT_FALSE(d.Ceiling()->flush);
    EXPECT_FALSE(d.mgr.IsPaused());
    d.RunSeconds(1);
    EXPECT_FALSE(d.Field().Blocks().empty()); // refilling from below
    EXPECT_EQ(d.Logic().balance, OwedBy(d.Field()));
    EXPECT_EQ(d.OpenBox(), 0);
    EXPECT_EQ(d.Logic().stats.kelvadoClears, 0u);
    EXPECT_EQ(d.Logic().stats.longestChain, 0u);
}

TEST_F(Scenario, CeilingReachedWithoutFittingIsLost) {
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 4));
    const std::array<int32_t, 5> crates = {1, 0, 2, 0, 0};
    d.ScriptField(OneBelowTheCrates(crates, 2));
    d.Ceiling()->crates = crates;
    d.Field().rowOffset = 0;
    int frames = 0;
    while (!d.OpenBox() && frames++ < 60 * 30)
        d.Step();
    ASSERT_NE(d.OpenBox(), 0);
    EXPECT_EQ(d.services.BoxInfo(d.OpenBox())->text, u"Game Over");
    EXPECT_FALSE(d.Ceiling()->flush);
    EXPECT_EQ(d.Logic().stats.levelReached, 1);
}

TEST_F(Scenario, CeilingClearScoresWithoutChains) {
    ASSERT_TRUE(d.Start(kModeCeiling, 3, 4));
    d.ScriptField({{P(2)}, {P(3)}, {X(6)}, {X(10)}, {}});
    d.Logic().chain = 4; // no effect in Ceiling
    d.ClickCell(0, 0);
    d.ClickCell(1, 0);
    d.ClickCell(2, 0);
    const GameSessionStatsMult& s = d.Logic().stats;
    EXPECT_EQ(s.score, 10u);
    EXPECT_EQ(s.clears, 1u);
    EXPECT_EQ(s.kelvadoClears, 0u);
    EXPECT_EQ(s.longestChain, 0u);
    EXPECT_EQ(d.Logic().KelvadoField(), nullptr);
    EXPECT_EQ(s.gameType, kModeCeiling);
}

TEST_F(Scenario, TenthClearWithCtrlHeldRaisesLevelAndFastSpeed) {
    // Ten 6s stacked in one column: each clear gives the 6 above it a static border, so
    // every clear after the first also lengthens the chain.
    std::vector<CellSpec> twos(10, P(2)), threes(10, P(3)), sixes(10, X(6));
    StartScripted(kModeKelvado, {twos, threes, sixes, {}, {}});
    d.PressKey(kKeyControl);
    EXPECT_FLOAT_EQ(d.Logic().riseSpeed, 165.0f);
    for (int i = 0; i < 10; ++i) {
        d.ClickCell(0, 0);
        d.ClickCell(1, 0);
        d.ClickCell(2, 0);
        d.Settle();
    }
    GameLogicProduct& logic = d.Logic();
    EXPECT_EQ(logic.clears, 10);
    EXPECT_EQ(logic.level, 2);
    EXPECT_FLOAT_EQ(logic.savedRiseSpeed, 8.25f);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 247.5f);
    EXPECT_EQ(logic.chain, 9u);
    EXPECT_EQ(logic.stats.longestChain, 9u);
    EXPECT_EQ(logic.stats.score, 136u); // 10 x (1 + chain / 10), chains before: 0, 0, 1, ..., 8
    d.ReleaseKey(kKeyControl);
    EXPECT_FLOAT_EQ(d.Field().riseSpeed, 8.25f);
}

TEST_F(Scenario, RandomPlayWithRetriesAndQuits) {
    // Clears, stray clicks, Ctrl and answers in a random order: a Retry answered between two
    // clicks of one clear replaces the field under the driver's feet.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        ASSERT_TRUE(d.Start(seed % 2 ? kModeKelvado : kModeCeiling, 4, seed));
        for (int turn = 0; turn < 400 && d.mgr.IsRunning(); ++turn) {
            if (d.OpenBox()) {
                d.Answer(std::rand() % 5 ? MsgBoxResult::kOption1 : MsgBoxResult::kOption2);
                d.Step();
                continue;
            }
            switch (std::rand() % 4) {
            case 0:
                d.ClearSomeProduct();
                break;
            case 1:
                if (GameFieldBlockProduct* block = d.RandomVisibleBlock())
                    d.Click(block);
                break;
            case 2:
                d.services.controlDown ? d.ReleaseKey(kKeyControl) : d.PressKey(kKeyControl);
                d.Step(20);
                break;
            default:
                d.Step(5);
                break;
            }
        }
        d.mgr.RequestEnd();
        d.Step();
        EXPECT_FALSE(d.mgr.IsRunning());
    }
}

// The main loop draws 60 frames a second where it used to run 100 passes: a game left alone at
// difficulty 3 must rise the same way at either rate, second by second of play. Only a block still
// falling may stand a little apart (its fall is summed frame by frame); all land alike.
TEST(FrameRate, AnUntouchedGameRisesTheSameAtAnyFrameRate) {
    ProductTableFolder table(CompositesUpTo(1500));
    struct Seen {
        float rowOffset;
        std::vector<std::tuple<int32_t, float, bool>> blocks; // value, height, falling; in field order
    };
    const auto play = [](float frameSeconds) {
        GameDriver d;
        EXPECT_TRUE(d.Start(kModeKelvado, 3, 7));
        std::vector<Seen> seconds;
        const int framesPerSecond = static_cast<int>(1.0f / frameSeconds + 0.5f);
        for (int s = 0; s < 8; ++s) {
            d.Step(framesPerSecond, frameSeconds);
            Seen seen{d.Field().rowOffset, {}};
            for (const auto& block : d.Field().Blocks())
                seen.blocks.emplace_back(block->value, block->y, block->falling);
            seconds.push_back(std::move(seen));
        }
        return seconds;
    };
    const std::vector<Seen> before = play(0.01f);
    const std::vector<Seen> now = play(1.0f / 60.0f);
    ASSERT_EQ(before.size(), now.size());
    for (size_t s = 0; s < before.size(); ++s) {
        SCOPED_TRACE("second " + std::to_string(s + 1));
        EXPECT_NEAR(now[s].rowOffset, before[s].rowOffset, 0.01f);
        ASSERT_EQ(now[s].blocks.size(), before[s].blocks.size());
        for (size_t b = 0; b < before[s].blocks.size(); ++b) {
            const auto& [value, y, falling] = before[s].blocks[b];
            EXPECT_EQ(std::get<0>(now[s].blocks[b]), value);
            EXPECT_EQ(std::get<2>(now[s].blocks[b]), falling) << "block " << b;
            EXPECT_NEAR(std::get<1>(now[s].blocks[b]), y, falling ? 3.0f : 0.01f) << "block " << b;
        }
    }
    // It did rise.
    EXPECT_NE(before.front().rowOffset, before.back().rowOffset);
}

// A held field (the latency benchmark's) stands where it is through level changes and Ctrl, and
// still answers the player's clicks.
TEST_F(Scenario, AHeldFieldStaysWhereItIsAndStillTakesClicks) {
    HoldFieldRise(true);
    struct Release {
        ~Release() { HoldFieldRise(false); }
    } release;
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 7));
    d.Settle();
    const float offset = d.Field().rowOffset;
    const size_t blocks = d.Field().Blocks().size();
    ASSERT_GT(blocks, 0u);
    d.RunSeconds(20);
    d.PressKey(kKeyControl);
    d.RunSeconds(5);
    d.ReleaseKey(kKeyControl);
    d.Logic().SetLevel(4);
    d.RunSeconds(5);
    EXPECT_FLOAT_EQ(d.Field().rowOffset, offset);
    EXPECT_EQ(d.Field().Blocks().size(), blocks);

    GameFieldBlockProduct* prime = nullptr;
    for (int column = 0; column < kFieldColumns && !prime; ++column) {
        GameFieldBlockProduct* block = d.BlockAtCell(column, 0);
        prime = block && !block->IsProductBlock() ? block : nullptr;
    }
    ASSERT_NE(prime, nullptr);
    d.Click(prime);
    EXPECT_EQ(d.Field().selection.size(), 1u);
    d.Click(prime, kMouseRight);
    EXPECT_TRUE(d.Field().selection.empty());
}

// The main loop sleeps as long as the game says its picture stays unchanged and then catches up
// in steps of about a display frame. A game left alone until its stack shakes near the top must
// stand the same way as one stepped frame by frame: the same blocks drawn, at the same heights.
// The jitter draws from its own numbers, so however often it is looked at, the game's draws and
// the rise do not move.
TEST(FrameRate, AGameLookedAtOnlyWhenItChangesStandsAsOneSteppedEveryFrame) {
    ProductTableFolder table(CompositesUpTo(1500));
    constexpr float kSeconds = 100.0f;
    struct Seen {
        std::vector<std::tuple<int32_t, float, bool>> blocks; // value, height, falling
        bool shook = false;
        int longSleeps = 0; // catch-ups of more than five frames
    };
    const auto play = [](bool sleeping) {
        GameDriver d;
        EXPECT_TRUE(d.Start(kModeKelvado, 3, 7));
        Seen seen;
        std::mt19937 lateness(3);
        float played = 0.0f;
        while (played < kSeconds - 1e-3f && d.mgr.IsRunning()) {
            float span = GameDriver::kFrame;
            if (sleeping) {
                // Woken when the game asked (a frame at the soonest), a little late as a busy
                // machine wakes; the steps of the catch-up as the loop makes them.
                const float quiet = d.mgr.SecondsUnchanged();
                const float late = std::uniform_real_distribution<float>(0.0f, 0.004f)(lateness);
                span = std::max(quiet, GameDriver::kFrame) + late;
            }
            span = std::min(span, kSeconds - played);
            const long steps = std::max(1L, std::lround(span / GameDriver::kFrame));
            if (steps > 5)
                ++seen.longSleeps;
            d.Step(static_cast<int>(steps), span / static_cast<float>(steps));
            played += span;
            seen.shook = seen.shook || d.Field().shakeOffset != Point{};
        }
        EXPECT_TRUE(d.mgr.IsRunning());
        for (const auto& block : d.Field().Blocks())
            seen.blocks.emplace_back(block->value, block->y, block->falling);
        return seen;
    };
    const Seen everyFrame = play(false);
    const Seen sleeping = play(true);
    EXPECT_TRUE(everyFrame.shook) << "the stack never came near the top";
    EXPECT_TRUE(sleeping.shook);
    EXPECT_GT(sleeping.longSleeps, 100) << "the game never let the loop sleep";
    ASSERT_EQ(sleeping.blocks.size(), everyFrame.blocks.size());
    for (size_t b = 0; b < everyFrame.blocks.size(); ++b) {
        const auto& [value, y, falling] = everyFrame.blocks[b];
        EXPECT_EQ(std::get<0>(sleeping.blocks[b]), value) << "block " << b;
        EXPECT_EQ(std::get<2>(sleeping.blocks[b]), falling) << "block " << b;
        EXPECT_NEAR(std::get<1>(sleeping.blocks[b]), y, 0.5f) << "block " << b;
    }
}
