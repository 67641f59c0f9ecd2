#include "AdditionPlay.h"
#include "GameDriver.h"
#include "Rules/GameReplay.h"
#include "Rules/ReplayPlayback.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The bytes with their checksum made right again after a change, so that the reader gets past it.
std::vector<uint8_t> Resealed(std::vector<uint8_t> b) {
    b.resize(b.size() - 4);
    const uint32_t crc = Crc32(b.data(), b.size());
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return b;
}

// Any menu a replay may be started from.
constexpr int kStatisticsScreen = 12;

class Replays : public ::testing::Test {
protected:
    Replays() : table_(CompositesUpTo(1500)) {}
    ProductTableFolder table_;
};

// A player who clicks at random, makes mistakes, clears what it can, holds Ctrl now and then,
// plays with the keyboard's cursor and sometimes leaves with Escape; the frames vary in length as
// a busy computer's do.
class ScriptedPlayer {
public:
    ScriptedPlayer(GameDriver& d, uint32_t seed) : d_(d), random_(seed) {}

    void Play(int frames) {
        const bool addition = GameMode(d_.mgr.Logic()->type) == kModeAddition;
        for (int i = 0; i < frames && d_.mgr.IsRunning(); ++i) {
            if (d_.OpenBox()) {
                // "Game Over": mostly Quit, sometimes Retry (a second attempt, a second replay).
                d_.Answer(Chance(30) ? MsgBoxResult::kOption1 : MsgBoxResult::kOption2);
                // One frame takes the answer, the next ends the game or deals the new field.
                d_.Step(1, Frame());
                d_.Step(1, Frame());
                continue;
            }
            const int roll = Below(100);
            if (roll < 12) {
                if (addition) {
                    ClearSomeSum(d_);
                } else {
                    // A right click first: the driver's clear starts from an empty selection.
                    d_.ctrl->OnMouseDown(kMouseRight, 400, 300);
                    d_.ClearSomeProduct();
                }
            } else if (roll < 20 && !addition) {
                if (GameFieldBlockProduct* block = d_.RandomVisibleBlock())
                    d_.Click(block);
            } else if (roll < 24 && addition && AddField(d_).SumBlock()) {
                ClickAddBlock(d_, AddField(d_).SumBlock());
            } else if (roll < 26) {
                d_.ctrl->OnMouseDown(kMouseRight, 400, 300);
            } else if (roll < 29 && !addition) {
                if (d_.services.controlDown)
                    d_.ReleaseKey(kKeyControl);
                else
                    d_.PressKey(kKeyControl);
            } else if (roll < 33) {
                static constexpr int kKeys[] = {VirtualKey::kLeft, VirtualKey::kRight, VirtualKey::kUp,
                                                VirtualKey::kDown, VirtualKey::kSpace, VirtualKey::kBack};
                d_.PressKey(kKeys[Below(6)]);
            } else if (roll == 33 && Chance(10)) {
                // Escape, a moment's thought, then "Yes" or "No".
                d_.PressKey(kKeyEscape);
                d_.Step(Below(20) + 1, Frame());
                d_.services.Answer(d_.services.OpenBox(),
                                   Chance(50) ? MsgBoxResult::kYes : MsgBoxResult::kNo);
            }
            d_.Step(1, Frame());
        }
        if (d_.services.controlDown)
            d_.ReleaseKey(kKeyControl);
        if (d_.mgr.IsRunning()) {
            d_.mgr.RequestEnd();
            d_.Step(1, Frame());
        }
    }

private:
    int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    float Frame() {
        static constexpr float kLengths[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 1.0f / 144, 0.05f};
        return Chance(90) ? kLengths[Below(5)] : static_cast<float>(Below(1000)) / 20000.0f;
    }

    GameDriver& d_;
    std::mt19937 random_;
};

ReplayOutcome RecordOutcome(const RecordingProfile& profile, size_t fromEnd, bool addition) {
    return addition ? OutcomeOf(profile.addition[fromEnd]) : OutcomeOf(profile.multiplication[fromEnd]);
}

} // namespace

TEST_F(Replays, GamesOfEveryModeAndDifficultyPlayBackToTheSameScoreClearsAndMistakes) {
    struct Kind {
        GameType type;
        uint32_t timeLimit;
        PracticeParameters practice;
    };
    const PracticeParameters someProducts{0b111, 0, 4, 200, 2, 4};
    const Kind kinds[] = {{kModeKelvado, 0, {}},
                          {kModeCeiling, 0, {}},
                          {kModeAddition, 0, {}},
                          {kModeKelvado, 8, {}},
                          {kModeAddition, 6, {}},
                          {static_cast<GameType>(kModeKelvado | kVariantPractice), 0, someProducts},
                          {static_cast<GameType>(kModeCeiling | kVariantPractice), 0, someProducts},
                          {static_cast<GameType>(kModeKelvado | kVariantLearning), 0, someProducts}};
    int replaysChecked = 0;
    for (uint32_t game = 0; game < 200; ++game) {
        const Kind& kind = kinds[game % std::size(kinds)];
        const auto difficulty = static_cast<int32_t>((game / std::size(kinds)) % (kMaxOfferedDifficulty + 1));
        SCOPED_TRACE(testing::Message()
                     << "game " << game << ", type " << kind.type << ", difficulty " << difficulty);
        GameDriver d;
        ASSERT_TRUE(d.Start(kind.type, difficulty, 1000 + game, kind.practice, kind.timeLimit));
        ScriptedPlayer(d, game).Play(240 + static_cast<int>(game % 7) * 60);

        const bool addition = GameMode(kind.type) == kModeAddition;
        const size_t records = addition ? d.profile->addition.size() : d.profile->multiplication.size();
        ASSERT_EQ(d.profile->replays.size(), records) << "every record has its replay";
        for (size_t i = 0; i < d.profile->replays.size(); ++i) {
            const GameReplay& kept = d.profile->replays[i];
            // Histories keep the newest game first; replays come in the order the games ended.
            const ReplayOutcome recorded = RecordOutcome(*d.profile, records - 1 - i, addition);
            EXPECT_EQ(kept.outcome, recorded);
            std::string error;
            const std::vector<uint8_t> bytes = EncodeReplay(kept);
            const std::optional<GameReplay> read = DecodeReplay(bytes.data(), bytes.size(), error);
            ASSERT_TRUE(read) << error;
            const std::optional<ReplayOutcome> replayed = RunReplayHeadless(*read);
            ASSERT_TRUE(replayed);
            EXPECT_EQ(*replayed, recorded);
            ++replaysChecked;
        }
    }
    // Mistakes and clears must have happened for the comparison to mean anything.
    EXPECT_GT(replaysChecked, 200);
}

TEST_F(Replays, AWatchedGameKeepsNothingAndGivesThePlayersChoicesBack) {
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 3, 7, {}, 0));
    ScriptedPlayer(d, 7).Play(300);
    ASSERT_EQ(d.profile->replays.size(), 1u);
    const GameReplay replay = d.profile->replays.front();
    ASSERT_NE(d.mgr.LastRecording(), nullptr);
    EXPECT_EQ(*d.mgr.LastRecording(), replay);

    d.mgr.SetDifficulty(6);
    d.mgr.SetTimeLimit(120);
    d.services.currentLayout = GameLayouts::kResults;
    ASSERT_EQ(d.mgr.StartReplay(replay), 1);
    EXPECT_TRUE(d.mgr.IsReplaying());
    EXPECT_EQ(d.mgr.Difficulty(), 3);
    // Clicks and keys do not reach a game being watched.
    const auto before = d.mgr.Playback()->Position();
    d.ctrl->OnMouseDown(kMouseLeft, 450, 600);
    EXPECT_FALSE(d.mgr.Logic()->GetField()->clicked);
    d.ctrl->OnKeyDown('2');
    EXPECT_EQ(d.mgr.Playback()->Speed(), 2);
    d.mgr.Update(0.5f);
    EXPECT_NEAR(d.mgr.Playback()->Position() - before, 1.0, 0.06) << "at 2x half a second plays a second";
    d.ctrl->OnKeyDown(VirtualKey::kSpace);
    const auto paused = d.mgr.Playback()->Position();
    d.mgr.Update(0.5f);
    EXPECT_EQ(d.mgr.Playback()->Position(), paused);
    d.ctrl->OnKeyDown(VirtualKey::kSpace);
    for (int i = 0; i < 2000 && d.mgr.IsRunning(); ++i)
        d.mgr.Update(0.25f);
    ASSERT_FALSE(d.mgr.IsRunning());
    ASSERT_TRUE(d.mgr.ReplayedOutcome());
    EXPECT_EQ(*d.mgr.ReplayedOutcome(), replay.outcome);

    EXPECT_FALSE(d.mgr.IsReplaying());
    EXPECT_EQ(d.profile->multiplication.size(), 1u);
    EXPECT_EQ(d.profile->replays.size(), 1u);
    EXPECT_EQ(d.mgr.Difficulty(), 6);
    EXPECT_EQ(d.mgr.TimeLimit(), 120u);
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kResults) << "back where Watch was pressed";
}

TEST_F(Replays, EscapeLeavesAReplayForTheScreenItCameFrom) {
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeAddition, 2, 9, {}, 0));
    ScriptedPlayer(d, 9).Play(200);
    ASSERT_EQ(d.profile->replays.size(), 1u);
    d.services.currentLayout = kStatisticsScreen;
    ASSERT_EQ(d.mgr.StartReplay(d.profile->replays.front()), 1);
    d.mgr.Update(1.0f);
    d.ctrl->OnKeyDown(kKeyEscape);
    d.mgr.Update(0.1f);
    EXPECT_FALSE(d.mgr.IsRunning());
    EXPECT_EQ(d.services.layouts.back(), kStatisticsScreen);
    EXPECT_EQ(d.profile->addition.size(), 1u);
}

// A quit question left open for ten minutes plays back as a pause of about two seconds, shown as
// such, and the game still ends as it did.
TEST_F(Replays, ALongPauseIsWatchedShortAndTheGameEndsTheSame) {
    GameDriver d;
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 11, {}, 0));
    d.Step(120);
    d.ClearSomeProduct();
    d.Step(60);
    d.PressKey(kKeyEscape);
    d.Step(2400, 0.25f);
    ASSERT_NE(d.OpenBox(), 0);
    d.services.Answer(d.services.OpenBox(), MsgBoxResult::kNo);
    d.Step(120);
    d.ClearSomeProduct();
    d.Step(120);
    d.mgr.RequestEnd();
    d.Step(1);
    ASSERT_EQ(d.profile->replays.size(), 1u);
    const GameReplay replay = d.profile->replays.front();
    const double played = replay.PlayedSeconds();
    ASSERT_LT(played, 20.0);

    ASSERT_EQ(d.mgr.StartReplay(replay), 1);
    double watched = 0;
    double shownPaused = 0;
    for (int i = 0; i < 4000 && d.mgr.IsRunning(); ++i) {
        d.mgr.Update(0.05f);
        watched += 0.05;
        if (d.mgr.Playback() && d.mgr.Playback()->InRecordedPause())
            shownPaused += 0.05;
    }
    ASSERT_FALSE(d.mgr.IsRunning());
    EXPECT_NEAR(watched, played + ReplayPlayback::kLongestShownPause, 0.5);
    EXPECT_NEAR(shownPaused, ReplayPlayback::kLongestShownPause, 0.3);
    ASSERT_TRUE(d.mgr.ReplayedOutcome());
    EXPECT_EQ(*d.mgr.ReplayedOutcome(), replay.outcome);
}

TEST_F(Replays, TheAdditionGameDealsFromItsOwnSeed) {
    std::vector<int32_t> dealt[2];
    for (auto& values : dealt) {
        GameDriver d;
        d.mgr.SetSeed(42);
        ASSERT_TRUE(d.Start(kModeAddition, 3, 0, {}, 0));
        std::srand(static_cast<unsigned>(&values - dealt)); // whatever else the program draws
        d.Step(120);
        values = AddendValues(AddField(d));
        values.push_back(AddField(d).SumBlock()->value);
        values.insert(values.end(), AddLogic(d).addends.begin(), AddLogic(d).addends.end());
    }
    EXPECT_EQ(dealt[0], dealt[1]);
}

TEST_F(Replays, BytesRoundTripAndDamageIsRefusedWithAReason) {
    GameReplay replay;
    replay.type = static_cast<GameType>(kModeKelvado | kVariantLearning);
    replay.difficulty = 4;
    replay.timeLimit = 180;
    replay.seed = 0xDEADBEEF;
    replay.practice = {0x55, 0x04, 10, 500, 3, 12};
    replay.focusMark = 7;
    replay.note = u"Zoë: 7";
    replay.startTime.yearsSince1900 = 126;
    replay.sumBlock = {716, -595};
    replay.outcome = {123, 4, 5, 61.5f};
    replay.steps = {
        ReplayStep::Frame(1.0f / 60, false, false),   ReplayStep::Frame(1.0f / 60, true, true),
        {ReplayStep::Kind::kPress, 0, 1, -3, 700},    {ReplayStep::Kind::kCursorPress, 0, 0, 440, 32000},
        {ReplayStep::Kind::kCursorMove, 0, 0, -1, 1}, {ReplayStep::Kind::kFastRise, 0, 1, 0, 0},
        ReplayStep::Frame(0.05f, false, true),        {ReplayStep::Kind::kBoxAnswer, 0, 4, 0, 0}};
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    std::string error;
    const std::optional<GameReplay> read = DecodeReplay(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, replay);

    // The header is 8 + 2 bytes of magic and version, then the type word at offset 10.
    const size_t firstStep = bytes.size() - 4 - 27; // the steps are the last 27 bytes before the checksum
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](auto) { return std::vector<uint8_t>{}; }, "not a replay file"},
        {"foreign",
         [](auto b) {
             b[0] = 'P';
             return b;
         },
         "not a replay file"},
        {"cut short",
         [](auto b) {
             b.resize(b.size() / 2);
             return b;
         },
         "checksum"},
        {"a flipped bit",
         [](auto b) {
             b[20] ^= 0x10;
             return b;
         },
         "checksum"},
        {"newer",
         [&](auto b) {
             b[8] = kReplayVersion + 1;
             return Resealed(b);
         },
         "newer version"},
        {"a lesson",
         [&](auto b) {
             b[11] = 0x20;
             return Resealed(b);
         },
         "can be replayed"},
        {"difficulty 10",
         [&](auto b) {
             b[12] = 10;
             return Resealed(b);
         },
         "difficulty"},
        {"unknown step",
         [&](auto b) {
             b[firstStep] = 7;
             return Resealed(b);
         },
         "unknown step kind"},
        {"a match event in a single player's game",
         [&](auto b) {
             b[firstStep] = 6;
             return Resealed(b);
         },
         "match event"},
        {"a frame of NaN",
         [&](auto b) {
             b[firstStep + 4] = 0xFF;
             b[firstStep + 3] = 0xC0;
             return Resealed(b);
         },
         "length is out of range"},
        {"steps announced",
         [&](auto b) {
             b[firstStep - 1] = 0x7F;
             return Resealed(b);
         },
         "more steps"},
        {"trailing bytes",
         [&](auto b) {
             b.insert(b.end() - 4, 0);
             return Resealed(b);
         },
         "bytes follow"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> damaged = c.damage(bytes);
        error.clear();
        EXPECT_FALSE(DecodeReplay(damaged.data(), damaged.size(), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(Replays, AMatchFieldsBytesRoundTripAndDamageIsRefusedWithAReason) {
    GameReplay replay;
    replay.type = kModeKelvado;
    replay.difficulty = 3;
    replay.seed = 77;
    replay.outcome = {40, 2, 1, 12.5f};
    replay.versus = VersusReplay{5, 120, 1, {660, 61}, u"Carl", true, 1, 0, 1};
    replay.steps = {ReplayStep::Frame(1.0f / 60, false, false),   {ReplayStep::Kind::kPress, 0, 0, 700, 300},
                    ReplayStep::Match(ReplayStep::kRowAnnounced), ReplayStep::Frame(1.0f / 60, false, true),
                    ReplayStep::Match(ReplayStep::kAttackSent),   ReplayStep::Match(ReplayStep::kRowLanded)};
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    std::string error;
    const std::optional<GameReplay> read = DecodeReplay(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, replay);
    EXPECT_EQ(bytes[8], kReplayVersion);
    // A single player's game is still written in the version that readers before matches know.
    GameReplay single = replay;
    single.versus.reset();
    EXPECT_EQ(EncodeReplay(single)[8], kSinglePlayerReplayVersion);

    // The match block follows the sum block at offset 94 (no note): the other side's difficulty,
    // the limit, the side at 102, the field's place, the name's length at 107 and its 4 units,
    // then decided at 117, why at 118, the winner at 119 and who at 120.
    const size_t lastStep = bytes.size() - 4 - 1;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"a side 2", 102, 2, "side is out of range"},
        {"the other side's difficulty", 94, 200, "difficulty"},
        {"a name beyond belief", 108, 0x40, "name is too long"},
        {"an unknown end", 118, 9, "end is not one"},
        {"a winner 5", 119, 5, "end is not one"},
        {"a match of Ceiling", 10, 2, "not a Kelvado game"},
        {"an unknown match event", lastStep, 6 | (3 << 3), "match event is not one"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        damaged[c.at] = c.value;
        damaged = Resealed(damaged);
        error.clear();
        EXPECT_FALSE(DecodeReplay(damaged.data(), damaged.size(), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Cut anywhere inside the match block, the file is refused, never read past its end.
    for (size_t keep = 94; keep < 121; ++keep) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        cut.resize(cut.size() + 4);
        cut = Resealed(cut);
        error.clear();
        EXPECT_FALSE(DecodeReplay(cut.data(), cut.size(), error)) << keep;
        EXPECT_FALSE(error.empty());
    }
}
