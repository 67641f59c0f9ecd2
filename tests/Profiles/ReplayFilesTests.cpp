#include "ProfileTestSupport.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ReplayFiles.h"
#include "Rules/GameFieldAdd.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"

#include <gtest/gtest.h>

namespace {

GameReplay ReplayAt(int day, int hour, int minute, int second, uint32_t score) {
    GameReplay replay;
    replay.type = kModeCeiling;
    replay.difficulty = 2;
    replay.seed = 77;
    replay.startTime.yearsSince1900 = 126;
    replay.startTime.month = 11;
    replay.startTime.dayOfMonth = day;
    replay.startTime.hour = hour;
    replay.startTime.minute = minute;
    replay.startTime.second = second;
    replay.outcome = {score, 1, 2, 3.0f};
    replay.steps = {ReplayStep::Frame(1.0f / 60, false, false), {ReplayStep::Kind::kPress, 0, 0, 400, 500}};
    return replay;
}

class ReplayFiles : public ProfileFolderTest {};

} // namespace

TEST_F(ReplayFiles, AFinishedGameIsKeptBesideTheProfileNamedByItsStartTime) {
    const Bytes profileBytes = ByteWriter().Header();
    WriteFileBytes(PathOf(u"Zoë"), profileBytes);
    PlayerProfile player(u"Zoë");
    const GameReplay first = ReplayAt(17, 8, 15, 30, 10);
    GameReplay sameSecond = first;
    sameSecond.outcome.score = 20;
    player.KeepReplay(first);
    player.KeepReplay(sameSecond);

    const std::filesystem::path replays = folder / "Zoë.replays";
    EXPECT_EQ(ReplayFolder(u"Zoë"), replays);
    std::string error;
    const std::optional<GameReplay> read = ReadReplayFile(replays / "20261217-081530.kvreplay", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, first);
    const std::optional<GameReplay> second = ReadReplayFile(replays / "20261217-081530-2.kvreplay", error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->outcome.score, 20u);
    EXPECT_EQ(ReadFileBytes(PathOf(u"Zoë")), profileBytes) << "the profile itself is not touched";
}

TEST_F(ReplayFiles, OnlyTheLastTwentyAreKept) {
    const std::filesystem::path replays = ReplayFolder(u"Sam");
    std::string error;
    for (int game = 0; game < 23; ++game)
        ASSERT_TRUE(KeepReplayFile(replays, ReplayAt(1 + game, 9, 0, 0, static_cast<uint32_t>(game)), error))
            << error;

    const std::vector<StoredReplay> stored = ReadReplayFolder(replays);
    ASSERT_EQ(stored.size(), kKeptReplays);
    EXPECT_EQ(stored.front().replay.outcome.score, 22u) << "newest first";
    EXPECT_EQ(stored.back().replay.outcome.score, 3u) << "the three oldest are gone";
    EXPECT_FALSE(std::filesystem::exists(replays / "20261201-090000.kvreplay"));
}

TEST_F(ReplayFiles, DamagedAndForeignFilesAreSkippedAndLeftAsTheyAre) {
    const std::filesystem::path replays = ReplayFolder(u"Sam");
    std::string error;
    ASSERT_TRUE(KeepReplayFile(replays, ReplayAt(3, 10, 0, 0, 5), error)) << error;
    const std::optional<std::filesystem::path> cut = KeepReplayFile(replays, ReplayAt(4, 10, 0, 0, 6), error);
    ASSERT_TRUE(cut) << error;
    Bytes cutBytes = ReadFileBytes(*cut);
    cutBytes.resize(cutBytes.size() - 7);
    WriteFileBytes(*cut, cutBytes);
    const Bytes foreign = {'P', 'K', 3, 4, 0, 0};
    WriteFileBytes(replays / "20261205-100000.kvreplay", foreign);

    const std::vector<StoredReplay> stored = ReadReplayFolder(replays);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().replay.outcome.score, 5u);
    EXPECT_EQ(ReadFileBytes(*cut), cutBytes);
    EXPECT_EQ(ReadFileBytes(replays / "20261205-100000.kvreplay"), foreign);
    EXPECT_FALSE(std::filesystem::exists(PathOf(u"Sam"))) << "no profile is made or touched";

    EXPECT_NE(FindReplayOf(stored, kModeCeiling, ReplayAt(3, 10, 0, 0, 0).startTime), nullptr);
    EXPECT_EQ(FindReplayOf(stored, kModeKelvado, ReplayAt(3, 10, 0, 0, 0).startTime), nullptr);
    EXPECT_EQ(FindReplayOf(stored, kModeCeiling, ReplayAt(4, 10, 0, 0, 0).startTime), nullptr);
}

namespace {
// A short game of Zivizaze Daraze as the game manager records it: now and then a block at rest
// and the sum beside the field are clicked, a clear when the block alone makes the sum and a
// mistake else.
GameReplay RecordedAdditionGame() {
    GameMgr mgr;
    mgr.SetSeed(11);
    mgr.SetDifficulty(1);
    EXPECT_EQ(mgr.StartGame(kModeAddition), 1);
    const auto middle = [](const GameFieldAdd& field, const GameFieldBlockAdd& block) {
        const Point at = field.ScreenPosition(block);
        return Point{at.x + kBlockPixels / 2, at.y + kBlockPixels / 2};
    };
    for (int frame = 0; frame < 900 && mgr.Logic(); ++frame) {
        auto* field = static_cast<GameFieldAdd*>(mgr.Logic()->GetField());
        const GameFieldAdd::Stack& stack =
            field->lower[static_cast<size_t>(frame / 30) % GameFieldAdd::kColumns];
        if (frame % 30 == 29 && field->SumBlock() && !stack.empty() && !stack.front()->falling) {
            field->OnMouseDown(kMouseLeft, middle(*field, *stack.front()));
            mgr.Update(1.0f / 60);
            field->OnMouseDown(kMouseLeft, middle(*field, *field->SumBlock()));
        }
        mgr.Update(1.0f / 60);
    }
    mgr.RequestEnd();
    mgr.Update(0);
    return mgr.LastRecording() ? *mgr.LastRecording() : GameReplay{};
}
} // namespace

TEST_F(ReplayFiles, VerifyingAReplayComparesItsEndWithTheRecordedGame) {
    const GameReplay game = RecordedAdditionGame();
    ASSERT_GT(game.outcome.playTime, 0.0f);
    ASSERT_GT(game.outcome.mistakes + game.outcome.cleared, 0u) << "the clicks must have done something";
    const std::string figures = "score " + std::to_string(game.outcome.score) + ", sums cleared " +
                                std::to_string(game.outcome.cleared) + ", mistakes " +
                                std::to_string(game.outcome.mistakes) + "\n";
    GameReplay wrongScore = game;
    wrongScore.outcome.score += 1;
    GameReplay wrongMistakes = game;
    wrongMistakes.outcome.mistakes += 1;
    std::string error;
    const auto intact = KeepReplayFile(folder / "intact", game, error);
    const auto scoreOff = KeepReplayFile(folder / "score", wrongScore, error);
    const auto mistakesOff = KeepReplayFile(folder / "mistakes", wrongMistakes, error);
    ASSERT_TRUE(intact && scoreOff && mistakesOff) << error;
    const std::filesystem::path damaged = folder / "damaged.kvreplay";
    Bytes bytes = ReadFileBytes(*intact);
    bytes[bytes.size() / 2] ^= 0x01;
    WriteFileBytes(damaged, bytes);

    struct Case {
        std::filesystem::path file;
        int status;
        std::string report;
        std::string reason;
    };
    const Case cases[] = {
        {*intact, 0, figures, ""},
        {*scoreOff, 1, figures, "but its game ended with score " + std::to_string(wrongScore.outcome.score)},
        {*mistakesOff, 1, figures, "mistakes " + std::to_string(wrongMistakes.outcome.mistakes)},
        {damaged, 1, "", "checksum"},
        {folder / "missing.kvreplay", 1, "", "cannot read"},
    };
    for (const Case& c : cases) {
        std::string report;
        error.clear();
        EXPECT_EQ(VerifyReplay(c.file, report, error), c.status) << c.file;
        EXPECT_EQ(report, c.report) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}
