// A game played through the screens and the game services on the real GUI manager and message
// boxes: Play on the options screen starts it on the in-game screen, Escape asks whether to quit,
// Yes ends it on the results screen.
#include "Screens/ScreenTestSupport.h"

#include "Core/ScreenCodes.h"
#include "GUI/GUICtrlLabel.h"
#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameLogicAdd.h"
#include "Rules/GameMgr.h"
#include "Rules/ReplayPlayback.h"
#include "Screens/FieldCanvas.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>

namespace {

class GamePlayFlowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The product table of the build.
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        GameMgr::Get().SetPorts(services.Ports());
        Install(std::make_unique<GameGUILayout>(0), {});
        options = Install(std::make_unique<GUILayoutModeOptions>(),
                          {ButtonRecord(u"play_button", 400, 560, kSprite)});
        inGame = Install(std::make_unique<GUILayoutInGame>(),
                         {LabelRecord(u"score_label", 716, 102, u"", kFont),
                          LabelRecord(u"count_name_label", 716, 270, u"", kFont),
                          LabelRecord(u"time_elapsed_label", 716, 402, u"", kFont),
                          LabelRecord(u"replay_label", 45, 560, u"", kFont),
                          ButtonRecord(u"replay_pause_button", 45, 600, kSprite),
                          ButtonRecord(u"replay_2x_button", 45, 660, kSprite)});
        results = Install(std::make_unique<GUILayoutGameResults>(),
                          {LabelRecord(u"title_label", 0, 58, u"", kFont),
                           LabelRecord(u"default_label", 606, 130, u"", kFont),
                           ButtonRecord(u"watch_button", 814, 640, kSprite)});
    }
    void TearDown() override {
        GameMgr::Get().Cleanup();
        services.CloseAllBoxes();
        GameMgr::Get().SetPorts({});
        ScreenTest::TearDown();
    }
    // One pass of the main loop.
    void Frame(float seconds = 0.02f) {
        gui.Update(seconds);
        if (GameMgr::Get().IsRunning())
            GameMgr::Get().Update(seconds);
    }
    // Play on the options of a mode, as a click on its button.
    void PlayFromOptions(GameType type) {
        options->SetGameType(type);
        gui.SwitchToLayout(GUILayoutModeOptions::kLayoutId);
        Frame();
        gui.SetMousePos(410, 570);
        gui.PostMouseDown(0);
        gui.PostMouseUp(0);
        Frame();
    }
    void ClickAt(int32_t x, int32_t y) {
        gui.SetMousePos(x, y);
        gui.PostMouseDown(0);
        gui.PostMouseUp(0);
        Frame();
    }
    bool Shown(GUILayout* layout, std::u16string_view name) {
        const GUIControl* control = layout->FindControl(name);
        return control && control->visible;
    }
    std::u16string Text(GUILayout* layout, std::u16string_view name) {
        return static_cast<GUICtrlLabel*>(layout->FindControl(name))->GetText();
    }

    ScreenGameServices services;
    GUILayoutModeOptions* options = nullptr;
    GUILayoutInGame* inGame = nullptr;
    GUILayoutGameResults* results = nullptr;
};

TEST_F(GamePlayFlowTest, PlayEscapeYesShowsTheResults) {
    PlayFromOptions(kModeCeiling);
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    EXPECT_EQ(services.InGameDisplay(), static_cast<GameDisplay*>(inGame));
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), inGame);
    EXPECT_EQ(Text(inGame, u"count_name_label"), u"Products Cleared");
    for (int i = 0; i < 60; ++i)
        Frame(0.05f);
    EXPECT_EQ(Text(inGame, u"time_elapsed_label"), u"0:03");

    gui.PostKeyDown(27); // Escape reaches the game field control
    Frame();
    ASSERT_NE(gui.GetMsgBox(), nullptr);
    EXPECT_TRUE(GameMgr::Get().IsPaused());
    for (int i = 0; i < 40; ++i)
        Frame(0.05f);
    EXPECT_EQ(Text(inGame, u"time_elapsed_label"), u"0:03"); // the clock stands still

    gui.PostKeyDown(27); // a second Escape answers No
    Frame();
    Frame();
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_FALSE(GameMgr::Get().IsPaused());

    gui.PostKeyDown(27);
    Frame();
    gui.PostKeyDown('Y');
    Frame();
    Frame();
    EXPECT_FALSE(GameMgr::Get().IsRunning());
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), results);
    EXPECT_EQ(Text(results, u"title_label"), u"Ceiling Results");
    ASSERT_EQ(results->TableLabels().size(), 16u);
    EXPECT_EQ(results->TableLabels()[1]->GetText(), u"0:00:03");
    EXPECT_EQ(inGame->FindControl(u"gamefield_ctrl"), nullptr);
}

TEST_F(GamePlayFlowTest, ZivizazeDarazeIsPlayedFromItsOptionsAndShowsItsOwnResults) {
    PlayFromOptions(kModeAddition);
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    auto* logic = dynamic_cast<GameLogicAdd*>(GameMgr::Get().Logic());
    ASSERT_NE(logic, nullptr);
    Frame();
    EXPECT_EQ(Text(inGame, u"count_name_label"), u"Sums Cleared");
    for (int i = 0; i < 60; ++i)
        Frame(0.05f);
    EXPECT_EQ(Text(inGame, u"time_elapsed_label"), u"0:03");
    EXPECT_EQ(logic->Field()->blockCount, 60);
    ASSERT_NE(logic->Field()->SumBlock(), nullptr);

    gui.PostKeyDown(27);
    Frame();
    gui.PostKeyDown('Y');
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), results);
    EXPECT_EQ(Text(results, u"title_label"), u"Zivizaze Daraze Results");
    ASSERT_EQ(results->TableLabels().size(), 10u);
    EXPECT_EQ(results->TableLabels()[6]->GetText(), u"Sums Cleared:");
    EXPECT_EQ(results->TableLabels()[5]->GetText(), u"Easy");
}

TEST_F(GamePlayFlowTest, WatchOnTheResultsPlaysTheGameAgainAndComesBack) {
    PlayFromOptions(kModeKelvado);
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    Frame();
    // Clicks over the field's lower rows and a moment of Ctrl.
    for (int i = 0; i < 120; ++i) {
        if (i % 10 == 0)
            ClickAt(395 + (i * 29) % 270, 700 - (i * 7) % 160);
        if (i == 50)
            gui.PostKeyDown(17);
        if (i == 56)
            gui.PostKeyUp(17);
        Frame(0.03f);
    }
    gui.PostKeyDown(27);
    Frame();
    gui.PostKeyDown('Y');
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(gui.GetCurrentLayout(), results);
    const GameReplay* recorded = GameMgr::Get().LastRecording();
    ASSERT_NE(recorded, nullptr);
    EXPECT_TRUE(Shown(results, u"watch_button"));
    const std::u16string playTime = results->TableLabels()[1]->GetText();

    ClickAt(824, 650); // Watch
    Frame();
    ASSERT_TRUE(GameMgr::Get().IsReplaying());
    EXPECT_EQ(gui.GetCurrentLayout(), inGame);
    EXPECT_TRUE(Shown(inGame, u"replay_2x_button"));
    EXPECT_EQ(Text(inGame, u"replay_label"), u"Replay 1x");
    ClickAt(55, 670); // 2x, over the field
    EXPECT_EQ(GameMgr::Get().Playback()->Speed(), 2);
    Frame();
    EXPECT_EQ(Text(inGame, u"replay_label"), u"Replay 2x");
    for (int i = 0; i < 400 && GameMgr::Get().IsRunning(); ++i)
        Frame(0.03f);
    ASSERT_FALSE(GameMgr::Get().IsRunning());
    ASSERT_TRUE(GameMgr::Get().ReplayedOutcome());
    EXPECT_EQ(*GameMgr::Get().ReplayedOutcome(), recorded->outcome);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), results) << "back where Watch was pressed";
    EXPECT_EQ(results->TableLabels()[1]->GetText(), playTime) << "still the results of the game played";
    EXPECT_FALSE(GameMgr::Get().IsReplaying());
}

// A fast typist's arrows, or a held key's repeats, may all arrive between two frames: each one
// moves the cursor, in the order pressed, and the key-ups in between change nothing.
TEST_F(GamePlayFlowTest, ArrowKeysArrivingInOneFrameEachMoveTheCursor) {
    PlayFromOptions(kModeKelvado);
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    Frame();
    const GameField& field = *GameMgr::Get().Logic()->GetField();
    constexpr uint32_t kLeft = VirtualKey::kLeft, kRight = VirtualKey::kRight;
    struct Case {
        std::vector<uint32_t> keys;
        bool released; // each key let go before the next, as typed; else held and repeating
        int32_t column;
    };
    const Case cases[] = {
        {{kRight}, true, 3},
        {{kLeft, kLeft}, true, 1},
        {{kRight, kRight, kLeft}, true, 2},
        {{kRight, kLeft, kRight, kLeft, kRight}, true, 3},
        {{kLeft, kLeft}, false, 1},
        {{kRight, kRight, kRight, kRight}, false, 4}, // the last column stops it
        {{kLeft, kRight, kLeft}, true, 3},
    };
    for (const Case& c : cases) {
        for (uint32_t key : c.keys) {
            gui.PostKeyDown(key);
            if (c.released)
                gui.PostKeyUp(key);
        }
        if (!c.released)
            gui.PostKeyUp(c.keys.back());
        Frame();
        EXPECT_EQ(field.CursorCellIndex().x, c.column) << testing::PrintToString(c.keys);
    }
    EXPECT_TRUE(field.CursorShown());
}

TEST_F(GamePlayFlowTest, MessageBoxesAreNumberedUntilClosed) {
    const MsgBoxHandle first = services.CreateMsgBox(u"One", 0);
    const MsgBoxHandle second = services.CreateOptionsMsgBox(u"Two", u"Retry", u"", u"Quit");
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(services.CreateOptionsMsgBox(u"None", u"", u"", u""), 0);
    services.ShowMsgBox(first);
    EXPECT_EQ(services.MsgBoxResultOf(first), -1);
    gui.PostKeyDown(13); // Return answers OK
    Frame();
    EXPECT_EQ(services.MsgBoxResultOf(first), 0);
    services.CloseMsgBox(first);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_EQ(services.MsgBoxResultOf(first), -1);
    services.CloseMsgBox(second); // never shown: only destroyed
    services.CloseMsgBox(12345);  // unknown: nothing
}

TEST(ClipFrame, KeepsThePartInsideTheClip) {
    struct Case {
        Point at;
        bool inside;
        Rect source;
        Point to;
    };
    const Rect frame{100, 0, 55, 55};
    const Rect clip{389, 61, 275, 660};
    for (const Case& c :
         {Case{{400, 100}, true, {100, 0, 55, 55}, {400, 100}},
          Case{{400, 700}, true, {100, 0, 55, 21}, {400, 700}},
          Case{{380, 40}, true, {109, 21, 46, 34}, {389, 61}}, Case{{400, 721}, false, {}, {}}}) {
        Rect source{};
        Point to{};
        EXPECT_EQ(ScreenFieldCanvas::ClipFrame(frame, c.at, clip, source, to), c.inside);
        if (c.inside) {
            EXPECT_EQ(source.x, c.source.x);
            EXPECT_EQ(source.y, c.source.y);
            EXPECT_EQ(source.width, c.source.width);
            EXPECT_EQ(source.height, c.source.height);
            EXPECT_EQ(to.x, c.to.x);
            EXPECT_EQ(to.y, c.to.y);
        }
    }
}

} // namespace
