// A versus match played through two game managers and the referee, headless: the countdown,
// attack rows landing after their warning, the end and its records, a rematch, and a side fed
// from another computer.
#include "Match/VersusGame.h"

#include "Rules/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Versus : public ::testing::Test {
protected:
    Versus() : table_(CompositesUpTo(1500)) {}

    void Make(std::array<bool, 2> local = {true, true},
              std::array<IGameProfile*, 2> profiles = {nullptr, nullptr}, uint32_t timeLimit = 0) {
        VersusStart start;
        start.seed = 4242;
        start.difficulties = {2, 2};
        start.timeLimitSeconds = timeLimit;
        start.names = {u"Hanna", u"Carl"};
        start.countdownSeconds = 3.0f;
        match = std::make_unique<VersusGame>(start, services.Ports(), local, profiles);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            match->Update(kFrame);
    }
    GameFieldMult& Field(int side) const { return *match->Logic(side)->field; }

    // Empties a side's field and stacks `columns` on it; no new rows rise under a scripted field.
    void Script(int side, const std::vector<std::vector<CellSpec>>& columns) {
        GameFieldMult& field = Field(side);
        field.Clear();
        for (size_t c = 0; c < columns.size(); ++c)
            for (const CellSpec& spec : columns[c]) {
                auto block = std::make_unique<GameFieldBlockProduct>(spec.value, spec.isProduct);
                block->column = static_cast<int32_t>(c);
                field.PlaceBlock(std::move(block));
            }
        field.rowOffset = -1.0e9f;
    }
    // Clicks the block at (column, row) of a side's field, as the mouse or the keyboard would.
    void Click(int side, int column, int row) {
        GameFieldMult& field = Field(side);
        for (const auto& b : field.Blocks())
            if (b->column == column && static_cast<int>(b->y) == row * kBlockPixels) {
                const Point at = field.ScreenPosition(*b);
                field.OnMouseDown(kMouseLeft, {at.x + 27, at.y + 27});
                match->Update(kFrame);
                return;
            }
        FAIL() << "no block at " << column << "," << row;
    }
    // A clear of 24 = 2 x 2 x 2 x 3: four factors, an attack.
    void ClearFourFactors(int side) {
        Script(side, {{P(2)}, {P(2)}, {P(2)}, {P(3)}, {X(24)}});
        for (int c = 0; c < 5; ++c)
            Click(side, c, 0);
    }

    ProductTableFolder table_;
    HeadlessGameServices services;
    RecordingProfile left, right;
    std::unique_ptr<VersusGame> match;
};

} // namespace

TEST_F(Versus, CountdownThenBothPlayEqualFields) {
    Make();
    Run(2.9f);
    EXPECT_EQ(match->Referee().GetPhase(), VersusReferee::Phase::kCountdown);
    EXPECT_EQ(match->Manager(0)->Elapsed(), 0.0f);
    EXPECT_EQ(match->Manager(1)->Elapsed(), 0.0f);
    Run(10.0f);
    EXPECT_TRUE(match->Referee().IsPlaying());
    EXPECT_GT(match->Manager(0)->Elapsed(), 9.0f);
    const FieldSnapshot left = match->Snapshot(0), right = match->Snapshot(1);
    EXPECT_FALSE(left.blocks.empty());
    EXPECT_EQ(left, right);
    // The fields stand side by side, apart.
    EXPECT_NE(Field(0).rect.x, Field(1).rect.x);
}

TEST_F(Versus, AttackLandsOnTheOtherSideAfterTheWarning) {
    Make();
    Run(3.0f);
    Script(1, {{P(5), P(7)}, {P(5)}, {P(7)}, {P(11)}, {P(13)}});
    const size_t before = Field(1).Blocks().size();
    ClearFourFactors(0);
    EXPECT_EQ(match->Referee().Counts(0).attacksSent, 1);
    ASSERT_EQ(match->Referee().Warnings(1).size(), 1u);
    Run(0.8f);
    EXPECT_EQ(Field(1).Blocks().size(), before);
    Run(0.3f);
    EXPECT_EQ(match->Referee().Counts(1).attacksReceived, 1);
    EXPECT_GT(Field(1).Blocks().size(), before);
    // Pushed in from below: the 7 that stood on the 5 in the first column is a row higher.
    bool sevenRaised = false;
    for (const auto& b : Field(1).Blocks())
        sevenRaised = sevenRaised || (b->column == 0 && b->value == 7 && b->y >= 2 * kBlockPixels - 1);
    EXPECT_TRUE(sevenRaised);
    EXPECT_EQ(match->Referee().Counts(0).attacksReceived, 0);
}

TEST_F(Versus, TopOutEndsTheMatchAndBothHistoriesKeepIt) {
    struct Case {
        int loser;
        bool rightIsGuest;
    } cases[] = {{1, false}, {0, false}, {0, true}};
    for (const Case& c : cases) {
        left.multiplication.clear();
        right.multiplication.clear();
        Make({true, true}, {&left, c.rightIsGuest ? nullptr : &right});
        Run(3.0f);
        ClearFourFactors(1 - c.loser);
        GameFieldMult& full = Field(c.loser);
        full.Clear();
        for (int r = 0; r < 12; ++r)
            for (int col = 0; col < 5; ++col) {
                auto block = std::make_unique<GameFieldBlockProduct>(2, false);
                block->column = col;
                full.PlaceBlock(std::move(block));
            }
        // The rows go on rising under the full stack: it tops out at once.
        full.rowOffset = 0;
        Run(1.0f);
        ASSERT_TRUE(match->IsFinished()) << c.loser;
        const VersusOutcome& outcome = match->Referee().Outcome();
        EXPECT_EQ(outcome.winner, 1 - c.loser);
        EXPECT_EQ(outcome.reason, VersusEnd::kToppedOut);
        EXPECT_EQ(outcome.who, c.loser);
        ASSERT_TRUE(match->Record(0).has_value());
        ASSERT_TRUE(match->Record(1).has_value());
        EXPECT_EQ(match->Record(1 - c.loser)->clears, 1u);
        EXPECT_EQ(match->Record(1 - c.loser)->score,
                  static_cast<uint32_t>(match->Referee().Counts(1 - c.loser).score));

        ASSERT_EQ(left.multiplication.size(), 1u);
        EXPECT_TRUE(IsVersusMark(left.multiplication[0].focusMark));
        EXPECT_EQ(VersusResultOf(left.multiplication[0].focusMark),
                  c.loser == 0 ? VersusResult::kLost : VersusResult::kWon);
        EXPECT_EQ(left.multiplication[0].gameType, kModeKelvado);
        EXPECT_EQ(right.multiplication.size(), c.rightIsGuest ? 0u : 1u);
        if (!c.rightIsGuest) {
            EXPECT_EQ(VersusResultOf(right.multiplication[0].focusMark),
                      c.loser == 1 ? VersusResult::kLost : VersusResult::kWon);
        }
        // Nothing more happens after the end.
        Run(2.0f);
        EXPECT_EQ(left.multiplication.size(), 1u);
        match.reset();
    }
}

TEST_F(Versus, LeavingForfeitsAndARematchDealsAFreshMatch) {
    Make({true, true}, {&left, &right});
    Run(5.0f);
    match->Forfeit(0, VersusEnd::kLeft);
    ASSERT_TRUE(match->IsFinished());
    EXPECT_EQ(match->Referee().Outcome().winner, 1);
    EXPECT_EQ(VersusResultOf(left.multiplication.at(0).focusMark), VersusResult::kLost);
    EXPECT_EQ(VersusResultOf(right.multiplication.at(0).focusMark), VersusResult::kWon);
    const FieldSnapshot lastPicture = match->Snapshot(0);
    EXPECT_FALSE(lastPicture.blocks.empty());

    match->Rematch(99);
    EXPECT_FALSE(match->IsFinished());
    EXPECT_EQ(match->Referee().GetPhase(), VersusReferee::Phase::kCountdown);
    EXPECT_EQ(match->Referee().Counts(0), VersusCounts{});
    Run(6.0f);
    EXPECT_EQ(match->Snapshot(0), match->Snapshot(1));
    EXPECT_NE(match->Snapshot(0), lastPicture);
    EXPECT_EQ(left.multiplication.size(), 1u);
    match.reset(); // a match left unfinished still goes to the histories
    ASSERT_EQ(left.multiplication.size(), 2u);
    EXPECT_TRUE(IsVersusMark(left.multiplication[0].focusMark));
    EXPECT_EQ(VersusResultOf(left.multiplication[0].focusMark), VersusResult::kUnknown);
}

TEST_F(Versus, TheTimeLimitGivesTheHigherScoreTheWin) {
    Make({true, true}, {&left, &right}, 5);
    Run(3.0f);
    ClearFourFactors(1);
    Run(5.5f);
    ASSERT_TRUE(match->IsFinished());
    EXPECT_EQ(match->Referee().Outcome().reason, VersusEnd::kTime);
    EXPECT_EQ(match->Referee().Outcome().winner, 1);
    EXPECT_EQ(VersusResultOf(right.multiplication.at(0).focusMark), VersusResult::kWon);
}

TEST_F(Versus, ARemoteSideIsFedInAndTheLocalSidesDoingsComeOut) {
    Make({true, false}, {&left, nullptr});
    EXPECT_EQ(match->Manager(1), nullptr);
    Run(3.0f);

    FieldSnapshot picture;
    picture.blocks = {{30, 2, 0, 1, 1, SnapshotKind::kProduct}};
    picture.score = 77;
    match->RemoteSnapshot(picture);
    EXPECT_EQ(match->Snapshot(1), picture);
    EXPECT_EQ(match->Referee().Counts(1).score, 77);

    ClearFourFactors(0);
    EXPECT_EQ(match->TakeSentAttacks(0), 1);
    EXPECT_EQ(match->TakeSentAttacks(0), 0);

    match->RemoteAttack();
    const size_t before = Field(0).Blocks().size();
    Run(1.1f);
    EXPECT_EQ(match->Referee().Counts(0).attacksReceived, 1);
    EXPECT_GT(Field(0).Blocks().size(), before);

    VersusOutcome end;
    end.over = true;
    end.winner = 0;
    end.reason = VersusEnd::kConnectionLost;
    end.who = 1;
    match->RemoteEnd(end);
    ASSERT_TRUE(match->IsFinished());
    EXPECT_EQ(VersusResultOf(left.multiplication.at(0).focusMark), VersusResult::kWon);
}

TEST_F(Versus, OneGameTrackPlaysDuringTheMatchAndTheResultsStopIt) {
    struct Case {
        std::array<bool, 2> local;
    } cases[] = {{{true, true}}, {{false, true}}};
    for (const Case& c : cases) {
        services.streamsPlayed.clear();
        services.streamsFaded.clear();
        services.menuMusic.clear();
        Make(c.local);
        EXPECT_EQ(std::count(services.streamsPlayed.begin(), services.streamsPlayed.end(),
                             GameResources::kMusicGame),
                  1);
        ASSERT_FALSE(services.menuMusic.empty());
        EXPECT_EQ(services.menuMusic.back(), 0); // the menu music makes way
        Run(4.0f);
        match->Forfeit(c.local[0] ? 0 : 1, VersusEnd::kLeft);
        EXPECT_EQ(
            std::count(services.streamsFaded.begin(), services.streamsFaded.end(), GameResources::kMusicGame),
            1);
        EXPECT_EQ(services.menuMusic.back(), GameResources::kMusicMenu);
        match->Rematch(7);
        EXPECT_EQ(std::count(services.streamsPlayed.begin(), services.streamsPlayed.end(),
                             GameResources::kMusicGame),
                  2);
        match.reset();
    }
}

// The key a side's fast rise follows: the screen's Ctrl unless the side is given keys of its own.
TEST_F(Versus, EachSidesFastRiseFollowsItsOwnKey) {
    struct HeldKey : GameInput {
        bool IsControlKeyDown() override { return held; }
        bool held = false;
    } pageUp;
    Make();
    match->SetInput(1, &pageUp);
    Run(3.5f);
    for (bool ctrl : {false, true})
        for (bool page : {false, true}) {
            services.controlDown = ctrl;
            pageUp.held = page;
            match->Logic(0)->StartFastRise();
            match->Logic(1)->StartFastRise();
            Run(0.1f);
            EXPECT_EQ(match->Logic(0)->IsFastRiseOn(), ctrl) << ctrl << page;
            EXPECT_EQ(match->Logic(1)->IsFastRiseOn(), page) << ctrl << page;
        }
    // A rematch keeps each side's key.
    match->Forfeit(0, VersusEnd::kLeft);
    match->Rematch(5);
    Run(3.5f);
    services.controlDown = true;
    pageUp.held = false;
    match->Logic(1)->StartFastRise();
    Run(0.1f);
    EXPECT_FALSE(match->Logic(1)->IsFastRiseOn());
}
