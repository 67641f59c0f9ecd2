// What a two-player match needs from a game: fields dealt from a seed, rows pushed in by the
// opponent, a report of every clear and mistake, and a picture of the field for the other side.
#include "GameDriver.h"

#include "Rules/FieldSnapshot.h"
#include "Rules/GameEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct EventLog : GameEventSink {
    void OnClear(const ClearReport& clear) override { clears.push_back(clear); }
    void OnMistake() override { ++mistakes; }
    void OnToppedOut() override { ++toppedOut; }
    std::vector<ClearReport> clears;
    int mistakes = 0;
    int toppedOut = 0;
};

std::vector<int32_t> Values(const GameFieldMult::Row& row) {
    std::vector<int32_t> values;
    for (const auto& block : row)
        values.push_back(block->value);
    return values;
}

// The field as rows of (column, y, value), for comparing two fields block for block.
std::vector<std::tuple<int32_t, int32_t, int32_t>> Layout(const GameFieldMult& field) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> cells;
    for (const auto& b : field.Blocks())
        cells.emplace_back(b->column, static_cast<int32_t>(b->y), b->value);
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::vector<std::vector<CellSpec>> Rows(int rows) {
    return std::vector<std::vector<CellSpec>>(5, std::vector<CellSpec>(rows, P(2)));
}

class MatchHooks : public ::testing::Test {
protected:
    MatchHooks() : table_(CompositesUpTo(1500)) {}
    ProductTableFolder table_;
};

} // namespace

TEST_F(MatchHooks, EqualSeedsDealEqualFieldsWhateverElseIsDrawn) {
    struct Case {
        int32_t difficultyA, difficultyB;
        uint32_t seedA, seedB;
        bool equal;
    } cases[] = {
        {2, 2, 77, 77, true},
        {7, 7, 123456, 123456, true},
        {2, 2, 77, 78, false},
        {2, 7, 77, 77, false},
    };
    for (const Case& c : cases) {
        GameDriver a, b;
        a.mgr.SetSeed(c.seedA);
        b.mgr.SetSeed(c.seedB);
        // Different process-wide seeds, and draws between the starts: none of it may leak in.
        ASSERT_TRUE(a.Start(kModeKelvado, c.difficultyA, 1));
        for (int i = 0; i < 17; ++i)
            (void)std::rand();
        ASSERT_TRUE(b.Start(kModeKelvado, c.difficultyB, 2));
        a.RunSeconds(20);
        b.RunSeconds(20);
        EXPECT_EQ(Layout(a.Field()) == Layout(b.Field()), c.equal)
            << c.difficultyA << "/" << c.difficultyB << " " << c.seedA << "/" << c.seedB;
        EXPECT_EQ(Values(a.Logic().GenerateRow()) == Values(b.Logic().GenerateRow()), c.equal);
    }
}

TEST_F(MatchHooks, RetryDealsTheSameFieldAgainFromAFixedSeed) {
    GameDriver d;
    d.mgr.SetSeed(9);
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 1));
    d.Step();
    const auto first = Layout(d.Field());
    d.RunSeconds(5);
    d.mgr.RequestRestart();
    d.Step();
    EXPECT_EQ(Layout(d.Field()), first);
    d.mgr.SetSeed(std::nullopt);
    d.mgr.RequestRestart();
    d.Step();
    // Without a fixed seed each attempt is dealt afresh (15 blocks or more: equal by chance
    // practically never).
    EXPECT_NE(Layout(d.Field()), first);
}

TEST_F(MatchHooks, SinglePlayerGamesFollowTheProgramsRandomNumbers) {
    // Without a seed of its own a game is as repeatable as the program's random numbers are.
    GameDriver a, b, c;
    ASSERT_TRUE(a.Start(kModeKelvado, 2, 31));
    ASSERT_TRUE(b.Start(kModeKelvado, 2, 31));
    ASSERT_TRUE(c.Start(kModeKelvado, 2, 32));
    EXPECT_EQ(Layout(a.Field()), Layout(b.Field()));
    EXPECT_NE(Layout(a.Field()), Layout(c.Field()));
}

TEST_F(MatchHooks, AttackRowRaisesEveryColumnByOneRowOfTheGamesOwnBlocks) {
    GameDriver hit, twin;
    hit.mgr.SetSeed(5);
    twin.mgr.SetSeed(5);
    ASSERT_TRUE(hit.Start(kModeKelvado, 2, 1));
    ASSERT_TRUE(twin.Start(kModeKelvado, 2, 1));
    const std::vector<std::vector<CellSpec>> script = {{P(2), P(3)}, {X(6)}, {}, {P(5), P(7), X(35)}, {P(2)}};
    hit.ScriptField(script);
    twin.ScriptField(script);
    const auto before = Layout(hit.Field());

    hit.Logic().ReceiveAttackRow();
    const GameFieldMult::Row expected = twin.Logic().GenerateRow();

    // Every block that was there stands one cell higher; the new row fills the bottom.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> raised;
    for (auto [column, y, value] : before)
        raised.emplace_back(column, y + kBlockPixels, value);
    std::vector<int32_t> bottom;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> rest;
    for (auto cell : Layout(hit.Field())) {
        if (std::get<1>(cell) == 0)
            bottom.push_back(std::get<2>(cell));
        else
            rest.push_back(cell);
    }
    std::sort(raised.begin(), raised.end());
    EXPECT_EQ(rest, raised);
    std::vector<int32_t> expectedBottom = Values(expected);
    EXPECT_EQ(bottom, expectedBottom);
    for (int c = 0; c < kFieldColumns; ++c) {
        ASSERT_FALSE(hit.Field().Columns()[c].empty()) << c;
        EXPECT_EQ(hit.Field().Columns()[c].front()->y, 0.0f) << c;
    }

    // Nothing falls or moves apart afterwards: the stack stays as pushed (new rows stay off,
    // as in every scripted field).
    hit.Field().rowOffset = -1.0e9f;
    const auto pushed = Layout(hit.Field());
    hit.Step(30);
    EXPECT_EQ(Layout(hit.Field()), pushed);
    EXPECT_FALSE(hit.Field().IsToppedOut());
}

TEST_F(MatchHooks, AttackRowUnderAWaitingRowLiftsItIntoView) {
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 4));
    d.RunSeconds(3); // the first rising row is part way up
    float lowest = 0;
    for (const auto& b : d.Field().Blocks())
        lowest = std::min(lowest, b->y);
    ASSERT_LT(lowest, 0.0f);
    const size_t blocks = d.Field().Blocks().size();
    d.Logic().ReceiveAttackRow();
    EXPECT_GT(d.Field().Blocks().size(), blocks);
    float lowestAfter = 0;
    for (const auto& b : d.Field().Blocks())
        lowestAfter = std::min(lowestAfter, b->y);
    EXPECT_EQ(lowestAfter, lowest);
    EXPECT_EQ(d.Field().rowOffset, lowest);
}

TEST_F(MatchHooks, AttackRowTopsOutAFullFieldAndTheListenerHearsItOnce) {
    struct Case {
        int rows;
        bool toppedOut;
    } cases[] = {{10, false}, {11, false}, {12, true}};
    for (const Case& c : cases) {
        GameDriver d;
        EventLog log;
        d.mgr.SetEventSink(&log);
        ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
        d.ScriptField(Rows(c.rows));
        d.Logic().ReceiveAttackRow();
        d.Field().rowOffset = -1.0e9f; // only the pushed row may reach the top
        EXPECT_EQ(d.Field().IsToppedOut(), c.toppedOut) << c.rows;
        d.Step(60);
        EXPECT_EQ(log.toppedOut, c.toppedOut ? 1 : 0) << c.rows;
        // The match decides what follows: no "Game Over" box, the game still runs.
        EXPECT_EQ(d.OpenBox(), 0);
        EXPECT_TRUE(d.mgr.IsRunning());
    }
}

TEST_F(MatchHooks, WithAListenerTheClockEndsNothing) {
    GameDriver d;
    EventLog log;
    d.mgr.SetEventSink(&log);
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1, {}, 2));
    d.ScriptField({});
    d.RunSeconds(4);
    EXPECT_EQ(d.OpenBox(), 0);
    EXPECT_TRUE(d.mgr.IsRunning());
    EXPECT_EQ(log.toppedOut, 0);
}

TEST_F(MatchHooks, EveryClearAndMistakeIsReportedOnce) {
    GameDriver d;
    EventLog log;
    d.mgr.SetEventSink(&log);
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.ScriptField({{X(6)}, {X(10), X(30)}, {P(2), P(2)}, {P(3), P(3)}, {P(5), X(8)}});
    // A plain clear of 6 = 2 x 3, then the static 10 = 2 x 5: a chain begins.
    d.ClickCell(2, 0);
    d.ClickCell(3, 0);
    d.ClickCell(0, 0);
    d.Settle();
    d.ClickCell(2, 0);
    d.ClickCell(4, 0);
    d.ClickCell(1, 0);
    d.Settle();
    ASSERT_EQ(log.clears.size(), 2u);
    EXPECT_EQ(log.clears[0].chain, 0u);
    EXPECT_EQ(log.clears[0].factors, 2u);
    EXPECT_EQ(log.clears[0].scoreAfter, 10u);
    EXPECT_EQ(log.clears[1].chain, 1u);
    EXPECT_EQ(log.clears[1].scoreAfter, d.Logic().stats.score);
    EXPECT_EQ(log.mistakes, 0);

    // 3 is not 8; the combo block used on a product of its own value is a mistake too.
    d.ClickCell(3, 0);
    d.ClickCell(4, 0);
    d.Settle();
    EXPECT_EQ(log.mistakes, 1);
    d.Kelvado()->SetComboBlock(std::make_unique<GameFieldBlockProduct>(30, true));
    d.ClickCombo();
    d.ClickCell(1, 0);
    EXPECT_EQ(log.mistakes, 2);
    EXPECT_EQ(log.clears.size(), 2u);
    d.Step(30);
    EXPECT_EQ(log.clears.size(), 2u);
    EXPECT_EQ(log.mistakes, 2);
}

TEST_F(MatchHooks, SnapshotShowsTheBlocksOnViewAndTheScores) {
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.ScriptField({{P(2), P(3)}, {X(144)}, {}, {P(5)}, {X(35)}});
    d.Logic().stats.score = 321;
    d.Logic().chain = 2;
    d.Logic().level = 4;
    d.Kelvado()->SetComboBlock(std::make_unique<GameFieldBlockProduct>(12, true));
    // A block still under the bottom edge is not on view.
    auto hidden = std::make_unique<GameFieldBlockProduct>(7, false);
    hidden->column = 2;
    GameFieldMult::Row row;
    row.push_back(std::move(hidden));
    d.Field().AddRisingRow(std::move(row));

    const FieldSnapshot snapshot = TakeFieldSnapshot(d.Logic());
    EXPECT_EQ(snapshot.score, 321u);
    EXPECT_EQ(snapshot.chain, 2u);
    EXPECT_EQ(snapshot.level, 4);
    EXPECT_FALSE(snapshot.toppedOut);
    std::vector<SnapshotBlock> expected = {
        {2, 0, 0, 1, 1, SnapshotKind::kPrime},     {3, 0, 55, 1, 1, SnapshotKind::kPrime},
        {144, 1, 0, 2, 1, SnapshotKind::kProduct}, {5, 3, 0, 1, 1, SnapshotKind::kPrime},
        {35, 4, 0, 1, 1, SnapshotKind::kProduct},  {12, -1, 605, 1, 1, SnapshotKind::kCombo},
    };
    auto sorted = snapshot.blocks;
    auto key = [](const SnapshotBlock& b) { return std::tuple(b.column, b.y); };
    std::sort(sorted.begin(), sorted.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    std::sort(expected.begin(), expected.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    EXPECT_EQ(sorted, expected);
}
