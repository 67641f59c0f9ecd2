// Zivizaze Daraze: the always-full field, its sum block, the addends and sums of each difficulty,
// and games played through the manager, the control and the field.
#include "AdditionPlay.h"
#include "Core/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

constexpr float kFieldHeight = 660.0f;

// A field on its own, not played by any logic.
class AdditionField : public ::testing::Test {
protected:
    AdditionField() : field(d.mgr, nullptr) {
        field.SetRect({389, 61, 275, 660});
        field.Init();
    }
    GameFieldAdd::NewBlocks Blocks(size_t count, int32_t value = 7) {
        GameFieldAdd::NewBlocks blocks;
        for (size_t i = 0; i < count; ++i)
            blocks.push_back(std::make_unique<GameFieldBlockAdd>(value, false));
        return blocks;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            field.Update(GameDriver::kFrame);
    }
    bool AnyFalling() const {
        for (const auto* half : {&field.upper, &field.lower})
            for (const auto& stack : *half)
                for (const auto& b : stack)
                    if (b->falling)
                        return true;
        return false;
    }

    GameDriver d;
    GameFieldAdd field;
};

// An addition game through the manager.
class AdditionGame : public ::testing::Test {
protected:
    void Start(int32_t difficulty, uint32_t timeLimit = 0) {
        ASSERT_TRUE(d.Start(kModeAddition, difficulty, 11, {}, timeLimit));
        d.Step(120); // the field fills and comes to rest
    }
    // Replaces the field's blocks by `values` (upper columns first, nearest the line first), at
    // rest, and the sum by `sum`.
    void Script(const std::vector<int32_t>& values, int32_t sum) {
        GameFieldAdd& field = AddField(d);
        field.Clear();
        GameFieldAdd::NewBlocks blocks;
        for (int32_t v : values)
            blocks.push_back(std::make_unique<GameFieldBlockAdd>(v, false));
        field.AddBlocks(std::move(blocks));
        field.PlaceAtRest();
        field.SetSumBlock(std::make_unique<GameFieldBlockAdd>(sum, true));
    }
    GameFieldBlockAdd* Upper(int column, int index = 0) {
        return AddField(d).upper[static_cast<size_t>(column)][static_cast<size_t>(index)].get();
    }

    GameDriver d;
};

} // namespace

TEST(GameFieldBlockAdd, ValuesAreLimited) {
    struct Case {
        int32_t value;
        bool isSum;
        int32_t shown;
        int32_t width;
    };
    for (const Case& c : {Case{150, false, 99, 1}, Case{99, false, 99, 1}, Case{7, false, 7, 1},
                          Case{12000, true, 9999, 2}, Case{100, true, 100, 2}, Case{150, true, 150, 2}}) {
        GameFieldBlockAdd block(c.value, c.isSum);
        EXPECT_EQ(block.value, c.shown) << c.value;
        EXPECT_EQ(block.LabelText(), FormatText(u"%d", c.shown)) << c.value;
        EXPECT_EQ(block.Width(), c.width) << c.value;
    }
}

TEST_F(AdditionField, SixtyBlocksFillTheUpperColumnsThenTheLowerAndComeToRestOnTheLine) {
    field.AddBlocks(Blocks(62));
    EXPECT_EQ(field.blockCount, 60); // the two left over are dropped
    for (int c = 0; c < GameFieldAdd::kColumns; ++c) {
        const auto& up = field.upper[static_cast<size_t>(c)];
        const auto& down = field.lower[static_cast<size_t>(c)];
        ASSERT_EQ(up.size(), 6u);
        ASSERT_EQ(down.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            // Queued outside the field's edges, one behind the other.
            EXPECT_EQ(up[i]->y, kFieldHeight + 55.0f * static_cast<float>(i));
            EXPECT_EQ(down[i]->y, -55.0f * static_cast<float>(i + 1));
            EXPECT_TRUE(up[i]->falling && down[i]->falling);
            EXPECT_EQ(up[i]->column, c);
        }
    }
    Run(180);
    EXPECT_FALSE(AnyFalling());
    for (int c = 0; c < GameFieldAdd::kColumns; ++c)
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(field.upper[static_cast<size_t>(c)][i]->y, 330.0f + 55.0f * static_cast<float>(i));
            EXPECT_EQ(field.lower[static_cast<size_t>(c)][i]->y, 275.0f - 55.0f * static_cast<float>(i));
        }
    EXPECT_GT(d.services.CountSounds(GameResources::kSoundLand), 0);
}

TEST_F(AdditionField, ClearingTheBlockOnTheLineLetsTheStackAboveFallBackAndARefillQueuesBehind) {
    field.AddBlocks(Blocks(60));
    Run(180);
    auto& column = field.upper[2];
    field.RemoveBlock(column[0].get());
    EXPECT_EQ(field.blockCount, 59);
    ASSERT_EQ(column.size(), 5u);
    for (const auto& b : column) {
        EXPECT_TRUE(b->falling);
        EXPECT_EQ(b->fallSpeed, 0.0f);
    }
    field.AddBlocks(Blocks(1, 42));
    ASSERT_EQ(column.size(), 6u);
    EXPECT_EQ(column[5]->value, 42);
    EXPECT_EQ(column[5]->y, kFieldHeight); // no lower than 55 above the last block of the column
    Run(120);
    EXPECT_FALSE(AnyFalling());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(column[i]->y, 330.0f + 55.0f * static_cast<float>(i));
}

TEST_F(AdditionField, BlockAtFindsTheSumBlockThenTheHalfOfTheClick) {
    field.AddBlocks(Blocks(60));
    // Two blocks still overlapping the line: the line itself belongs to the lower half.
    GameFieldBlockAdd* up = field.upper[1][0].get();
    GameFieldBlockAdd* down = field.lower[1][0].get();
    up->y = 310;
    down->y = 290;
    field.SetSumBlock(std::make_unique<GameFieldBlockAdd>(12000, true));
    field.sumX = 716;
    field.sumY = 300;
    const GameFieldBlock* sum = field.SumBlock();
    // Field points from screen points: x - 389, 721 - y.
    struct Case {
        Point screen;
        const GameFieldBlock* expected;
    };
    for (const Case& c : {Case{{389 + 60, 721 - 330}, down}, Case{{389 + 60, 721 - 331}, up},
                          Case{{389 + 60, 721 - 290}, nullptr}, Case{{716, 300}, sum}, Case{{826, 355}, sum},
                          Case{{827, 355}, nullptr}, Case{{389 + 275, 721 - 330}, nullptr}}) {
        EXPECT_EQ(field.BlockAt(field.ToFieldPoint(c.screen)), c.expected) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(AdditionField, OnlyPointsInsideTheFieldHitBlocks) {
    field.AddBlocks(Blocks(60));
    Run(180);
    GameFieldBlockAdd* lowest = field.lower[0][5].get();  // field y 0 to 55
    GameFieldBlockAdd* highest = field.upper[0][5].get(); // field y 605 to 660
    GameFieldBlockAdd* right = field.lower[4][5].get();
    // Under the bottom edge nothing is hit, not even the part of a block still sliding in there.
    field.RemoveBlock(field.lower[1][0].get());
    field.AddBlocks(Blocks(1));
    field.lower[1].back()->y = -30;
    struct Case {
        Point at; // field coordinates
        const GameFieldBlock* expected;
    };
    for (const Case& c :
         {Case{{0, 10}, lowest}, Case{{54, 10}, lowest}, Case{{-1, 10}, nullptr}, Case{{-30, 10}, nullptr},
          Case{{-54, 10}, nullptr}, Case{{0, 650}, highest}, Case{{0, 660}, nullptr}, Case{{0, 700}, nullptr},
          Case{{274, 10}, right}, Case{{275, 10}, nullptr}, Case{{60, -10}, nullptr}}) {
        EXPECT_EQ(field.BlockAt(c.at), c.expected) << c.at.x << "," << c.at.y;
    }
}

TEST(AdditionAddends, TargetBoundAndAddendsPerDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t target;
        int32_t bound;
    };
    for (const Case& c :
         {Case{0, 12, 24}, Case{2, 36, 72}, Case{4, 60, 120}, Case{5, 192, 624}, Case{9, 336, 1092}}) {
        GameDriver d;
        d.mgr.SetDifficulty(c.difficulty);
        GameLogicAdd logic(d.mgr);
        logic.BuildAddends();
        EXPECT_EQ(logic.targetSum, c.target) << c.difficulty;
        EXPECT_EQ(logic.maxSum, c.bound) << c.difficulty;
        EXPECT_EQ(logic.addends[0], 1) << c.difficulty;
        if (c.target > 99)
            continue;
        // Fractions of the target near i/12, shaken by at most 6 hundredths.
        for (size_t i = 1; i < GameLogicAdd::kAddendCount; ++i) {
            const double f = static_cast<double>(i) / 12.0;
            EXPECT_GE(logic.addends[i],
                      std::max(1, static_cast<int32_t>(c.target * std::max(f - 0.06, 1.0 / 12.0)) - 1));
            EXPECT_LE(logic.addends[i], static_cast<int32_t>(c.target * std::min(f + 0.06, 11.0 / 12.0)));
        }
    }
    GameDriver d;
    d.mgr.SetDifficulty(5);
    GameLogicAdd hard(d.mgr);
    hard.BuildAddends();
    EXPECT_EQ(hard.addends, (std::array<int32_t, 12>{1, 11, 23, 34, 46, 57, 69, 74, 79, 84, 89, 94}));
}

TEST(AdditionAddends, EveryDifficultyMakesAddendsAndSumsTheBlocksCanShow) {
    // 8 and 9 are not offered on the options screen, but a stored choice can bring them back.
    for (int32_t difficulty = 0; difficulty < static_cast<int32_t>(kDifficultyCount); ++difficulty) {
        GameDriver d;
        d.mgr.SetDifficulty(difficulty);
        GameLogicAdd logic(d.mgr);
        logic.BuildAddends();
        for (int32_t addend : logic.addends) {
            EXPECT_GE(addend, 1) << "difficulty " << difficulty;
            EXPECT_LE(addend, GameFieldBlockAdd::kMaxAddend) << "difficulty " << difficulty;
        }
        EXPECT_LE(logic.maxSum, GameFieldBlockAdd::kMaxSum) << "difficulty " << difficulty;
    }
}

TEST_F(AdditionGame, ANewSumIsOneTheFieldCanMake) {
    struct Case {
        const char* what;
        std::vector<int32_t> field;
        std::set<int32_t> sums; // what may be asked for; empty: anything the field can make
    };
    // Easy: sums from 36 to below 72.
    std::vector<int32_t> ones(60, 1);
    std::vector<int32_t> mixed(60, 40);
    mixed[7] = 3;
    mixed[31] = 5;
    for (const Case& c : {
             Case{"only 50s", std::vector<int32_t>(60, 50), {50}},
             Case{"only 9s", std::vector<int32_t>(60, 9), {36, 45, 54, 63}},
             Case{"only 1s", ones, {}},
             Case{"40s, a 3 and a 5", mixed, {40, 43, 45, 48}},
             Case{"only 97s: above the bound, but makeable", std::vector<int32_t>(60, 97), {97}},
         }) {
        Start(2);
        Script(c.field, 36);
        for (int i = 0; i < 200; ++i) {
            const int32_t sum = AddLogic(d).GenerateSum();
            EXPECT_TRUE(CanMake(c.field, sum)) << c.what << ": " << sum;
            if (!c.sums.empty())
                EXPECT_TRUE(c.sums.count(sum)) << c.what << ": " << sum;
            else
                EXPECT_TRUE(sum >= 36 && sum < 72) << c.what << ": " << sum;
        }
        d.mgr.Cleanup();
    }
}

TEST_F(AdditionGame, ASumTheFieldCanNoLongerMakeIsReplaced) {
    struct Case {
        int removed; // of the sixty 9s, for a sum of 45
        bool kept;
    };
    for (const Case& c : {Case{55, true}, Case{56, false}}) {
        Start(2);
        Script(std::vector<int32_t>(60, 9), 45);
        GameLogicAdd& logic = AddLogic(d);
        logic.addends.fill(50); // what tops the field up cannot make 45 either
        GameFieldAdd& field = AddField(d);
        const GameFieldBlockAdd* sum = field.SumBlock();
        for (int i = 0; i < c.removed; ++i)
            field.RemoveBlock(AllAddends(field).front());
        d.Step();
        ASSERT_NE(field.SumBlock(), nullptr) << c.removed;
        EXPECT_EQ(field.SumBlock() == sum, c.kept) << c.removed;
        EXPECT_TRUE(CanMake(AddendValues(field), field.SumBlock()->value))
            << c.removed << ": " << field.SumBlock()->value;
        d.mgr.Cleanup();
    }
}

// Players who always use the same kind of block leave the field with only the other kind; every
// sum they are shown can still be made. Games are short (a few sums each) so a thousand of them
// per difficulty stay quick.
TEST(AdditionPlayers, StingyAndGreedyPlayersAreNeverShownASumTheyCannotMake) {
    constexpr int kGames = 1000;
    constexpr int kSumsPerGame = 6;
    for (AddendStyle style : {AddendStyle::Stingy, AddendStyle::Greedy}) {
        const char* name = style == AddendStyle::Stingy ? "stingy" : "greedy";
        for (int32_t difficulty = 0; difficulty < static_cast<int32_t>(kDifficultyCount); ++difficulty) {
            GameDriver d;
            d.services.recordSounds = false;
            int stuck = 0;
            std::string firstStuck;
            for (int game = 0; game < kGames; ++game) {
                ASSERT_TRUE(d.Start(kModeAddition, difficulty, 7000 + static_cast<unsigned>(game)));
                d.Step(); // the field fills and the first sum stands beside it
                for (int n = 0; n < kSumsPerGame; ++n) {
                    const int32_t sum = AddField(d).SumBlock()->value;
                    const std::vector<GameFieldBlockAdd*> addends = ChooseAddends(AddField(d), sum, style);
                    if (addends.empty()) {
                        if (stuck++ == 0)
                            firstStuck = "game " + std::to_string(game) + ", sum " + std::to_string(n + 1) +
                                         ": " + std::to_string(sum);
                        break;
                    }
                    ClearWith(d, addends);
                    ASSERT_EQ(AddLogic(d).stats.sumsCleared, static_cast<uint32_t>(n + 1)) << name;
                }
                d.mgr.Cleanup();
            }
            EXPECT_EQ(stuck, 0) << name << " player at difficulty " << difficulty << ", first " << firstStuck;
        }
    }
}

TEST_F(AdditionGame, SumsStayBetweenTheTargetAndTheBoundWhilePlaying) {
    struct Case {
        int32_t difficulty;
        int32_t target;
        int32_t bound;
    };
    for (const Case& c : {Case{2, 36, 72}, Case{5, 192, 624}}) {
        Start(c.difficulty);
        std::set<int32_t> sums;
        uint32_t total = 0;
        uint32_t addends = 0;
        for (int i = 0; i < 60; ++i) {
            const int32_t sum = AddField(d).SumBlock()->value;
            int used = 0;
            ASSERT_TRUE(ClearSomeSum(d, &used)) << "difficulty " << c.difficulty << ", sum " << sum;
            sums.insert(sum);
            total += static_cast<uint32_t>(sum);
            addends += static_cast<uint32_t>(used);
            d.Step(60);
            ASSERT_EQ(AddField(d).blockCount, 60); // refilled at once
        }
        EXPECT_GE(*sums.begin(), c.target);
        EXPECT_LT(*sums.rbegin(), c.bound);
        EXPECT_GT(sums.size(), 10u);
        const GameSessionStatsAdd& s = AddLogic(d).stats;
        EXPECT_EQ(s.sumsCleared, 60u);
        EXPECT_EQ(s.sumTotal, total);
        EXPECT_EQ(s.addendsUsed, addends);
        EXPECT_EQ(s.mistakes, 0u);
        EXPECT_EQ(s.difficulty, static_cast<uint32_t>(c.difficulty));
        EXPECT_EQ(d.services.display.count, 60);
        EXPECT_EQ(d.services.display.score, total);
        d.mgr.Cleanup();
    }
}

TEST_F(AdditionGame, EachAttemptIsJudgedAgainstTheSumBlock) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> addends; // upper column, index
        int32_t sum;
        uint32_t mistakes;
        uint32_t cleared;
    };
    // Upper columns nearest the line first: 5 7 2 / 9 9 9 ...
    std::vector<int32_t> values(60, 9);
    values[0] = 5;
    values[6] = 7;
    values[12] = 2;
    for (const Case& c :
         {Case{"the sum alone", {}, 16, 0, 0}, Case{"5 + 7 is not 16", {{0, 0}, {1, 0}}, 16, 1, 0},
          Case{"5 + 7 + 2 is 14", {{0, 0}, {1, 0}, {2, 0}}, 14, 0, 1}}) {
        Start(2);
        Script(values, c.sum);
        GameFieldAdd& field = AddField(d);
        GameFieldBlockAdd* sum = field.SumBlock();
        for (auto [column, index] : c.addends)
            ClickAddBlock(d, Upper(column, index));
        EXPECT_EQ(field.selection.size(), c.addends.size()) << c.name;
        const int selects = d.services.CountSounds(GameResources::kSoundSelect);
        ClickAddBlock(d, sum);
        EXPECT_EQ(d.services.CountSounds(GameResources::kSoundSelect), selects) << c.name; // judged silently
        EXPECT_TRUE(field.selection.empty()) << c.name;
        const GameSessionStatsAdd& s = AddLogic(d).stats;
        EXPECT_EQ(s.mistakes, c.mistakes) << c.name;
        EXPECT_EQ(s.sumsCleared, c.cleared) << c.name;
        if (c.cleared) {
            EXPECT_EQ(s.sumTotal, static_cast<uint32_t>(c.sum)) << c.name;
            EXPECT_EQ(s.addendsUsed, 3u) << c.name;
            EXPECT_EQ(d.services.display.count, 1) << c.name;
            EXPECT_EQ(d.services.display.score, static_cast<uint32_t>(c.sum)) << c.name;
            // A new sum at once; the three places are filled again in the next frame.
            ASSERT_NE(field.SumBlock(), nullptr) << c.name;
            EXPECT_GE(field.SumBlock()->value, 36) << c.name;
            EXPECT_EQ(field.upper[0][0]->value, 9) << c.name;
            d.Step();
            EXPECT_EQ(field.blockCount, 60) << c.name;
        } else {
            EXPECT_EQ(field.SumBlock(), sum) << c.name;
            EXPECT_EQ(field.blockCount, 60) << c.name;
            EXPECT_EQ(Upper(0)->value, 5) << c.name;
        }
        d.mgr.Cleanup();
    }
}

TEST_F(AdditionGame, TheClockEndsTheGameRetryStartsAfreshQuitShowsTheResults) {
    Start(2, 60);
    EXPECT_EQ(d.services.display.arrangedFor, kModeAddition);
    // The whole minute shows until a second has passed.
    ASSERT_GE(d.services.display.clocks.size(), 2u);
    EXPECT_EQ(d.services.display.clocks[0], 60u);
    EXPECT_EQ(d.services.display.clocks[1], 59u);
    ASSERT_TRUE(ClearSomeSum(d));
    d.PressKey(kKeyControl); // nothing to speed up here
    d.RunSeconds(62);
    d.ReleaseKey(kKeyControl);
    ASSERT_NE(d.OpenBox(), 0);
    EXPECT_EQ(d.services.BoxInfo(d.OpenBox())->text, u"Game Over");
    EXPECT_EQ(d.services.CountSounds(GameResources::kSoundFastRise), 0);
    const size_t shownBefore = d.services.display.clocks.size();
    d.Answer(MsgBoxResult::kOption1); // Retry
    d.Step(2);
    ASSERT_GT(d.services.display.clocks.size(), shownBefore);
    EXPECT_EQ(d.services.display.clocks[shownBefore], 60u);
    EXPECT_EQ(AddLogic(d).stats.sumsCleared, 0u);
    EXPECT_EQ(d.mgr.Elapsed(), GameDriver::kFrame);
    d.Step(120);
    ASSERT_TRUE(ClearSomeSum(d));
    ASSERT_TRUE(ClearSomeSum(d));
    d.RunSeconds(62);
    d.Answer(MsgBoxResult::kOption2); // Quit
    d.Step(2);
    EXPECT_FALSE(d.mgr.IsRunning());
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kResults);
    ASSERT_TRUE(d.services.additionResults.has_value());
    EXPECT_EQ(d.services.additionResults->sumsCleared, 2u);
    EXPECT_EQ(d.services.additionResults->timeLimit, 60u);
    EXPECT_NEAR(d.services.additionResults->playTime, 61.0f, 1.0f); // the clock is read once a second
    // The attempt lost to the clock was recorded when Retry started the next one.
    ASSERT_EQ(d.profile->addition.size(), 2u);
    EXPECT_EQ(d.profile->addition.front(), *d.services.additionResults);
}

TEST_F(AdditionGame, AnUntimedGameNeverEndsByItselfAndItsClockCountsUp) {
    Start(2);
    const uint32_t shown = d.services.display.clock;
    d.RunSeconds(100);
    EXPECT_EQ(d.OpenBox(), 0);
    EXPECT_TRUE(d.mgr.IsRunning());
    EXPECT_GE(d.services.display.clock, shown + 100);
    EXPECT_EQ(d.services.display.clock, static_cast<uint32_t>(d.mgr.Elapsed())) << "whole seconds of play";
}
