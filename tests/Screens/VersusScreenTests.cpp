// Two players on one computer through the real GUI manager: "Same Computer" in the Two Players
// menu starts a match on the versus screen, the mouse plays the left field and the keyboard the
// right one, an attack is announced and lands, Escape asks who leaves, and the results offer
// Rematch and Leave.
#include "Screens/ScreenTestSupport.h"

#include "Core/FrameSchedule.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/MsgBox.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Rules/ReplayPlayback.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/GUILayoutVersus.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>
#include <filesystem>

namespace {

class VersusScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        GameMgr::Get().SetPorts(services.Ports());
        Install(std::make_unique<GameGUILayout>(0), {});
        twoPlayers = Install(std::make_unique<GUILayoutMultiplayType>(),
                             {ListRecord(u"type_list", 300, 200,
                                         {u"Local Network", u"Direct Connection", u"Same Computer"}, kFont)});
        std::vector<ControlRecord> records;
        for (const char16_t* name :
             {u"left_player_label", u"right_player_label", u"left_attacks_label", u"right_attacks_label",
              u"left_warning_label", u"right_warning_label", u"countdown_label", u"clock_label",
              u"result_label", u"left_result_label", u"right_result_label", u"left_score_label",
              u"right_score_label", u"left_keys_label", u"right_keys_label", u"choose_label"})
            records.push_back(LabelRecord(name, 10, 10, u"", kSmallFont));
        records.push_back(ButtonRecord(u"rematch_button", 480, 520, kSprite));
        records.push_back(ButtonRecord(u"leave_button", 480, 620, kSprite));
        records.push_back(
            ControlRecord{{u"second_list", 292, 150, false}, ScrollListData{{}, kFont, kFont, 400, 330}});
        for (const char16_t* name : {u"new_player_button", u"guest_button", u"play_button", u"back_button"})
            records.push_back(ButtonRecord(name, 0, 700, kSprite));
        records.push_back(ButtonRecord(u"watch_button", 480, 570, kSprite));
        versus = Install(std::make_unique<GUILayoutVersus>(), records);
        inGame = Install(std::make_unique<GUILayoutInGame>(),
                         {LabelRecord(u"replay_label", 45, 560, u"", kFont),
                          LabelRecord(u"replay_match_label", 45, 440, u"", kFont),
                          ButtonRecord(u"replay_pause_button", 45, 600, kSprite)});
    }
    void TearDown() override {
        GameMgr::Get().Cleanup();
        versus->LeaveMatch();
        services.CloseAllBoxes();
        GameMgr::Get().SetPorts({});
        ScreenTest::TearDown();
    }
    void Start(uint32_t timeLimitSeconds = 0) {
        VersusStart start;
        start.seed = 31337;
        start.names = {u"Hanna", u"Otto"};
        start.timeLimitSeconds = timeLimitSeconds;
        versus->StartMatch(start, {true, true}, {nullptr, nullptr});
        gui.SwitchToLayout(GUILayoutVersus::kLayoutId);
        Frame();
    }
    void Frame(float seconds = 1.0f / 60.0f) { gui.Update(seconds); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    std::u16string Text(std::u16string_view name) {
        return static_cast<GUICtrlLabel*>(versus->FindControl(name))->GetText();
    }
    GameFieldMult& Field(int side) { return *versus->Match()->Logic(side)->field; }
    void Script(int side, const std::vector<std::pair<int32_t, bool>>& bottomRow) {
        GameFieldMult& field = Field(side);
        field.Clear();
        for (size_t c = 0; c < bottomRow.size(); ++c) {
            auto block = std::make_unique<GameFieldBlockProduct>(bottomRow[c].first, bottomRow[c].second);
            block->column = static_cast<int32_t>(c);
            field.PlaceBlock(std::move(block));
        }
        field.rowOffset = -1.0e9f;
    }
    // A left click in the middle of the bottom cell of a column of the left field.
    void ClickLeft(int column) {
        const Rect r = Field(0).rect;
        gui.SetMousePos(r.x + column * kBlockPixels + 27, r.y + r.height - 27);
        gui.PostMouseDown(0);
        gui.PostMouseUp(0);
        Frame();
    }

    ScreenGameServices services;
    GUILayoutMultiplayType* twoPlayers = nullptr;
    GUILayoutVersus* versus = nullptr;
    GUILayoutInGame* inGame = nullptr;
};

} // namespace

TEST_F(VersusScreenTest, SameComputerAsksForTheSecondPlayerThenStartsWithACountdown) {
    gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
    Frame();
    twoPlayers->ChooseRow(2);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), versus);
    EXPECT_TRUE(versus->Choosing());
    EXPECT_TRUE(versus->FindControl(u"second_list")->visible);

    ASSERT_TRUE(twoPlayers->StartSameComputer(u"")); // a guest on each side: nobody is logged in
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), versus);
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(versus->Match()->Start().names[0], u"Guest");
    EXPECT_NE(versus->Match()->Start().names[1], versus->Match()->Start().names[0]);
    EXPECT_EQ(Text(u"countdown_label"), u"3");
    Run(1.5f);
    EXPECT_EQ(Text(u"countdown_label"), u"2");
    Run(1.6f);
    EXPECT_EQ(Text(u"countdown_label"), u"");
    EXPECT_TRUE(versus->Match()->Referee().IsPlaying());
    EXPECT_FALSE(versus->FindControl(u"rematch_button")->visible);
    EXPECT_FALSE(versus->FindControl(u"second_list")->visible);
    EXPECT_NE(Text(u"right_keys_label").find(u"PgUp: faster"), std::u16string::npos);
}

TEST_F(VersusScreenTest, MouseOnTheLeftKeysOnTheRightAndAnAttackLandsAfterItsWarning) {
    Start();
    Run(3.0f);
    Script(0, {{2, false}, {2, false}, {2, false}, {3, false}, {24, true}});
    Script(1, {{5, false}, {7, false}, {35, true}});

    // The keyboard moves the right field's cursor, never the left one's.
    gui.PostKeyDown(VirtualKey::kLeft);
    Frame();
    EXPECT_TRUE(Field(1).CursorShown());
    EXPECT_FALSE(Field(0).CursorShown());
    gui.PostKeyDown(VirtualKey::kLeft);
    gui.PostKeyDown(VirtualKey::kDown);
    gui.PostKeyDown(VirtualKey::kSpace); // the 5 at the bottom left
    Frame();
    Frame();
    EXPECT_EQ(Field(1).selection.size(), 1u);
    EXPECT_TRUE(Field(0).selection.empty());

    // 24 = 2 x 2 x 2 x 3 by mouse on the left: four factors send a row to the right.
    for (int c = 0; c < 5; ++c)
        ClickLeft(c);
    Frame();
    EXPECT_EQ(versus->Match()->Referee().Counts(0).productsCleared, 1);
    EXPECT_EQ(Field(1).selection.size(), 1u); // the mouse left the right field alone
    EXPECT_EQ(Text(u"right_warning_label"), u"A row is coming!");
    EXPECT_EQ(Text(u"left_warning_label"), u"");
    const size_t before = Field(1).Blocks().size();
    Run(0.7f);
    EXPECT_EQ(Field(1).Blocks().size(), before);
    Run(0.4f);
    EXPECT_GT(Field(1).Blocks().size(), before);
    EXPECT_EQ(Text(u"right_warning_label"), u"");
    EXPECT_EQ(Text(u"left_attacks_label"), u"Sent 1\nReceived 0");
    EXPECT_EQ(Text(u"right_attacks_label"), u"Sent 0\nReceived 1");
}

TEST_F(VersusScreenTest, EscapeAsksWhoLeavesAndTheResultsOfferRematchAndLeave) {
    Start();
    Run(4.0f);
    gui.PostKeyDown(VirtualKey::kEscape);
    Frame();
    ASSERT_TRUE(versus->LeaveBoxOpen());
    const float played = versus->Match()->Referee().PlayedSeconds();
    Run(1.0f);
    EXPECT_EQ(versus->Match()->Referee().PlayedSeconds(), played); // the match waits for the answer
    gui.PostKeyDown('H');                                          // Hanna leaves
    Frame();
    Frame();
    ASSERT_TRUE(versus->Match()->IsFinished());
    EXPECT_EQ(versus->Match()->Referee().Outcome().winner, 1);
    EXPECT_EQ(Text(u"result_label"),
              VersusOutcomeText(versus->Match()->Referee().Outcome(), u"Hanna", u"Otto"));
    EXPECT_EQ(Text(u"left_player_label"), u"Hanna");
    EXPECT_EQ(Text(u"left_result_label").rfind(u"Score 0\nProducts cleared 0\nMistakes 0", 0), 0u);
    EXPECT_EQ(Text(u"right_result_label").rfind(u"Score 0\nProducts cleared 0\nMistakes 0", 0), 0u);
    EXPECT_TRUE(versus->FindControl(u"rematch_button")->visible);
    EXPECT_TRUE(versus->FindControl(u"leave_button")->visible);

    versus->Rematch();
    Frame();
    EXPECT_FALSE(versus->Match()->IsFinished());
    EXPECT_EQ(Text(u"countdown_label"), u"3");
    EXPECT_EQ(Text(u"result_label"), u"");
    Run(3.5f);
    EXPECT_TRUE(versus->Match()->Referee().IsPlaying());

    versus->Match(); // still there until Leave
    gui.PostKeyDown(VirtualKey::kEscape);
    Frame();
    gui.PostKeyDown('O'); // Otto leaves this time
    Frame();
    Frame();
    EXPECT_EQ(versus->Match()->Referee().Outcome().winner, 0);
    versus->LeaveMatch();
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), twoPlayers);
    EXPECT_EQ(versus->Match(), nullptr);
}

TEST_F(VersusScreenTest, WatchOnTheResultsPlaysTheLeftFieldAgainAndComesBackToThem) {
    Start();
    Run(4.0f);
    for (int i = 0; i < 12; ++i) {
        ClickLeft(i % 5);
        Run(0.2f);
    }
    EXPECT_FALSE(versus->FindControl(u"watch_button")->visible);
    gui.PostKeyDown(VirtualKey::kEscape);
    Frame();
    gui.PostKeyDown('O'); // Otto leaves
    Frame();
    Frame();
    ASSERT_TRUE(versus->Match()->IsFinished());
    const std::u16string results = Text(u"result_label");
    ASSERT_TRUE(versus->FindControl(u"watch_button")->visible);
    const GameReplay* recorded = versus->Match()->Manager(0)->LastRecording();
    ASSERT_NE(recorded, nullptr);
    ASSERT_TRUE(recorded->versus);
    EXPECT_EQ(recorded->versus->side, 0);
    EXPECT_EQ(recorded->versus->opponent, u"Otto");

    versus->Watch();
    Frame();
    ASSERT_TRUE(GameMgr::Get().IsReplaying());
    EXPECT_EQ(gui.GetCurrentLayout(), inGame);
    EXPECT_TRUE(inGame->FindControl(u"replay_match_label")->visible);
    for (int i = 0; i < 2000 && GameMgr::Get().IsRunning(); ++i) {
        Frame(0.05f);
        GameMgr::Get().Update(0.05f);
    }
    ASSERT_FALSE(GameMgr::Get().IsRunning());
    Frame();
    ASSERT_TRUE(GameMgr::Get().ReplayedOutcome());
    EXPECT_EQ(*GameMgr::Get().ReplayedOutcome(), recorded->outcome);
    // The results are as they were, the match with them.
    EXPECT_EQ(gui.GetCurrentLayout(), versus);
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_TRUE(versus->Match()->IsFinished());
    EXPECT_EQ(Text(u"result_label"), results);
    EXPECT_TRUE(versus->FindControl(u"rematch_button")->visible);
}

TEST_F(VersusScreenTest, TopOutShowsTheOtherPlayerAsTheWinner) {
    Start();
    Run(3.0f);
    GameFieldMult& full = Field(0);
    full.Clear();
    for (int r = 0; r < 12; ++r)
        for (int col = 0; col < 5; ++col) {
            auto block = std::make_unique<GameFieldBlockProduct>(2, false);
            block->column = col;
            full.PlaceBlock(std::move(block));
        }
    full.rowOffset = 0;
    Run(1.0f);
    ASSERT_TRUE(versus->Match()->IsFinished());
    const VersusOutcome& outcome = versus->Match()->Referee().Outcome();
    EXPECT_EQ(outcome.winner, 1);
    EXPECT_EQ(outcome.reason, VersusEnd::kToppedOut);
    EXPECT_EQ(Text(u"result_label"), VersusOutcomeText(outcome, u"Hanna", u"Otto"));
}

// The clock shows the whole time limit through the countdown, then counts down the seconds left;
// when it runs out the higher score wins and the clock goes.
TEST_F(VersusScreenTest, TheClockCountsDownTheTimeLimitAndTheHigherScoreWinsAtZero) {
    Start(10);
    EXPECT_EQ(Text(u"clock_label"), u"0:10");
    Run(3.0f);
    Script(0, {{2, false}, {3, false}, {6, true}});
    for (int c = 0; c < 3; ++c)
        ClickLeft(c);
    Frame();
    ASSERT_EQ(versus->Match()->Referee().Counts(0).productsCleared, 1);
    Run(0.5f);
    EXPECT_EQ(Text(u"clock_label"), u"0:10") << "9.5 s left show as the second still running";
    Run(4.0f);
    EXPECT_EQ(Text(u"clock_label"), u"0:06");
    EXPECT_FALSE(versus->Match()->IsFinished());
    Run(6.0f);
    ASSERT_TRUE(versus->Match()->IsFinished());
    const VersusOutcome& outcome = versus->Match()->Referee().Outcome();
    EXPECT_EQ(outcome.reason, VersusEnd::kTime);
    EXPECT_EQ(outcome.winner, 0);
    EXPECT_EQ(Text(u"result_label"), u"Hanna wins: time is up, and Hanna has the higher score.");
    EXPECT_EQ(Text(u"clock_label"), u"");

    Start(); // without a time limit there is no clock
    Run(5.0f);
    EXPECT_EQ(Text(u"clock_label"), u"");
}

TEST_F(VersusScreenTest, ARunningMatchAsksForEveryFrameAndTheResultsDoNot) {
    Start();
    for (float seconds : {0.5f, 3.0f, 5.0f}) {
        FrameSchedule::Get().BeginFrame();
        Run(seconds);
        EXPECT_TRUE(FrameSchedule::Get().IsAnimating()) << "after " << seconds << " s more";
    }
    versus->Match()->Forfeit(0, VersusEnd::kLeft);
    Frame();
    ASSERT_TRUE(versus->Match()->IsFinished());
    FrameSchedule::Get().BeginFrame();
    Frame();
    EXPECT_FALSE(FrameSchedule::Get().IsAnimating());
}

TEST_F(VersusScreenTest, OnTheResultsEnterIsRematchAndEscapeIsLeaveOnceTheyHaveShownAMoment) {
    Start();
    Run(3.5f);
    versus->Match()->Forfeit(1, VersusEnd::kLeft);
    // Enter pressed to select a block as the match ends does not skip the results.
    gui.PostKeyDown(VirtualKey::kReturn);
    Frame();
    EXPECT_TRUE(versus->Match()->IsFinished());
    Run(GUILayoutVersus::kResultKeysDelay);
    gui.PostKeyDown(VirtualKey::kReturn);
    Frame();
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_FALSE(versus->Match()->IsFinished());
    EXPECT_EQ(Text(u"countdown_label"), u"3");

    Run(3.5f);
    versus->Match()->Forfeit(0, VersusEnd::kLeft);
    // Backspace pressed in play's last moment is no way back yet either.
    gui.PostKeyDown(VirtualKey::kBack);
    Frame();
    Frame();
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(gui.GetCurrentLayout(), versus);
    Run(GUILayoutVersus::kResultKeysDelay);
    gui.PostKeyDown(VirtualKey::kEscape);
    Frame();
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), twoPlayers);
    EXPECT_EQ(versus->Match(), nullptr);
}

namespace {
bool ctrlHeld = false;
bool CtrlState(uint32_t key) {
    return key == VirtualKey::kControl && ctrlHeld;
}
} // namespace

TEST_F(VersusScreenTest, CtrlRaisesTheMouseFieldFastAndPageUpTheKeyboardField) {
    gui.SetKeyStateSource(&CtrlState);
    Start();
    Run(3.5f);
    struct Case {
        uint32_t key;
        int side;
    } cases[] = {{VirtualKey::kControl, 0}, {GUILayoutVersus::kKeyboardFastRiseKey, 1}};
    for (const Case& c : cases) {
        ctrlHeld = c.key == VirtualKey::kControl;
        gui.PostKeyDown(c.key);
        Run(0.5f);
        EXPECT_TRUE(versus->Match()->Logic(c.side)->IsFastRiseOn()) << c.key;
        EXPECT_FALSE(versus->Match()->Logic(1 - c.side)->IsFastRiseOn()) << c.key;
        ctrlHeld = false;
        gui.PostKeyUp(c.key);
        Run(0.1f);
        EXPECT_FALSE(versus->Match()->Logic(c.side)->IsFastRiseOn()) << c.key;
    }
    gui.SetKeyStateSource(nullptr);
}

// The second player picks a profile (never the logged-in one), makes one, or plays as a guest;
// each named player's file keeps the match, a guest leaves no file, and nothing already kept is
// lost.
TEST_F(VersusScreenTest, TheSecondPlayerPicksAProfileOrAGuestAndEachHistoryKeepsTheMatch) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-versus-profiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    SetProfilesFolderForTesting(folder);
    for (const char16_t* name : {u"Anna", u"Bert"}) {
        PlayerProfile profile{std::u16string(name)};
        GameSessionStatsMult old;
        old.playTime = 10;
        profile.InsertMultiplicationRecord(old);
        ASSERT_TRUE(SaveProfile(profile));
    }
    ASSERT_TRUE(LogInPlayer(u"Anna"));
    auto games = [](const std::u16string& name) -> std::vector<GameSessionStatsMult> {
        std::unique_ptr<PlayerProfile> profile = ReadProfileForViewing(name);
        if (!profile || !profile->Multiplication())
            return {};
        return profile->Multiplication()->Records();
    };
    auto list = [this] { return static_cast<GUICtrlScrollList*>(versus->FindControl(u"second_list")); };
    auto playAndLeave = [this] {
        Run(4.0f);
        versus->Match()->Forfeit(1, VersusEnd::kLeft);
        Frame();
        versus->LeaveMatch();
        Frame();
    };

    gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
    Frame();
    twoPlayers->ChooseRow(2);
    Frame();
    ASSERT_EQ(list()->GetItemCount(), 1); // Anna plays on the left already
    EXPECT_EQ(list()->GetItemText(0), u"Bert");
    versus->PlayChosen(); // nothing chosen yet
    EXPECT_TRUE(versus->Choosing());
    list()->selectedIndex = 0;
    versus->PlayChosen();
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(versus->Match()->Start().names, (std::array<std::u16string, 2>{u"Anna", u"Bert"}));
    playAndLeave();
    EXPECT_EQ(gui.GetCurrentLayout(), twoPlayers);

    twoPlayers->ChooseRow(2);
    Frame();
    versus->PlayAsGuest();
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(versus->Match()->Start().names[1], u"Guest");
    playAndLeave();

    twoPlayers->ChooseRow(2);
    Frame();
    versus->AskNewPlayer();
    ASSERT_NE(versus->Box(), nullptr);
    for (char16_t c : std::u16string(u"Cleo"))
        gui.PostKeyChar(c);
    gui.PostKeyDown(VirtualKey::kReturn);
    Frame();
    Frame();
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(versus->Match()->Start().names[1], u"Cleo");
    playAndLeave();

    LogOutPlayer();
    const auto anna = games(u"Anna"), bert = games(u"Bert"), cleo = games(u"Cleo");
    ASSERT_EQ(anna.size(), 4u); // three matches and the old game
    ASSERT_EQ(bert.size(), 2u);
    ASSERT_EQ(cleo.size(), 1u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsVersusMark(anna[i].focusMark)) << i;
        EXPECT_EQ(VersusResultOf(anna[i].focusMark), VersusResult::kWon) << i;
    }
    EXPECT_FALSE(IsVersusMark(anna[3].focusMark));
    EXPECT_EQ(VersusResultOf(bert[0].focusMark), VersusResult::kLost);
    EXPECT_FALSE(IsVersusMark(bert[1].focusMark));
    EXPECT_EQ(VersusResultOf(cleo[0].focusMark), VersusResult::kLost);
    EXPECT_FALSE(std::filesystem::exists(folder / "Guest"));
    const std::vector<std::u16string> names = ListProfiles();
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Anna", u"Bert", u"Cleo"}));

    SetProfilesFolderForTesting({});
    std::filesystem::remove_all(folder);
}
