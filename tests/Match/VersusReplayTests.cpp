// Each player's field of a versus match is recorded and plays back to the player's history record:
// a match on one computer (mouse on one field, keyboard cursor on the other) and a networked one
// carried by two matches through an in-memory pipe, as the network screens carry them.
#include "Match/VersusGame.h"
#include "Match/VersusMatch.h"
#include "Match/VersusWire.h"
#include "Profiles/ReplayFiles.h"

#include "Rules/GameDriver.h"
#include "Rules/GameMgrCtrl.h"
#include "Rules/GameReplay.h"
#include "Rules/ReplayPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <random>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Clickable(const GameFieldBlockProduct& b, float fieldHeight) {
    return !b.falling && b.y >= 0 && b.Top() <= fieldHeight;
}

Point Middle(const GameFieldMult& field, const GameFieldBlockProduct& b) {
    const float bottom = std::max(b.y, 0.0f);
    const float middle = (bottom + b.Top()) / 2.0f;
    return {field.rect.x + b.column * kBlockPixels + 27,
            field.rect.y + field.rect.height - static_cast<int32_t>(middle)};
}

// A player of one field: clears the product with the most factors it can make from the primes on
// view (those of 4 and more attack), and now and then clicks a block at random or moves the
// keyboard's cursor and presses Space.
class FieldPlayer {
public:
    FieldPlayer(GameMgr& mgr, uint32_t seed) : mgr_(mgr), ctrl_(mgr), random_(seed) {}

    void Act() {
        auto* logic = dynamic_cast<GameLogicProduct*>(mgr_.Logic());
        if (!logic || !logic->field || !mgr_.IsRunning() || mgr_.HasPendingRequest())
            return;
        GameFieldMult& field = *logic->field;
        if (!plan_.empty()) {
            // A field takes one click a frame: the clear's clicks go one by one, while they stand.
            const GameFieldBlockProduct* next = plan_.front();
            plan_.erase(plan_.begin());
            if (Stands(field, next)) {
                const Point at = Middle(field, *next);
                ctrl_.OnMouseDown(kMouseLeft, at.x, at.y);
            } else {
                plan_.clear();
            }
            return;
        }
        const int roll = static_cast<int>(random_() % 100);
        if (roll < 12)
            ClearOne(field);
        else if (roll < 8)
            ClickAny(field);
        else if (roll < 10)
            ctrl_.OnKeyDown(kKeys[random_() % std::size(kKeys)]);
    }
    GameMgrCtrl& Ctrl() { return ctrl_; }

private:
    static constexpr int kKeys[] = {VirtualKey::kLeft, VirtualKey::kRight, VirtualKey::kUp, VirtualKey::kDown,
                                    VirtualKey::kSpace};

    void ClearOne(GameFieldMult& field) {
        const auto height = static_cast<float>(field.rect.height);
        std::map<int32_t, std::vector<GameFieldBlockProduct*>> primes;
        std::vector<std::pair<size_t, GameFieldBlockProduct*>> products;
        for (const auto& owned : field.Blocks())
            if (Clickable(*owned, height) && !owned->isProduct)
                primes[owned->value].push_back(owned.get());
        std::vector<std::vector<GameFieldBlockProduct*>> clears;
        for (const auto& owned : field.Blocks()) {
            if (!Clickable(*owned, height) || !owned->isProduct)
                continue;
            std::map<int32_t, size_t> need;
            int32_t rest = owned->value;
            for (int32_t d = 2; d <= rest; ++d)
                for (; rest % d == 0; rest /= d)
                    ++need[d];
            std::vector<GameFieldBlockProduct*> clicks;
            bool available = true;
            for (auto [prime, count] : need) {
                available = available && primes[prime].size() >= count;
                for (size_t i = 0; available && i < count; ++i)
                    clicks.push_back(primes[prime][i]);
            }
            if (available) {
                clicks.push_back(owned.get());
                clears.push_back(std::move(clicks));
            }
        }
        if (clears.empty())
            return;
        const auto most = std::max_element(clears.begin(), clears.end(),
                                           [](const auto& a, const auto& b) { return a.size() < b.size(); });
        // A right click empties the selection first.
        ctrl_.OnMouseDown(kMouseRight, field.rect.x, field.rect.y);
        plan_ = *most;
    }
    static bool Stands(const GameFieldMult& field, const GameFieldBlockProduct* block) {
        for (const auto& owned : field.Blocks())
            if (owned.get() == block)
                return Clickable(*owned, static_cast<float>(field.rect.height));
        return false;
    }
    void ClickAny(GameFieldMult& field) {
        const auto height = static_cast<float>(field.rect.height);
        std::vector<const GameFieldBlockProduct*> candidates;
        for (const auto& owned : field.Blocks())
            if (Clickable(*owned, height))
                candidates.push_back(owned.get());
        if (candidates.empty())
            return;
        const Point at = Middle(field, *candidates[random_() % candidates.size()]);
        ctrl_.OnMouseDown(kMouseLeft, at.x, at.y);
    }

    GameMgr& mgr_;
    GameMgrCtrl ctrl_;
    std::vector<GameFieldBlockProduct*> plan_;
    std::mt19937 random_;
};

int32_t CountEvents(const GameReplay& replay, ReplayStep::MatchEvent event) {
    return static_cast<int32_t>(
        std::count(replay.steps.begin(), replay.steps.end(), ReplayStep::Match(event)));
}

// The side's recording, kept with the player's replays, written and read back, played headless:
// it must reach the side's history record, and hold the match's doings as the referee counted them.
void ExpectPlaysBackToTheRecord(const RecordingProfile& profile, int side, const VersusReferee& referee) {
    SCOPED_TRACE(testing::Message() << "side " << side);
    ASSERT_EQ(profile.multiplication.size(), 1u);
    ASSERT_EQ(profile.replays.size(), 1u);
    const GameReplay& kept = profile.replays.front();
    ASSERT_TRUE(kept.versus);
    EXPECT_EQ(kept.versus->side, side);
    EXPECT_TRUE(kept.versus->decided);
    EXPECT_EQ(kept.versus->end, static_cast<uint8_t>(referee.Outcome().reason));
    EXPECT_EQ(kept.versus->winner, referee.Outcome().winner);
    EXPECT_EQ(kept.startTime, profile.multiplication.front().startTime);
    EXPECT_EQ(CountEvents(kept, ReplayStep::kRowLanded), referee.Counts(side).attacksReceived);
    EXPECT_EQ(CountEvents(kept, ReplayStep::kAttackSent), referee.Counts(side).attacksSent);
    EXPECT_GE(CountEvents(kept, ReplayStep::kRowAnnounced), referee.Counts(side).attacksReceived);

    const std::vector<uint8_t> bytes = EncodeReplay(kept);
    std::string error;
    const std::optional<GameReplay> read = DecodeReplay(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, kept);
    const std::optional<ReplayOutcome> replayed = RunReplayHeadless(*read);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(*replayed, OutcomeOf(profile.multiplication.front()));
    EXPECT_GT(replayed->cleared, 0u);

    // As a file beside the profile, it verifies like any game's.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "versus-replays";
    std::filesystem::remove_all(folder);
    const std::optional<std::filesystem::path> path = KeepReplayFile(folder, kept, error);
    ASSERT_TRUE(path) << error;
    std::string report;
    EXPECT_EQ(VerifyReplay(*path, report, error), 0) << error;
    EXPECT_EQ(report, "score " + std::to_string(kept.outcome.score) + ", products cleared " +
                          std::to_string(kept.outcome.cleared) + ", mistakes " +
                          std::to_string(kept.outcome.mistakes) + "\n");
    std::filesystem::remove_all(folder);
}

class VersusReplays : public ::testing::Test {
protected:
    VersusReplays() : table_(CompositesUpTo(1500)) {}
    ProductTableFolder table_;
};

// The keyboard player's fast-rise key on one computer.
class HeldKey : public GameInput {
public:
    bool IsControlKeyDown() override { return held; }
    bool held = false;
};

} // namespace

TEST_F(VersusReplays, EachFieldOfAMatchOnOneComputerPlaysBackToItsPlayersRecord) {
    struct Case {
        const char* what;
        uint32_t timeLimit;
        bool rightRushes; // the keyboard player holds the fast rise until the top is reached
    } cases[] = {{"the clock ends it", 40, false}, {"the right stack reaches the top", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGameServices services;
        RecordingProfile left, right;
        HeldKey rightKey;
        VersusStart start;
        start.seed = 777;
        start.difficulties = {3, 1};
        start.timeLimitSeconds = c.timeLimit;
        start.names = {u"Hanna", u"Carl"};
        VersusGame match(start, services.Ports(), {true, true}, {&left, &right});
        match.SetInput(1, &rightKey);
        FieldPlayer mouse(*match.Manager(0), 1), keyboard(*match.Manager(1), 2);
        int32_t landedOnBoth = 0;
        for (int frame = 0; frame < 60 * 200 && !match.IsFinished(); ++frame) {
            if (match.Referee().IsPlaying()) {
                mouse.Act();
                keyboard.Act();
                if (c.rightRushes && frame % 240 == 0 && !rightKey.held) {
                    rightKey.held = true;
                    match.StartFastRise(1);
                }
            }
            // Frames of uneven length, as a busy computer runs them.
            match.Update(frame % 7 == 0 ? kFrame * 2 : kFrame);
            landedOnBoth =
                match.Referee().Counts(0).attacksReceived + match.Referee().Counts(1).attacksReceived;
        }
        ASSERT_TRUE(match.IsFinished());
        EXPECT_EQ(match.Referee().Outcome().reason, c.rightRushes ? VersusEnd::kToppedOut : VersusEnd::kTime);
        // Rows must have landed for the replays to show that they land where they did.
        EXPECT_GT(landedOnBoth, 0);
        ExpectPlaysBackToTheRecord(left, 0, match.Referee());
        ExpectPlaysBackToTheRecord(right, 1, match.Referee());
        // The first player's field is the one the results offer to watch.
        ASSERT_TRUE(match.Manager(0)->LastRecording());
        EXPECT_EQ(*match.Manager(0)->LastRecording(), left.replays.front());
    }
}

namespace {

// One computer of a networked match, carried as the network screens carry it: the match takes
// what arrived, the local game plays and reports to it, the rows it lands are pushed under the
// field, and what it sends goes into the pipe.
class NetSide : public GameEventSink {
public:
    NetSide(const VersusMatchStart& start, IGameProfile* profile)
        : match_(start),
          game_(ToVersusStart(start), services_.Ports(), {start.localSide == 0, start.localSide == 1},
                {start.localSide == 0 ? profile : nullptr, start.localSide == 1 ? profile : nullptr}) {
        game_.ReportTo(this);
        Perform();
        game_.Follow(match_.Referee());
    }
    void Frame(float seconds, const std::vector<MatchMessage>& received) {
        match_.Update(seconds, MatchLink::kConnected, received);
        Perform();
        const int local = match_.LocalSide();
        game_.Follow(match_.Referee());
        game_.Update(seconds);
        Perform();
        if (!game_.IsFinished()) {
            match_.SetOwnView(ToOwnFieldView(game_.Snapshot(local)));
            game_.LandRows(local, match_.TakeLandingRows());
        }
        game_.RemoteSnapshot(ToFieldSnapshot(match_.OpponentView()));
        game_.Follow(match_.Referee());
    }
    void Forfeit(VersusEnd reason) {
        match_.Forfeit(reason);
        Perform();
        game_.Follow(match_.Referee());
    }
    std::vector<MatchMessage> TakeOutbox() { return std::exchange(outbox_, {}); }

    void OnClear(const ClearReport& clear) override {
        match_.Cleared(static_cast<int32_t>(clear.chain) + 1, static_cast<int32_t>(clear.factors),
                       static_cast<int32_t>(clear.scoreAfter));
    }
    void OnMistake() override { match_.Mistake(); }
    void OnToppedOut() override { match_.ToppedOut(); }

    VersusMatch& Match() { return match_; }
    VersusGame& Game() { return game_; }

private:
    void Perform() {
        for (MatchAction& action : match_.TakeActions())
            if (action.kind == MatchAction::kSend)
                outbox_.push_back(std::move(action.message));
            else if (action.kind == MatchAction::kEnded)
                game_.Follow(match_.Referee());
    }

    HeadlessGameServices services_;
    VersusMatch match_;
    VersusGame game_;
    std::vector<MatchMessage> outbox_;
};

// Carries messages with a delay of a few frames, so that attacks arrive while the fields play on.
class SlowPipe {
public:
    void Put(std::vector<MatchMessage> messages) {
        for (MatchMessage& message : messages)
            flying_.push_back({now_ + kDelay, std::move(message)});
    }
    std::vector<MatchMessage> Take(float seconds) {
        now_ += seconds;
        std::vector<MatchMessage> arrived;
        while (!flying_.empty() && flying_.front().first <= now_) {
            arrived.push_back(std::move(flying_.front().second));
            flying_.pop_front();
        }
        return arrived;
    }

private:
    static constexpr float kDelay = 0.07f;
    float now_ = 0;
    std::deque<std::pair<float, MatchMessage>> flying_;
};

} // namespace

TEST_F(VersusReplays, EachFieldOfANetworkedMatchPlaysBackToItsPlayersRecord) {
    struct Case {
        const char* what;
        float timeLimit;
        float joinedLeavesAfter; // 0: the match runs to its clock
    } cases[] = {{"the clock ends it", 45, 0}, {"the joined player leaves", 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingProfile hanna, carl;
        VersusMatchStart start;
        start.seed = 0xC0FFEE;
        start.hostDifficulty = 4;
        start.clientDifficulty = 2;
        start.timeLimitSeconds = c.timeLimit;
        start.hostName = u"Hanna";
        start.clientName = u"Carl";
        NetSide host(start, &hanna);
        std::vector<MatchMessage> first = host.TakeOutbox();
        ASSERT_FALSE(first.empty());
        const auto* startMessage = std::get_if<NetMsgMatchStart>(&first.front());
        ASSERT_TRUE(startMessage);
        VersusMatchStart joinedStart = FromStartMessage(*startMessage);
        joinedStart.hostName = u"Hanna";
        joinedStart.clientName = u"Carl";
        joinedStart.localSide = 1;
        NetSide joined(joinedStart, &carl);
        SlowPipe toHost, toJoined;
        toJoined.Put({first.begin() + 1, first.end()});

        FieldPlayer hostPlayer(*host.Game().Manager(0), 3), joinedPlayer(*joined.Game().Manager(1), 4);
        float played = 0;
        for (int frame = 0; frame < 60 * 200 && !(host.Game().IsFinished() && joined.Game().IsFinished());
             ++frame) {
            const float seconds = frame % 5 == 0 ? kFrame * 2 : kFrame;
            if (host.Match().Referee().IsPlaying()) {
                hostPlayer.Act();
                played += seconds;
            }
            if (joined.Match().Referee().IsPlaying())
                joinedPlayer.Act();
            if (c.joinedLeavesAfter > 0 && played >= c.joinedLeavesAfter && !joined.Game().IsFinished())
                joined.Forfeit(VersusEnd::kLeft);
            host.Frame(seconds, toHost.Take(seconds));
            toJoined.Put(host.TakeOutbox());
            joined.Frame(seconds, toJoined.Take(seconds));
            toHost.Put(joined.TakeOutbox());
        }
        ASSERT_TRUE(host.Game().IsFinished() && joined.Game().IsFinished());
        EXPECT_EQ(host.Match().Referee().Outcome(), joined.Match().Referee().Outcome());
        EXPECT_EQ(host.Match().Referee().Outcome().reason,
                  c.joinedLeavesAfter > 0 ? VersusEnd::kLeft : VersusEnd::kTime);
        EXPECT_GT(host.Match().Referee().Counts(0).attacksReceived +
                      joined.Match().Referee().Counts(1).attacksReceived,
                  0);
        ExpectPlaysBackToTheRecord(hanna, 0, host.Match().Referee());
        ExpectPlaysBackToTheRecord(carl, 1, joined.Match().Referee());
        EXPECT_EQ(hanna.replays.front().versus->opponent, u"Carl");
        EXPECT_EQ(carl.replays.front().versus->opponentDifficulty, 4);
    }
}
