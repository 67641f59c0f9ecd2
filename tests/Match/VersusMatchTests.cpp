// The networked versus match without sockets or screens: the host's match and the joined player's
// wired through an in-memory pipe that can delay, reorder, repeat and lose messages, the time given
// frame by frame.
#include "Match/VersusMatch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

using ::testing::ElementsAre;

namespace {

// How the pipe between the two computers treats what goes through it.
struct PipeWeather {
    float maxDelay = 0; // each message is delayed between none and this many seconds
    double repeat = 0;  // the chance that a message arrives twice
    double lose = 0;    // the chance that an attack or its acknowledgement is lost
    const char* name = "calm";
};

class Pipe {
public:
    explicit Pipe(PipeWeather weather = {}) : weather_(weather) {}
    void Put(float now, const MatchMessage& message) {
        const bool losable =
            std::holds_alternative<NetMsgAttack>(message) || std::holds_alternative<NetMsgAttackAck>(message);
        if (losable && Chance(weather_.lose))
            return;
        const int copies = Chance(weather_.repeat) ? 2 : 1;
        for (int i = 0; i < copies; ++i)
            inFlight_.push_back({now + Delay(), message});
    }
    // What arrived by `now`, in the order of arrival.
    std::vector<MatchMessage> Take(float now) {
        std::stable_sort(inFlight_.begin(), inFlight_.end(),
                         [](const Flying& a, const Flying& b) { return a.at < b.at; });
        std::vector<MatchMessage> arrived;
        auto it = inFlight_.begin();
        for (; it != inFlight_.end() && it->at <= now; ++it)
            arrived.push_back(it->message);
        inFlight_.erase(inFlight_.begin(), it);
        return arrived;
    }
    void Clear() { inFlight_.clear(); }

private:
    struct Flying {
        float at;
        MatchMessage message;
    };
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    float Delay() {
        return weather_.maxDelay > 0 ? std::uniform_real_distribution<float>(0, weather_.maxDelay)(random_)
                                     : 0;
    }
    PipeWeather weather_;
    std::mt19937 random_{20261217};
    std::vector<Flying> inFlight_;
};

VersusMatchStart HostStart(float timeLimit = 0) {
    VersusMatchStart start;
    start.seed = 0xC0FFEE;
    start.hostDifficulty = 4;
    start.clientDifficulty = 1;
    start.timeLimitSeconds = timeLimit;
    start.hostName = u"Hanna";
    start.clientName = u"Carl";
    return start;
}

// The host's match and the joined player's. The host's start message is carried to the joined
// player's room, which makes its match from it, as the rooms do.
class MatchPair {
public:
    explicit MatchPair(PipeWeather weather = {}, float timeLimit = 0)
        : toHost(weather), toJoined(weather), host(HostStart(timeLimit)) {
        Carry(host, toJoined, hostActions);
        std::vector<MatchMessage> first = toJoined.Take(1e9f);
        const auto* start = first.empty() ? nullptr : std::get_if<NetMsgMatchStart>(&first.front());
        EXPECT_TRUE(start) << "the host sends the start first";
        VersusMatchStart joinedStart = start ? FromStartMessage(*start) : VersusMatchStart{};
        joinedStart.hostName = u"Hanna";
        joinedStart.clientName = u"Carl";
        joinedStart.localSide = 1;
        joined = VersusMatch(joinedStart);
        Carry(joined, toHost, joinedActions);
    }

    void Frame(float seconds = 1.0f / 60) {
        now += seconds;
        if (hostRuns) {
            host.Update(seconds, hostLink,
                        hostLink == MatchLink::kConnected ? toHost.Take(now) : NoMessages());
            Carry(host, toJoined, hostActions);
        }
        if (joinedRuns) {
            joined.Update(seconds, joinedLink,
                          joinedLink == MatchLink::kConnected ? toJoined.Take(now) : NoMessages());
            Carry(joined, toHost, joinedActions);
        }
    }
    void Frames(float seconds, float frame = 1.0f / 60) {
        for (float t = 0; t < seconds; t += frame)
            Frame(frame);
    }
    bool FramesUntil(const std::function<bool()>& done, float limit = 60.0f) {
        for (float t = 0; t < limit && !done(); t += 1.0f / 60)
            Frame();
        return done();
    }
    void PlayBoth() {
        ASSERT_TRUE(FramesUntil([&] { return host.Referee().IsPlaying() && joined.Referee().IsPlaying(); }));
    }

    void Carry(VersusMatch& match, Pipe& to, std::vector<MatchAction>& kept) {
        for (MatchAction& action : match.TakeActions()) {
            if (action.kind == MatchAction::kSend) {
                ++sent[&match == &host][action.message.index()];
                if (pipeOpen)
                    to.Put(now, action.message);
                continue;
            }
            kept.push_back(std::move(action));
        }
    }
    static std::vector<MatchMessage> NoMessages() { return {}; }
    static size_t Count(const std::vector<MatchAction>& actions, MatchAction::Kind kind) {
        return static_cast<size_t>(std::count_if(actions.begin(), actions.end(),
                                                 [kind](const MatchAction& a) { return a.kind == kind; }));
    }
    size_t SentByHost(size_t kind) const { return sent[1][kind]; }
    size_t SentByJoined(size_t kind) const { return sent[0][kind]; }

    float now = 0;
    Pipe toHost, toJoined;
    VersusMatch host;
    VersusMatch joined;
    bool hostRuns = true, joinedRuns = true, pipeOpen = true;
    MatchLink hostLink = MatchLink::kConnected, joinedLink = MatchLink::kConnected;
    std::vector<MatchAction> hostActions, joinedActions;
    size_t sent[2][std::variant_size_v<MatchMessage>] = {};
};

constexpr size_t kStartMsg = 0, kSnapshotMsg = 1, kAttackMsg = 2;

TEST(VersusMatchTest, TheHostsStartReachesBothFieldsWhichCountDownAndShowEachOtherLive) {
    MatchPair pair;
    ASSERT_EQ(MatchPair::Count(pair.hostActions, MatchAction::kStart), 1u);
    ASSERT_EQ(MatchPair::Count(pair.joinedActions, MatchAction::kStart), 1u);
    const VersusMatchStart& seen = pair.joined.Start();
    EXPECT_EQ(seen.seed, 0xC0FFEEu);
    EXPECT_EQ(seen.hostDifficulty, 4);
    EXPECT_EQ(seen.clientDifficulty, 1);
    EXPECT_FLOAT_EQ(seen.countdownSeconds, 3.0f);
    EXPECT_EQ(seen.localSide, 1);
    EXPECT_EQ(pair.host.LocalSide(), 0);

    pair.host.SetOwnView({{{12, 0, 1, 1, true, 0}, {3, 1, 1, 1, false, 0}}, 40, 2, 1});
    pair.joined.SetOwnView({{{35, 4, 1, 1, true, 2}}, 15, 1, 0});
    pair.Frames(2.9f);
    EXPECT_EQ(pair.host.Referee().GetPhase(), VersusReferee::Phase::kCountdown);
    pair.Frames(0.2f);
    EXPECT_TRUE(pair.host.Referee().IsPlaying());
    EXPECT_TRUE(pair.joined.Referee().IsPlaying());

    EXPECT_THAT(pair.joined.OpponentBlocks(5, 10),
                ElementsAre(FieldViewBlock{12, 0, 1, 1, true, 0}, FieldViewBlock{3, 1, 1, 1, false, 0}));
    EXPECT_THAT(pair.host.OpponentBlocks(5, 10), ElementsAre(FieldViewBlock{35, 4, 1, 1, true, 2}));
    EXPECT_EQ(pair.host.OpponentView().level, 1);
    EXPECT_EQ(pair.joined.OpponentView().combo, 1);
    EXPECT_EQ(pair.joined.Referee().Counts(0).score, 40) << "the opponent's score comes with its view";

    // Ten more seconds: each side shows its field more than five times a second.
    const size_t before = pair.SentByHost(kSnapshotMsg);
    pair.Frames(10.0f);
    EXPECT_GE(pair.SentByHost(kSnapshotMsg) - before, 50u);
    EXPECT_LE(pair.SentByHost(kSnapshotMsg) - before, 60u);
    EXPECT_EQ(pair.SentByHost(kStartMsg), 1u);
}

// A clear's picture does not wait for the pace: it goes out in the next frame, or as soon as a
// moment has passed since the last picture.
TEST(VersusMatchTest, AClearsPictureGoesOutWithoutWaitingForThePace) {
    MatchPair pair;
    pair.PlayBoth();
    struct Case {
        float sinceLastPicture;
        bool inTheNextFrame;
    };
    int32_t score = 0;
    for (const Case c : {Case{0.1f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.sinceLastPicture);
        const size_t paced = pair.SentByHost(kSnapshotMsg);
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.SentByHost(kSnapshotMsg) > paced; }));
        pair.Frames(c.sinceLastPicture);
        const size_t before = pair.SentByHost(kSnapshotMsg);
        score += 25;
        pair.host.Cleared(1, 2, score);
        pair.host.SetOwnView({{}, score, 1, 0});
        const float cleared = pair.now;
        pair.Frame();
        EXPECT_EQ(pair.SentByHost(kSnapshotMsg), before + (c.inTheNextFrame ? 1 : 0));
        ASSERT_TRUE(pair.FramesUntil(
            [&] { return pair.joined.OpponentView().score == static_cast<uint32_t>(score); }));
        EXPECT_LE(pair.now - cleared, VersusMatch::kQuickSnapshotSeconds + 2.0f / 60)
            << "well before the pace";
    }
}

TEST(VersusMatchTest, EveryAttackLandsExactlyOnceWhateverThePipeDoes) {
    const PipeWeather weathers[] = {
        {0, 0, 0, "calm"},
        {0.8f, 0, 0, "delayed and reordered"},
        {0.5f, 0.5, 0, "repeated"},
        {0.3f, 0.3, 0.4, "lossy"},
    };
    for (const PipeWeather& weather : weathers) {
        SCOPED_TRACE(weather.name);
        MatchPair pair(weather);
        pair.PlayBoth();
        int32_t landedOnJoined = 0, landedOnHost = 0;
        for (int i = 0; i < 20; ++i) {
            pair.host.Cleared(2, 2, 10 * i); // continues a chain
            if (i % 4 == 0)
                pair.joined.Cleared(1, 4, 5 * i); // four factors
            pair.host.Cleared(1, 2, 10 * i);      // no attack
            pair.Frames(0.1f);
            landedOnJoined += pair.joined.TakeLandingRows();
            landedOnHost += pair.host.TakeLandingRows();
        }
        pair.Frames(5.0f);
        landedOnJoined += pair.joined.TakeLandingRows();
        landedOnHost += pair.host.TakeLandingRows();
        EXPECT_EQ(landedOnJoined, 20);
        EXPECT_EQ(landedOnHost, 5);
        EXPECT_EQ(pair.joined.Referee().Counts(0).attacksSent, 20);
        EXPECT_EQ(pair.joined.Referee().Counts(1).attacksReceived, 20);
        EXPECT_EQ(pair.host.Referee().Counts(0).attacksSent, 20);
        EXPECT_EQ(pair.host.Referee().Counts(0).attacksReceived, 5);

        // Everything was acknowledged: nothing is sent again.
        const size_t attacks = pair.SentByHost(kAttackMsg);
        pair.Frames(2.0f);
        EXPECT_EQ(pair.SentByHost(kAttackMsg), attacks);
        EXPECT_FALSE(pair.host.Referee().IsOver());
    }
}

TEST(VersusMatchTest, AnAttackArrivingBeforeThisSidesPlayBeganLandsOnceItHas) {
    MatchPair pair;
    NetMsgAttack early;
    early.round = 1;
    early.sequence = 1;
    pair.joined.Update(0.1f, MatchLink::kConnected, {early, early});
    EXPECT_EQ(pair.joined.Referee().GetPhase(), VersusReferee::Phase::kCountdown);
    pair.joined.Update(3.0f, MatchLink::kConnected, {});
    EXPECT_THAT(pair.joined.Referee().Warnings(1), ElementsAre(1.0f));
    pair.joined.Update(1.0f, MatchLink::kConnected, {early});
    EXPECT_EQ(pair.joined.TakeLandingRows(), 1);
    EXPECT_EQ(pair.joined.Referee().Counts(0).attacksSent, 1);
}

// Each way a match ends, seen from both computers, with both sides' final counts.
TEST(VersusMatchTest, BothSidesAgreeOnEveryEnd) {
    struct Case {
        const char* what;
        float timeLimit;
        std::function<void(MatchPair&)> end;
        VersusOutcome outcome;
        bool countsExchanged;
    };
    const Case cases[] = {
        {"the host tops out",
         0,
         [](MatchPair& p) { p.host.ToppedOut(); },
         {true, 1, VersusEnd::kToppedOut, 0},
         true},
        {"the joined player tops out",
         0,
         [](MatchPair& p) { p.joined.ToppedOut(); },
         {true, 0, VersusEnd::kToppedOut, 1},
         true},
        {"time, the joined player ahead",
         20,
         [](MatchPair& p) { p.joined.Cleared(1, 2, 90); },
         {true, 1, VersusEnd::kTime, VersusOutcome::kNobody},
         true},
        {"time, equal scores",
         20,
         [](MatchPair& p) {
             p.joined.Cleared(1, 2, 60);
             p.host.Cleared(1, 3, 60);
         },
         {true, VersusOutcome::kDraw, VersusEnd::kTime, VersusOutcome::kNobody},
         true},
        {"the joined player leaves",
         0,
         [](MatchPair& p) { p.joined.Forfeit(VersusEnd::kLeft); },
         {true, 0, VersusEnd::kLeft, 1},
         true},
        {"the host closes the window",
         0,
         [](MatchPair& p) { p.host.Forfeit(VersusEnd::kWindowClosed); },
         {true, 1, VersusEnd::kWindowClosed, 0},
         true},
        {"the connection is lost",
         0,
         [](MatchPair& p) {
             p.hostLink = MatchLink::kLost;
             p.joinedLink = MatchLink::kLost;
         },
         {},
         false},
        {"the joined player's computer goes silent",
         0,
         [](MatchPair& p) {
             p.joinedRuns = false;
             p.toHost.Clear();
         },
         {true, 0, VersusEnd::kConnectionLost, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchPair pair({0.05f, 0, 0, "short delay"}, c.timeLimit);
        pair.PlayBoth();
        pair.host.Cleared(1, 2, 30);
        pair.host.Mistake();
        pair.Frames(1.0f);
        c.end(pair);
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.host.Referee().IsOver(); }, 40.0f));
        pair.Frames(1.0f);
        if (std::string(c.what) == "the connection is lost") {
            // Each side sees the other gone.
            EXPECT_EQ(pair.host.Referee().Outcome(), (VersusOutcome{true, 0, VersusEnd::kConnectionLost, 1}));
            EXPECT_EQ(pair.joined.Referee().Outcome(),
                      (VersusOutcome{true, 1, VersusEnd::kConnectionLost, 0}));
            EXPECT_TRUE(pair.host.OpponentGone());
            continue;
        }
        EXPECT_EQ(pair.host.Referee().Outcome(), c.outcome);
        EXPECT_EQ(MatchPair::Count(pair.hostActions, MatchAction::kEnded), 1u);
        if (!c.countsExchanged)
            continue;
        EXPECT_EQ(pair.joined.Referee().Outcome(), c.outcome);
        EXPECT_EQ(MatchPair::Count(pair.joinedActions, MatchAction::kEnded), 1u);
        EXPECT_TRUE(pair.host.HasFinalCounts());
        EXPECT_TRUE(pair.joined.HasFinalCounts());
        for (int side : {0, 1})
            EXPECT_EQ(pair.host.Referee().Counts(side), pair.joined.Referee().Counts(side)) << side;
        EXPECT_EQ(pair.joined.Referee().Counts(0).mistakes, 1);
    }
}

TEST(VersusMatchTest, BothTopOutAtOnceAndTheHostsEndStands) {
    MatchPair pair({0.1f, 0, 0, "delayed"});
    pair.PlayBoth();
    pair.host.ToppedOut();
    pair.joined.ToppedOut();
    pair.Frames(1.0f);
    const VersusOutcome hostSays{true, 1, VersusEnd::kToppedOut, 0};
    EXPECT_EQ(pair.host.Referee().Outcome(), hostSays);
    EXPECT_EQ(pair.joined.Referee().Outcome(), hostSays);
}

TEST(VersusMatchTest, ARematchNeedsBothAndStartsTheNextRoundWithAFreshSeed) {
    MatchPair pair({0.05f, 0.3, 0, "repeating"});
    pair.PlayBoth();
    pair.host.Cleared(3, 2, 10); // an attack still on its way when the round ends
    pair.joined.ToppedOut();
    pair.Frames(0.5f);
    pair.host.PressRematch();
    pair.Frames(1.0f);
    EXPECT_TRUE(pair.joined.OpponentRematch());
    EXPECT_EQ(pair.joined.Start().round, 1) << "one press is not enough";
    pair.joined.PressRematch();
    pair.joined.PressRematch();
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.joined.Start().round == 2; }));
    EXPECT_EQ(pair.host.Start().round, 2);
    EXPECT_EQ(pair.joined.Start().seed, pair.host.Start().seed);
    EXPECT_NE(pair.host.Start().seed, 0xC0FFEEu);
    EXPECT_EQ(pair.joined.Start().localSide, 1);
    EXPECT_EQ(pair.joined.Start().clientName, u"Carl");
    EXPECT_EQ(MatchPair::Count(pair.joinedActions, MatchAction::kStart), 2u);
    EXPECT_EQ(MatchPair::Count(pair.hostActions, MatchAction::kStart), 2u);

    pair.PlayBoth();
    pair.Frames(2.0f);
    EXPECT_EQ(pair.joined.TakeLandingRows(), 0) << "nothing of the last round lands in this one";
    EXPECT_EQ(pair.joined.Referee().Counts(0), VersusCounts{});
    EXPECT_FALSE(pair.joined.Referee().IsOver());
}

TEST(VersusMatchTest, LeavingTheResultsTellsTheOtherSideAndEndsTheRematch) {
    MatchPair pair;
    pair.PlayBoth();
    pair.host.Forfeit(VersusEnd::kLeft);
    pair.Frames(0.5f);
    pair.host.PressRematch();
    pair.joined.LeaveResults();
    pair.Frames(0.5f);
    EXPECT_EQ(MatchPair::Count(pair.joinedActions, MatchAction::kLeave), 1u);
    EXPECT_TRUE(pair.host.OpponentGone());
    EXPECT_EQ(pair.host.Start().round, 1);
    pair.host.PressRematch();
    pair.Frames(0.5f);
    EXPECT_EQ(pair.SentByHost(kStartMsg), 1u);
}

TEST(VersusMatchTest, ChatGoesBothWaysCleanedAndAtMostTwoLinesASecond) {
    MatchPair pair;
    EXPECT_TRUE(pair.host.SendChat(u"  good luck\u202E "));
    EXPECT_TRUE(pair.host.SendChat(u"have fun"));
    EXPECT_FALSE(pair.host.SendChat(u"third line too soon"));
    EXPECT_FALSE(pair.joined.SendChat(u"\u200B \r\n")) << "nothing left to send";
    EXPECT_TRUE(pair.joined.SendChat(u"thanks"));
    pair.Frames(1.05f);
    EXPECT_TRUE(pair.host.SendChat(u"again"));
    pair.Frames(0.1f);
    EXPECT_THAT(pair.joined.Chat().Lines(),
                ElementsAre(ChatLine{true, u"thanks"}, ChatLine{false, u"good luck"},
                            ChatLine{false, u"have fun"}, ChatLine{false, u"again"}));
    EXPECT_THAT(pair.host.Chat().Lines(),
                ElementsAre(ChatLine{true, u"good luck"}, ChatLine{true, u"have fun"},
                            ChatLine{false, u"thanks"}, ChatLine{true, u"again"}));

    // A flood from a peer that ignores the limit: two lines a second are shown, the rest dropped.
    NetMsgChat spam;
    spam.text = u"spam";
    pair.host.Update(0.01f, MatchLink::kConnected, std::vector<MatchMessage>(10, spam));
    EXPECT_EQ(pair.host.Chat().Lines().size(), 6u);
}

TEST(VersusMatchTest, MessagesFromAnotherRoundOrBeyondBeliefChangeNothing) {
    MatchPair pair;
    pair.PlayBoth();
    NetMsgAttack stale;
    stale.round = 7;
    stale.sequence = 1;
    NetMsgAttack farAhead;
    farAhead.round = 1;
    farAhead.sequence = 40000;
    NetMsgMatchEnd oldEnd;
    oldEnd.round = 0;
    oldEnd.reason = 1;
    oldEnd.winner = 1;
    oldEnd.who = 0;
    NetMsgMatchStart restart = ToStartMessage(pair.host.Start());
    pair.joined.Update(0.01f, MatchLink::kConnected, {stale, farAhead, oldEnd, restart});
    pair.joined.Update(2.0f, MatchLink::kConnected, {});
    EXPECT_EQ(pair.joined.TakeLandingRows(), 0);
    EXPECT_FALSE(pair.joined.Referee().IsOver());
    EXPECT_EQ(MatchPair::Count(pair.joinedActions, MatchAction::kStart), 1u);

    NetMsgMatchEnd strange;
    strange.round = 1;
    strange.reason = 99;
    strange.winner = 1;
    strange.who = 0;
    pair.joined.Update(0.01f, MatchLink::kConnected, {strange});
    EXPECT_EQ(pair.joined.Referee().Outcome(), (VersusOutcome{true, 1, VersusEnd::kLeft, 0}));
}

} // namespace
