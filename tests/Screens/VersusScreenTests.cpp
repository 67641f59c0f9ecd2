// Two players on one computer through the real GUI manager: "Same Computer" in the Two Players
// menu starts a match on the versus screen, the mouse plays the left field and the keyboard the
// right one, an attack is announced and lands, Escape asks who leaves, and the results offer
// Rematch and Leave.
#include "Screens/ScreenTestSupport.h"

#include "Core/FrameSchedule.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/MsgBox.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutVersus.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>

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
        for (const char16_t* name : {u"left_player_label", u"right_player_label", u"left_attacks_label",
                                     u"right_attacks_label", u"left_warning_label", u"right_warning_label",
                                     u"countdown_label", u"clock_label", u"result_label"})
            records.push_back(LabelRecord(name, 10, 10, u"", kSmallFont));
        records.push_back(ButtonRecord(u"rematch_button", 480, 520, kSprite));
        records.push_back(ButtonRecord(u"leave_button", 480, 620, kSprite));
        versus = Install(std::make_unique<GUILayoutVersus>(), records);
    }
    void TearDown() override {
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
};

} // namespace

TEST_F(VersusScreenTest, SameComputerAsksForTheSecondPlayerThenStartsWithACountdown) {
    gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
    Frame();
    twoPlayers->ChooseRow(2);
    ASSERT_NE(twoPlayers->Box(), nullptr);
    EXPECT_EQ(twoPlayers->Box()->GetButtonLayout(), kMsgBoxTextEntry);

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
    EXPECT_EQ(Text(u"left_attacks_label"), u"Attacks sent 1  received 0");
    EXPECT_EQ(Text(u"right_attacks_label"), u"Attacks sent 0  received 1");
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
    EXPECT_EQ(Text(u"left_player_label").rfind(u"Hanna: score 0", 0), 0u);
    EXPECT_EQ(Text(u"right_player_label").rfind(u"Otto: score 0", 0), 0u);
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
