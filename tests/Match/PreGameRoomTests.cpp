// The pre-game room without sockets or screens: two rooms wired through an in-memory pipe, the
// time given frame by frame.
#include "Match/PreGameRoom.h"
#include "Match/VersusMatch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

using ::testing::ElementsAre;

namespace {

// A host and the player who joined it. What one room sends arrives at the other's next frame;
// every other action is kept for the test to look at.
class RoomPair {
public:
    explicit RoomPair(bool lan = true, RoomPlayer hostPlayer = {u"Hanna", 4})
        : host(PreGameRoom::Host(lan, std::move(hostPlayer))) {
        Carry(host, toJoined, hostActions);
    }

    // A player joins (the connection is made).
    void Join(RoomPlayer player = {u"Carl", 1}) {
        connected = true;
        joined = PreGameRoom::Joined(host.IsLan(), std::move(player), host.OwnName());
        Carry(joined, toHost, joinedActions);
    }

    // One frame of `seconds` on each side still running.
    void Frame(float seconds) {
        if (hostRuns) {
            std::vector<RoomMessage> in = connected ? std::exchange(toHost, {}) : std::vector<RoomMessage>{};
            host.Update(seconds, connected ? RoomLink::kConnected : hostLink, in);
            Carry(host, toJoined, hostActions);
        }
        if (joinedRuns && !joined.IsHost()) {
            std::vector<RoomMessage> in =
                connected ? std::exchange(toJoined, {}) : std::vector<RoomMessage>{};
            joined.Update(seconds, connected ? RoomLink::kConnected : joinedLink, in);
            Carry(joined, toHost, joinedActions);
        }
    }
    // Frames of `seconds` until `done`, at most a minute of room time; true when it came.
    bool FramesUntil(const std::function<bool()>& done, float seconds = 0.1f) {
        for (float t = 0; t < 60.0f; t += seconds) {
            if (done())
                return true;
            Frame(seconds);
        }
        return done();
    }
    // Carries out what the room asked since the last time.
    void Carry(PreGameRoom& room, std::vector<RoomMessage>& to, std::vector<RoomAction>& kept) {
        for (RoomAction& action : room.TakeActions()) {
            if (action.kind == RoomAction::kSend) {
                if (connected)
                    to.push_back(action.message);
                ++sent[&room == &host][action.message.index()];
                continue;
            }
            if (action.kind == RoomAction::kListen)
                room.Listening(nextPort++);
            kept.push_back(std::move(action));
        }
    }
    // The two rooms show the same players: the host on the left, the joined player on the right.
    bool BothShow(std::u16string hostName, int32_t hostLevel, std::u16string clientName,
                  int32_t clientLevel) const {
        for (const PreGameRoom* room : {&host, &joined})
            if (room->HostName() != hostName || room->HostDifficulty() != hostLevel ||
                room->ClientName() != clientName || room->ClientDifficulty() != clientLevel)
                return false;
        return true;
    }
    static std::vector<std::u16string> Texts(const std::vector<RoomAction>& actions, RoomAction::Kind kind) {
        std::vector<std::u16string> texts;
        for (const RoomAction& action : actions)
            if (action.kind == kind)
                texts.push_back(action.text);
        return texts;
    }
    static size_t Count(const std::vector<RoomAction>& actions, RoomAction::Kind kind) {
        return static_cast<size_t>(std::count_if(actions.begin(), actions.end(),
                                                 [kind](const RoomAction& a) { return a.kind == kind; }));
    }
    size_t SentByHost(size_t kind) const { return sent[1][kind]; }
    size_t SentByJoined(size_t kind) const { return sent[0][kind]; }

    PreGameRoom host;
    PreGameRoom joined;
    bool connected = false;
    bool hostRuns = true, joinedRuns = true;
    RoomLink hostLink = RoomLink::kListening;
    RoomLink joinedLink = RoomLink::kLost;
    std::vector<RoomMessage> toHost, toJoined;
    std::vector<RoomAction> hostActions, joinedActions;
    size_t sent[2][std::variant_size_v<RoomMessage>] = {};
    uint16_t nextPort = 55231;
};

constexpr size_t kAsk = 0, kInfo = 1, kQuery = 2, kAnswer = 3;
constexpr size_t kTimeLimitKind = 7;

TEST(PreGameRoomTest, AJoinedPlayerAndTheHostSeeEachOthersNamesAndDifficulties) {
    RoomPair pair;
    EXPECT_EQ(pair.host.Announcement().port, 55231);
    EXPECT_THAT(RoomPair::Texts(pair.hostActions, RoomAction::kListen), ElementsAre(u""));
    EXPECT_EQ(pair.host.ClientName(), u"") << "nobody joined yet";
    EXPECT_EQ(pair.host.ClientDifficulty(), 2);
    pair.Join();
    EXPECT_EQ(pair.SentByJoined(kAsk), 1u) << "the joined player asks for the host's details at once";
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.BothShow(u"Hanna", 4, u"Carl", 1); }));
    EXPECT_TRUE(pair.host.PeerJoined());
    EXPECT_THAT(RoomPair::Texts(pair.hostActions, RoomAction::kNote),
                ElementsAre(u"Another player joined the game"));
    EXPECT_FALSE(pair.host.OpponentReady());

    // The difficulties follow the arrows on both computers.
    pair.joined.RaiseDifficulty();
    pair.host.LowerDifficulty();
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.BothShow(u"Hanna", 3, u"Carl", 2); }));
}

TEST(PreGameRoomTest, TheDifficultyArrowsStopAtZeroAndSevenAndTheAnnouncementFollows) {
    RoomPair pair(true, {u"Hanna", 5});
    struct Step {
        int presses; // up when positive
        int32_t level;
    };
    const Step steps[] = {{+1, 6}, {+1, 7}, {+3, 7}, {-1, 6}, {-6, 0}, {-2, 0}, {+2, 2}};
    for (const Step& step : steps) {
        for (int i = 0; i < std::abs(step.presses); ++i) {
            if (step.presses > 0)
                pair.host.RaiseDifficulty();
            else
                pair.host.LowerDifficulty();
        }
        EXPECT_EQ(pair.host.OwnDifficulty(), step.level);
        EXPECT_EQ(pair.host.Announcement().difficulty, step.level);
    }
    // Every press tells the other side, as the host always ready.
    pair.Carry(pair.host, pair.toJoined, pair.hostActions);
    EXPECT_EQ(pair.SentByHost(kInfo), 16u);
}

TEST(PreGameRoomTest, ReadyIsToggledAndThePlayRequestIsAnsweredWithIt) {
    RoomPair pair;
    // Without a player in the room Play asks nobody.
    pair.host.PressReadyPlay(false);
    EXPECT_TRUE(pair.host.TakeActions().empty());

    pair.Join();
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.BothShow(u"Hanna", 4, u"Carl", 1); }));
    struct Step {
        bool ready;
        const char16_t* joinedNote;
        std::vector<std::u16string> hostNotes;
        const char16_t* answer;
        size_t matchesStarted; // by the host's room
    };
    const Step steps[] = {
        {true,
         u"The host asked to start the game; answering ready",
         {u"Asking the other player to start the game", u"The other player answered the start request: ready",
          u"Starting the match: Hanna against Carl"},
         u"Carl answered: ready to play.",
         1},
        {false,
         u"The host asked to start the game; answering not ready",
         {u"Asking the other player to start the game",
          u"The other player answered the start request: not ready"},
         u"Carl answered: not ready.",
         0},
    };
    for (const Step& step : steps) {
        pair.joinedActions.clear();
        pair.joined.PressReadyPlay(true);
        pair.Carry(pair.joined, pair.toHost, pair.joinedActions);
        EXPECT_THAT(RoomPair::Texts(pair.joinedActions, RoomAction::kNote),
                    ElementsAre(std::u16string(u"Ready: ") + (step.ready ? u"yes" : u"no")));
        EXPECT_EQ(pair.joined.OwnReady(), step.ready);
        EXPECT_EQ(PreGameRoom::ReadyCaption(pair.joined.OwnReady()), step.ready ? u"Wait" : u"Ready");
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.host.OpponentReady() == step.ready; }));
        pair.hostActions.clear();
        pair.joinedActions.clear();
        pair.host.PressReadyPlay(true);
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.host.Answer() == step.answer; }));
        EXPECT_EQ(RoomPair::Texts(pair.hostActions, RoomAction::kNote), step.hostNotes);
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kStartMatch), step.matchesStarted);
        EXPECT_THAT(RoomPair::Texts(pair.joinedActions, RoomAction::kNote), ElementsAre(step.joinedNote));
    }
    EXPECT_EQ(pair.SentByHost(kQuery), 2u);
    EXPECT_EQ(pair.SentByJoined(kAnswer), 2u);
}

TEST(PreGameRoomTest, TheHostAsksForTheOtherPlayersInformationWhenItJoinsAndEveryHalfSecond) {
    RoomPair pair(false);
    pair.joinedRuns = false;
    pair.Join();
    pair.Frame(0.25f);
    EXPECT_EQ(pair.SentByHost(kAsk), 1u) << "at once";
    // The interval is over when the timer exceeds half a second: the third quarter-second frame.
    const size_t expected[] = {0, 0, 1, 0, 0, 1};
    for (size_t count : expected) {
        const size_t before = pair.SentByHost(kAsk);
        pair.Frame(0.25f);
        EXPECT_EQ(pair.SentByHost(kAsk) - before, count);
    }
}

TEST(PreGameRoomTest, OnlyALanHostWithAListenerAnnouncesItsGameWhileItWaits) {
    struct Case {
        const char* what;
        bool lan;
        uint16_t port; // of the listener
        size_t announced;
    };
    const Case cases[] = {
        {"on the LAN", true, 55231, 5}, {"direct", false, 55231, 0}, {"no free port", true, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomPair pair(c.lan);
        pair.host.Listening(c.port);
        for (int i = 0; i < 20; ++i)
            pair.Frame(0.2f); // every fourth frame is past the interval (0.8 s > 0.75 s)
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kAnnounce), c.announced);
        EXPECT_EQ(pair.host.JoinableAnnouncement() != nullptr, c.port != 0);
        // Announcing stops once a player is in.
        pair.Join();
        pair.hostActions.clear();
        for (int i = 0; i < 20; ++i)
            pair.Frame(0.2f);
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kAnnounce), 0u);
    }
}

TEST(PreGameRoomTest, TheHostWaitsAgainWhenItsPlayerLeavesOrFallsSilent) {
    struct Case {
        const char* what;
        std::function<void(RoomPair&)> act;
        float frameSeconds;
        const char16_t* note;
    };
    const Case cases[] = {
        {"leaves", [](RoomPair& p) { p.connected = false; }, 0.02f,
         u"The other player left: waiting for another player"},
        {"silent", [](RoomPair& p) { p.joinedRuns = false; }, 1.0f,
         u"The other player stopped answering: waiting for another player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomPair pair;
        pair.Join();
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.BothShow(u"Hanna", 4, u"Carl", 1); }));
        pair.joined.PressReadyPlay(true);
        pair.host.PressReadyPlay(true);
        ASSERT_TRUE(pair.FramesUntil([&] { return !pair.host.Answer().empty(); }));
        pair.hostActions.clear();
        c.act(pair);
        ASSERT_TRUE(pair.FramesUntil([&] { return !pair.host.PeerJoined(); }, c.frameSeconds));
        EXPECT_THAT(RoomPair::Texts(pair.hostActions, RoomAction::kNote), ElementsAre(c.note));
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kListen), 1u);
        EXPECT_EQ(pair.host.Announcement().port, 55232) << "the new listener's";
        EXPECT_EQ(pair.host.OpponentName(), u"");
        EXPECT_EQ(pair.host.OpponentDifficulty(), 2);
        EXPECT_FALSE(pair.host.OpponentReady());
        EXPECT_EQ(pair.host.Answer(), u"");
    }
}

TEST(PreGameRoomTest, AHostWithoutAWorkingListenerListensAgain) {
    struct Case {
        const char* what;
        RoomLink link;
        float beforeRetry;    // room time with no new listener
        const char16_t* note; // nullptr: none
    };
    const Case cases[] = {
        {"a caller came and went between two frames", RoomLink::kCallerGone, 0.0f,
         u"A caller left at once: waiting for another player"},
        {"the listener could not be made", RoomLink::kDeaf, 5.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomPair pair(false);
        pair.hostActions.clear();
        pair.hostLink = c.link;
        float waited = 0;
        while (RoomPair::Count(pair.hostActions, RoomAction::kListen) == 0 && waited < 60) {
            pair.Frame(0.5f);
            waited += 0.5f;
        }
        EXPECT_FLOAT_EQ(waited, c.beforeRetry + 0.5f);
        EXPECT_EQ(RoomPair::Texts(pair.hostActions, RoomAction::kNote).size(), c.note ? 1u : 0u);
        if (c.note) {
            EXPECT_EQ(RoomPair::Texts(pair.hostActions, RoomAction::kNote).front(), c.note);
        }
    }
}

TEST(PreGameRoomTest, TheJoinedPlayerGoesBackWhenTheHostGoesOrFallsSilent) {
    struct Case {
        const char* what;
        std::function<void(RoomPair&)> act;
        float frameSeconds;
        const char16_t* note;
        const char16_t* notice;
    };
    const Case cases[] = {
        {"the host left", [](RoomPair& p) { p.connected = false; }, 0.02f,
         u"The connection to the host was lost", u"The host has left the game."},
        {"the connection went", [](RoomPair& p) { p.connected = false, p.joinedLink = RoomLink::kNone; },
         0.02f, u"no connection", u"The connection to the host was lost."},
        {"the host fell silent", [](RoomPair& p) { p.hostRuns = false; }, 1.0f, u"The host stopped answering",
         u"The host stopped answering."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomPair pair;
        pair.Join();
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.BothShow(u"Hanna", 4, u"Carl", 1); }));
        pair.joinedActions.clear();
        c.act(pair);
        ASSERT_TRUE(pair.FramesUntil([&] { return pair.joined.HasLeft(); }, c.frameSeconds));
        EXPECT_THAT(RoomPair::Texts(pair.joinedActions, RoomAction::kNote), ElementsAre(c.note));
        EXPECT_THAT(RoomPair::Texts(pair.joinedActions, RoomAction::kLeave), ElementsAre(c.notice));
        // A room that was left does nothing more.
        pair.joinedActions.clear();
        pair.Frame(20.0f);
        EXPECT_TRUE(pair.joinedActions.empty());
    }
}

TEST(PreGameRoomTest, SilenceIsCountedFromTheLastMessageOfAnyKind) {
    RoomPair pair;
    pair.joinedRuns = false;
    pair.Join();
    // Kinds the room does not act on still show that the other side is there.
    for (int second = 0; second < 30; ++second) {
        pair.toHost.push_back(RoomOtherMessage{});
        pair.Frame(1.0f);
    }
    EXPECT_TRUE(pair.host.PeerJoined());
    // The last message came at the start of a second that is over; nine more make ten.
    for (int second = 0; second < 9; ++second)
        pair.Frame(1.0f);
    EXPECT_TRUE(pair.host.PeerJoined()) << "10 s: not yet";
    pair.Frame(0.5f);
    EXPECT_FALSE(pair.host.PeerJoined());
}

TEST(PreGameRoomTest, TheOtherPlayersNameIsCleanedAndTheirDetailsTakenAsSent) {
    RoomPair pair;
    pair.joinedRuns = false;
    pair.Join();
    NetMsgPlayerInfo info;
    info.name = u"\u202E\nEve\u0007";
    info.difficulty = 6;
    info.ready = true;
    pair.toHost.push_back(info);
    pair.Frame(0.1f);
    EXPECT_EQ(pair.host.OpponentName(), u"Eve");
    EXPECT_EQ(pair.host.OpponentDifficulty(), 6);
    EXPECT_TRUE(pair.host.OpponentReady());
}

TEST(PreGameRoomTest, MessagesCrossBetweenTheWireAndTheRoomUnchanged) {
    NetMsgPlayerInfo info;
    info.name = u"Ann";
    info.difficulty = 7;
    info.ready = true;
    NetMsgStartGameResponse answer;
    answer.ready = true;
    const NetMsgSendMeYourInfo ask;
    const NetMsgStartGameQuery query;
    const NetMsgMatchHello hello;
    const NetMsgMatchStart start;
    const NetMsgChat chat;
    for (const NetMsg* wire :
         std::initializer_list<const NetMsg*>{&ask, &info, &query, &answer, &hello, &start, &chat}) {
        const RoomMessage message = ToRoomMessage(*wire);
        const NetMsg* back = AsNetMsg(message);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetID(), wire->GetID());
    }
    const NetMsgPlayerInfo carried = std::get<NetMsgPlayerInfo>(ToRoomMessage(info));
    EXPECT_EQ(carried.name, u"Ann");
    EXPECT_EQ(carried.difficulty, 7);
    EXPECT_TRUE(carried.ready);
    EXPECT_TRUE(std::get<NetMsgStartGameResponse>(ToRoomMessage(answer)).ready);
    // Kinds the room does not act on are not sent on.
    const RoomMessage other = ToRoomMessage(NetMsgGameInfo());
    EXPECT_TRUE(std::holds_alternative<RoomOtherMessage>(other));
    EXPECT_EQ(AsNetMsg(other), nullptr);
}

// The host's room starts the match on a ready answer; its match sends the start message, from
// which the joined room starts the same match.
TEST(PreGameRoomTest, AReadyAnswerStartsTheSameMatchOnBothComputers) {
    RoomPair pair;
    pair.host.SetMatchSeed(0xBEEF);
    pair.host.SetTimeLimit(120);
    pair.Join();
    ASSERT_TRUE(pair.FramesUntil([&] {
        return pair.BothShow(u"Hanna", 4, u"Carl", 1) &&
               pair.host.OpponentVersion() == kMatchProtocolVersion &&
               pair.joined.OpponentVersion() == kMatchProtocolVersion;
    }));
    EXPECT_EQ(pair.host.VersionProblem(), u"");
    pair.joined.PressReadyPlay(true);
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.host.OpponentReady(); }));
    pair.host.PressReadyPlay(true);
    ASSERT_TRUE(
        pair.FramesUntil([&] { return RoomPair::Count(pair.hostActions, RoomAction::kStartMatch) == 1; }));
    VersusMatchStart hostStart;
    for (const RoomAction& action : pair.hostActions)
        if (action.kind == RoomAction::kStartMatch)
            hostStart = action.start;
    EXPECT_EQ(hostStart.round, 1);
    EXPECT_EQ(hostStart.seed, 0xBEEFu);
    EXPECT_EQ(hostStart.hostDifficulty, 4);
    EXPECT_EQ(hostStart.clientDifficulty, 1);
    EXPECT_FLOAT_EQ(hostStart.timeLimitSeconds, 120);
    EXPECT_EQ(hostStart.hostName, u"Hanna");
    EXPECT_EQ(hostStart.clientName, u"Carl");
    EXPECT_EQ(hostStart.localSide, 0);
    EXPECT_EQ(RoomPair::Count(pair.joinedActions, RoomAction::kStartMatch), 0u)
        << "not before the start arrives";

    VersusMatch match(hostStart);
    for (MatchAction& action : match.TakeActions())
        if (auto* start = std::get_if<NetMsgMatchStart>(&action.message))
            pair.toJoined.push_back(*start);
    pair.Frame(0.1f);
    VersusMatchStart expected = hostStart;
    expected.localSide = 1;
    std::vector<VersusMatchStart> joinedStarts;
    for (const RoomAction& action : pair.joinedActions)
        if (action.kind == RoomAction::kStartMatch)
            joinedStarts.push_back(action.start);
    EXPECT_THAT(joinedStarts, ElementsAre(expected));
}

TEST(PreGameRoomTest, APeerOfAnotherMatchVersionIsToldWhyAndTheRoomStaysUsable) {
    struct Case {
        int version; // -1: an older game, which tells none
        std::u16string answer;
    };
    const Case cases[] = {
        {1,
         u"The other player's game speaks match version 1, this one 2: both players need the same version to "
         u"play."},
        {-1, u"Carl's game is too old to play a match with this one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RoomPair pair;
        pair.joinedRuns = false;
        pair.Join();
        pair.toHost.clear();
        NetMsgPlayerInfo carl;
        carl.name = u"Carl";
        carl.difficulty = 1;
        carl.ready = true;
        pair.toHost.push_back(carl);
        if (c.version >= 0) {
            NetMsgMatchHello hello;
            hello.version = static_cast<uint16_t>(c.version);
            pair.toHost.push_back(hello);
        }
        pair.Frame(0.1f);
        pair.host.PressReadyPlay(true);
        NetMsgStartGameResponse ready;
        ready.ready = true;
        pair.toHost.push_back(ready);
        pair.Frame(0.1f);
        EXPECT_EQ(pair.host.Answer(), c.answer);
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kStartMatch), 0u);
        EXPECT_EQ(RoomPair::Count(pair.hostActions, RoomAction::kLeave), 0u);
        EXPECT_TRUE(pair.host.PeerJoined()) << "the other player stays in the room";
        EXPECT_TRUE(pair.host.SendChat(u"please update", true)) << "and can still be talked to";
        // The time limit is a kind an older game does not know: it would close the connection.
        pair.host.LongerTimeLimit();
        pair.Frame(0.1f);
        EXPECT_EQ(pair.host.TimeLimit(), 120);
        EXPECT_EQ(pair.SentByHost(kTimeLimitKind), 0u);
    }
}

// The host steps through the time limits with its arrows; the joined player's room shows the
// host's choice, from the moment it joins and at every change, and cannot change it.
TEST(PreGameRoomTest, TheHostChoosesTheTimeLimitAndTheJoinedRoomShowsIt) {
    RoomPair pair;
    pair.host.LongerTimeLimit();
    EXPECT_EQ(pair.host.TimeLimit(), 120) << "chosen before anybody joined";
    pair.Join();
    ASSERT_TRUE(pair.FramesUntil([&] { return pair.joined.TimeLimit() == 120; }));

    struct Step {
        bool longer;
        uint16_t expected;
        const char16_t* shown;
    };
    const Step steps[] = {
        {true, 180, u"Time limit: 3 minutes"},  {true, 300, u"Time limit: 5 minutes"},
        {true, 300, u"Time limit: 5 minutes"},  {false, 180, u"Time limit: 3 minutes"},
        {false, 120, u"Time limit: 2 minutes"}, {false, 0, u"No time limit"},
        {false, 0, u"No time limit"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected);
        if (step.longer)
            pair.host.LongerTimeLimit();
        else
            pair.host.ShorterTimeLimit();
        pair.Frame(0.1f);
        pair.Frame(0.1f);
        EXPECT_EQ(pair.host.TimeLimit(), step.expected);
        EXPECT_EQ(pair.joined.TimeLimit(), step.expected);
        EXPECT_EQ(PreGameRoom::TimeLimitText(pair.joined.TimeLimit()), step.shown);
    }
    EXPECT_EQ(pair.SentByHost(kTimeLimitKind), 6u) << "once on joining and once for each change";

    pair.joined.LongerTimeLimit();
    NetMsgTimeLimit claim;
    claim.seconds = 60;
    pair.toHost.push_back(claim);
    pair.Frame(0.1f);
    pair.Frame(0.1f);
    EXPECT_EQ(pair.joined.TimeLimit(), 0) << "only the host chooses";
    EXPECT_EQ(pair.host.TimeLimit(), 0) << "the host keeps its own choice";
    EXPECT_EQ(pair.SentByJoined(kTimeLimitKind), 0u);
    // Whatever a host tells, the room can say it.
    EXPECT_EQ(PreGameRoom::TimeLimitText(60), u"Time limit: 1 minute");
    EXPECT_EQ(PreGameRoom::TimeLimitText(65535), u"Time limit: 1092:15");
}

TEST(PreGameRoomTest, ChatGoesBothWaysCleanedAndRateLimited) {
    RoomPair pair;
    EXPECT_FALSE(pair.host.SendChat(u"anyone?", false)) << "nobody to read it";
    pair.Join();
    pair.Frame(0.1f);
    EXPECT_TRUE(pair.host.SendChat(u"hi\u0007 Carl", true));
    EXPECT_TRUE(pair.joined.SendChat(u"hello", true));
    EXPECT_TRUE(pair.joined.SendChat(u"ready soon", true));
    EXPECT_FALSE(pair.joined.SendChat(u"third", true)) << "two lines a second";
    pair.Frame(0.1f);
    pair.Frame(0.1f);
    EXPECT_THAT(
        pair.joined.Chat().Lines(),
        ElementsAre(ChatLine{true, u"hello"}, ChatLine{true, u"ready soon"}, ChatLine{false, u"hi Carl"}));
    EXPECT_THAT(pair.host.Chat().Lines(), ElementsAre(ChatLine{true, u"hi Carl"}, ChatLine{false, u"hello"},
                                                      ChatLine{false, u"ready soon"}));
    EXPECT_EQ(RoomPair::Count(pair.joinedActions, RoomAction::kChat), 3u);
}

} // namespace
