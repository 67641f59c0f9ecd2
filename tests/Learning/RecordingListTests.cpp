// "Watch" on the statistics screen: the list of the player's recorded games read from their files,
// picking one to watch with the mouse or the keys, and coming back to the list from the playback.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "Learning/GUILayoutViewStats.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ReplayFiles.h"
#include "Rules/GameDriver.h"
#include "Rules/GameMgr.h"
#include "Rules/ReplayPlayback.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::u16string_view kPlayer = u"Ann";

SessionTime At(int year, int month, int day, int hour, int minute) {
    SessionTime t;
    t.yearsSince1900 = year - 1900;
    t.month = month - 1;
    t.dayOfMonth = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

GameReplay Recording(GameType type, int32_t difficulty, SessionTime start, uint32_t score, float playTime,
                     uint32_t focusMark = 0) {
    GameReplay replay;
    replay.type = type;
    replay.difficulty = difficulty;
    replay.startTime = start;
    replay.outcome = {score, 3, 1, playTime};
    replay.focusMark = focusMark;
    replay.steps = {ReplayStep::Frame(1.0f / 60, false, false)};
    return replay;
}

class RecordingList : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The product table of the build, for the games that are played and watched.
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        char pattern[] = "/tmp/kv-recordings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        SetProfilesFolderForTesting(folder);
        GameMgr::Get().SetPorts(services.Ports());
        Install(std::make_unique<GameGUILayout>(0), {});
        screen =
            Install(std::make_unique<GUILayoutViewStats>(),
                    {LabelRecord(u"title_label", 0, 58, u"", kFont),
                     ButtonRecord(u"stat_btn_main", 182, 128, kSprite),
                     ButtonRecord(u"export_button", 814, 640, kSprite),
                     {{u"replay_list", 50, 140, false}, ScrollListData{{}, kSmallFont, kSmallFont, 870, 440}},
                     ButtonRecord(u"replay_list_scroll_up", 930, 140, kSprite),
                     ButtonRecord(u"replay_list_scroll_down", 930, 540, kSprite),
                     LabelRecord(u"replay_note_label", 0, 300, u"", kFont),
                     ButtonRecord(u"watch_button", 437, 640, kSprite),
                     ButtonRecord(u"back_button", 60, 640, kSprite)});
        Install(std::make_unique<GUILayoutInGame>(), {LabelRecord(u"replay_label", 45, 560, u"", kFont)});
        {
            PlayerProfile profile{std::u16string(kPlayer)};
            ASSERT_TRUE(SaveProfile(profile));
        }
        ASSERT_TRUE(LogInPlayer(kPlayer));
    }
    void TearDown() override {
        if (GameMgr::Get().IsRunning()) {
            GameMgr::Get().RequestEnd();
            GameMgr::Get().Update(0);
        }
        GameMgr::Get().Cleanup();
        LogOutPlayer();
        services.CloseAllBoxes();
        GameMgr::Get().SetPorts({});
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(folder);
        ScreenTest::TearDown();
    }
    void Frame(float seconds = 0.02f) {
        gui.Update(seconds);
        if (GameMgr::Get().IsRunning())
            GameMgr::Get().Update(seconds);
    }
    void Keep(const GameReplay& replay) {
        std::string error;
        ASSERT_TRUE(KeepReplayFile(ReplayFolder(kPlayer), replay, error)) << error;
    }
    // The statistics screen, then its Watch.
    void OpenList() {
        gui.SwitchToLayout(GUILayoutViewStats::kLayoutId);
        Frame();
        ASSERT_TRUE(screen->WatchButton()->visible);
        ClickAt(447, 650);
    }
    void ClickAt(int32_t x, int32_t y) {
        Click(x, y);
        Frame();
    }
    void Key(uint32_t key) {
        gui.PostKeyDown(key);
        Frame();
    }
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> lines;
        for (int32_t i = 0; i < screen->RecordingList()->GetItemCount(); ++i)
            lines.push_back(screen->RecordingList()->GetItemText(i));
        return lines;
    }
    // Two short games of Kelvado mode played to their end, kept as the player's recordings.
    std::vector<GameReplay> PlayTwoGames() {
        std::vector<GameReplay> played;
        for (unsigned seed : {5u, 6u}) {
            GameDriver d;
            if (!d.Start(kModeKelvado, 2, seed, {}, 0))
                return {};
            d.Step(90);
            d.ClearSomeProduct();
            d.Step(60 * static_cast<int>(seed));
            d.mgr.RequestEnd();
            d.Step(1);
            if (d.profile->replays.size() != 1)
                return {};
            GameReplay replay = d.profile->replays.front();
            replay.startTime = At(2026, 12, 10 + static_cast<int>(seed), 15, 0);
            Keep(replay);
            played.push_back(replay);
        }
        return played;
    }

    std::filesystem::path folder;
    ScreenGameServices services;
    GUILayoutViewStats* screen = nullptr;
};

// The lines of three recordings and a versus match, newest first; a damaged file is left out and
// left where it is.
TEST_F(RecordingList, ShowsEachRecordingNewestFirstAndLeavesADamagedOneAlone) {
    Keep(Recording(kModeKelvado, 3, At(2026, 12, 15, 16, 5), 1234, 185.5f));
    Keep(Recording(kModeCeiling, 7, At(2026, 12, 16, 9, 30), 40, 59.9f));
    Keep(Recording(kModeAddition, 0, At(2026, 11, 2, 8, 7), 321, 600));
    // A match field's own recording, as the versus screen keeps it.
    GameReplay match = Recording(kModeKelvado, 5, At(2026, 12, 17, 10, 0), 77, 121);
    match.versus = VersusReplay{};
    match.versus->opponent = u"Hanna";
    Keep(match);
    const std::filesystem::path damaged = ReplayFolder(kPlayer) / "20261216-120000.kvreplay";
    std::filesystem::copy_file(ReplayFolder(kPlayer) / "20261215-160500.kvreplay", damaged);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(20);
        file.put('\x7f');
    }
    OpenList();
    ASSERT_TRUE(screen->ShowingRecordings());
    EXPECT_EQ(static_cast<GUICtrlLabel*>(screen->FindControl(u"title_label"))->GetText(), u"Recorded Games");
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{
                           u"2026-12-17 10:00  Versus, Hard, 77 points, 2:01",
                           u"2026-12-16 09:30  Ceiling, Super Hard, 40 points, 0:59",
                           u"2026-12-15 16:05  Kelvado, Normal, 1234 points, 3:05",
                           u"2026-11-02 08:07  Zivizaze Daraze, Super Easy, 321 points, 10:00",
                       }));
    EXPECT_EQ(screen->RecordingList()->selectedIndex, 0) << "the newest is chosen at first";
    EXPECT_TRUE(std::filesystem::exists(damaged));
    EXPECT_FALSE(screen->RecordingNote()->visible);
    EXPECT_FALSE(screen->FindControl(u"export_button")->visible);
    EXPECT_FALSE(screen->FindControl(u"stat_btn_main")->visible);

    // Back (and so Escape) leaves the list for the pages, a second one the screen.
    Key(vk::kEscape);
    EXPECT_FALSE(screen->ShowingRecordings());
    EXPECT_FALSE(screen->RecordingList()->visible);
    EXPECT_TRUE(screen->FindControl(u"stat_btn_main")->visible);
    EXPECT_EQ(gui.GetCurrentLayout(), screen);
    Key(vk::kEscape);
    Frame();
    EXPECT_NE(gui.GetCurrentLayout(), screen);
}

TEST_F(RecordingList, WithoutRecordingsSaysSo) {
    // A folder of nothing but a damaged file is as good as none.
    std::filesystem::create_directories(ReplayFolder(kPlayer));
    std::ofstream(ReplayFolder(kPlayer) / "20261201-100000.kvreplay") << "KVREPLAY and then nothing";
    OpenList();
    ASSERT_TRUE(screen->ShowingRecordings());
    EXPECT_TRUE(screen->RecordingNote()->visible);
    EXPECT_EQ(screen->RecordingNote()->GetText(), GUILayoutViewStats::kNoRecordingsText);
    EXPECT_FALSE(screen->RecordingList()->visible);
    EXPECT_FALSE(screen->WatchButton()->visible) << "nothing to watch";
    EXPECT_TRUE(screen->FindControl(u"back_button")->visible);
}

// The keys pick the older game, Watch plays that recording, Escape leaves it for the list.
TEST_F(RecordingList, PickingALinePlaysThatRecordingAndEscapeComesBackToTheList) {
    const std::vector<GameReplay> played = PlayTwoGames();
    ASSERT_EQ(played.size(), 2u);
    ASSERT_NE(played[0].outcome, played[1].outcome);
    OpenList();
    ASSERT_EQ(screen->RecordingList()->GetItemCount(), 2);
    Key(vk::kDown);
    Key(vk::kDown);
    Key(vk::kReturn);
    ASSERT_EQ(screen->RecordingList()->selectedIndex, 1);
    ClickAt(447, 650); // Watch
    Frame();
    ASSERT_TRUE(GameMgr::Get().IsReplaying());
    EXPECT_EQ(GameMgr::Get().Playback()->Replay(), played[0]) << "the older game, on the second line";
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), GameGUILayout::kInGameLayoutId);

    Frame(0.5f);
    Key(vk::kEscape);
    Frame();
    EXPECT_FALSE(GameMgr::Get().IsRunning());
    ASSERT_EQ(gui.GetCurrentLayout(), screen);
    EXPECT_TRUE(screen->ShowingRecordings());
    EXPECT_EQ(screen->RecordingList()->GetItemCount(), 2);

    // The mouse picks the newer one and it plays to its end, back on the list again.
    const Rect newest = screen->RecordingList()->RowRect(0);
    ClickAt(newest.x + 20, newest.y + newest.height / 2);
    ClickAt(447, 650);
    Frame();
    ASSERT_TRUE(GameMgr::Get().IsReplaying());
    EXPECT_EQ(GameMgr::Get().Playback()->Replay(), played[1]);
    for (int i = 0; i < 2000 && GameMgr::Get().IsRunning(); ++i)
        Frame(0.05f);
    ASSERT_TRUE(GameMgr::Get().ReplayedOutcome());
    EXPECT_EQ(*GameMgr::Get().ReplayedOutcome(), played[1].outcome);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), screen);
    EXPECT_TRUE(screen->ShowingRecordings());
}

} // namespace
