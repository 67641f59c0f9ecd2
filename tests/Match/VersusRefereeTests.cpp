// The referee of a versus match, fed side events and the time by hand.
#include "Match/VersusReferee.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

namespace {

// A match with no countdown, already being played.
VersusReferee Playing(float timeLimit = 0) {
    return VersusReferee(VersusSettings{0, timeLimit});
}

TEST(VersusRefereeTest, NothingCountsDuringTheCountdownAndTheTimeLeftOverStartsThePlay) {
    VersusReferee referee(VersusSettings{3.0f, 60.0f});
    EXPECT_EQ(referee.GetPhase(), VersusReferee::Phase::kCountdown);
    referee.Update(2.0f);
    EXPECT_FLOAT_EQ(referee.CountdownLeft(), 1.0f);
    referee.Cleared(0, 3, 5, 400);
    referee.Mistake(1);
    referee.ToppedOut(1);
    EXPECT_EQ(referee.Counts(0), VersusCounts{});
    EXPECT_EQ(referee.Counts(1), VersusCounts{});
    EXPECT_FALSE(referee.IsOver());
    EXPECT_EQ(referee.TakeSentAttacks(0), 0);

    referee.Update(1.5f);
    EXPECT_TRUE(referee.IsPlaying());
    EXPECT_FLOAT_EQ(referee.CountdownLeft(), 0);
    EXPECT_FLOAT_EQ(referee.PlayedSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(referee.TimeLeft(), 59.5f);
}

TEST(VersusRefereeTest, ChainsOfTwoOrMoreAndProductsOfFourOrMoreFactorsAttack) {
    struct Case {
        int32_t chain, factors;
        bool attack;
    };
    const Case cases[] = {{1, 1, false}, {1, 2, false}, {1, 3, false}, {2, 1, true},
                          {1, 4, true},  {5, 2, true},  {0, 0, false}, {2, 4, true}};
    for (const Case& c : cases) {
        VersusReferee referee = Playing();
        referee.Cleared(1, c.chain, c.factors, 120);
        const int32_t expected = c.attack ? 1 : 0;
        EXPECT_EQ(referee.Counts(1).attacksSent, expected) << c.chain << " " << c.factors;
        EXPECT_EQ(referee.TakeSentAttacks(1), expected) << c.chain << " " << c.factors;
        EXPECT_EQ(referee.Warnings(0).size(), static_cast<size_t>(expected));
        EXPECT_THAT(referee.Warnings(1), IsEmpty()) << "an attack never lands on its sender";
        EXPECT_EQ(referee.Counts(1).productsCleared, 1);
        EXPECT_EQ(referee.Counts(1).score, 120);
    }
}

TEST(VersusRefereeTest, AnAttackRowLandsOnceAfterItsWarning) {
    VersusReferee referee = Playing();
    referee.Cleared(0, 2, 2, 50);
    referee.Update(0.4f);
    referee.Cleared(0, 3, 2, 90);
    EXPECT_THAT(referee.Warnings(1), ElementsAre(FloatNear(0.6f, 1e-4f), FloatNear(1.0f, 1e-4f)));
    EXPECT_EQ(referee.TakeLandingRows(1), 0) << "nothing lands before its warning ran out";

    referee.Update(0.7f);
    EXPECT_THAT(referee.Warnings(1), ElementsAre(FloatNear(0.3f, 1e-4f)));
    EXPECT_EQ(referee.TakeLandingRows(1), 1);
    EXPECT_EQ(referee.TakeLandingRows(1), 0) << "a landed row is taken once";
    EXPECT_EQ(referee.Counts(1).attacksReceived, 1);

    referee.Update(0.3f);
    EXPECT_THAT(referee.Warnings(1), IsEmpty());
    EXPECT_EQ(referee.TakeLandingRows(1), 1);
    EXPECT_EQ(referee.TakeLandingRows(0), 0);
    EXPECT_EQ(referee.Counts(0).attacksSent, 2);
    EXPECT_EQ(referee.Counts(1).attacksReceived, 2);
    EXPECT_EQ(referee.Counts(0).attacksReceived, 0);
    EXPECT_EQ(referee.TakeSentAttacks(0), 2);
    EXPECT_EQ(referee.TakeSentAttacks(0), 0);
}

TEST(VersusRefereeTest, TheFirstSideToTopOutLosesAndNothingCountsAfterwards) {
    VersusReferee referee = Playing();
    referee.Cleared(1, 1, 5, 70); // a row on its way to the left side
    referee.Mistake(0);
    referee.ToppedOut(1);
    referee.ToppedOut(0);
    EXPECT_EQ(referee.Outcome(), (VersusOutcome{true, 0, VersusEnd::kToppedOut, 1}));
    referee.Cleared(0, 4, 4, 999);
    referee.Mistake(0);
    referee.Update(2.0f);
    EXPECT_EQ(referee.TakeLandingRows(0), 0) << "rows on their way are dropped at the end";
    EXPECT_THAT(referee.Warnings(0), IsEmpty());
    EXPECT_EQ(referee.Counts(0), (VersusCounts{0, 0, 1, 0, 0}));
    EXPECT_EQ(referee.Counts(1), (VersusCounts{70, 1, 0, 1, 0}));
}

TEST(VersusRefereeTest, WhenTheTimeLimitEndsTheHigherScoreWinsAndEqualScoresDraw) {
    struct Case {
        int32_t left, right;
        int winner;
    };
    const Case cases[] = {
        {300, 200, 0}, {200, 300, 1}, {250, 250, VersusOutcome::kDraw}, {0, 0, VersusOutcome::kDraw}};
    for (const Case& c : cases) {
        VersusReferee referee = Playing(90.0f);
        referee.Cleared(0, 1, 2, c.left);
        referee.Cleared(1, 1, 2, c.right);
        referee.Update(89.9f);
        EXPECT_FALSE(referee.IsOver());
        referee.Update(0.2f);
        EXPECT_EQ(referee.Outcome(),
                  (VersusOutcome{true, c.winner, VersusEnd::kTime, VersusOutcome::kNobody}))
            << c.left << " : " << c.right;
        EXPECT_FLOAT_EQ(referee.TimeLeft(), 0);
    }
    VersusReferee endless = Playing();
    endless.Update(100000.0f);
    EXPECT_FALSE(endless.IsOver()) << "without a time limit only the fields end the match";
}

TEST(VersusRefereeTest, AForfeitLosesWithItsReasonEvenDuringTheCountdown) {
    struct Case {
        VersusEnd given, kept;
    };
    const Case cases[] = {{VersusEnd::kLeft, VersusEnd::kLeft},
                          {VersusEnd::kWindowClosed, VersusEnd::kWindowClosed},
                          {VersusEnd::kConnectionLost, VersusEnd::kConnectionLost},
                          {VersusEnd::kNone, VersusEnd::kLeft},
                          {VersusEnd::kTime, VersusEnd::kLeft}};
    for (const Case& c : cases) {
        VersusReferee referee;
        referee.Forfeit(0, c.given);
        EXPECT_EQ(referee.Outcome(), (VersusOutcome{true, 1, c.kept, 0}));
        referee.Forfeit(1, VersusEnd::kLeft);
        EXPECT_EQ(referee.Outcome().winner, 1) << "the first end stands";
    }
}

TEST(VersusRefereeTest, ANetworkedSideIsToldItsOpponentsAttacksScoreAndEnd) {
    VersusReferee referee = Playing();
    referee.AttackFrom(1);
    referee.SetScore(1, 480);
    EXPECT_EQ(referee.Counts(1).attacksSent, 1);
    EXPECT_EQ(referee.Counts(1).score, 480);
    referee.Update(1.0f);
    EXPECT_EQ(referee.TakeLandingRows(0), 1);

    referee.End({true, 1, VersusEnd::kToppedOut, 0});
    EXPECT_EQ(referee.Outcome(), (VersusOutcome{true, 1, VersusEnd::kToppedOut, 0}));
    referee.SetCounts(1, {480, 7, 2, 1, 0});
    EXPECT_EQ(referee.Counts(1), (VersusCounts{480, 7, 2, 1, 0}));
    referee.End({true, 0, VersusEnd::kLeft, 1});
    EXPECT_EQ(referee.Outcome().winner, 1) << "the first end stands";
}

TEST(VersusRefereeTest, TheOutcomeIsToldWithBothNames) {
    struct Case {
        VersusOutcome outcome;
        const char16_t* text;
    };
    const Case cases[] = {
        {{true, 0, VersusEnd::kToppedOut, 1}, u"Hanna wins: Carl's stack reached the top."},
        {{true, 1, VersusEnd::kTime, VersusOutcome::kNobody},
         u"Carl wins: time is up, and Carl has the higher score."},
        {{true, VersusOutcome::kDraw, VersusEnd::kTime, VersusOutcome::kNobody},
         u"A draw: time is up with equal scores."},
        {{true, 1, VersusEnd::kLeft, 0}, u"Carl wins: Hanna left the game."},
        {{true, 0, VersusEnd::kWindowClosed, 1}, u"Hanna wins: Carl closed the game."},
        {{true, 0, VersusEnd::kConnectionLost, 1}, u"Hanna wins: the connection to Carl was lost."},
        {{}, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersusOutcomeText(c.outcome, u"Hanna", u"Carl"), c.text);
}

} // namespace
