#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "Rules/GameMgr.h"
#include "Rules/GameModes.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/GUILayoutPlayMode.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/GameModeScreens.h"
#include "Screens/ScreenFactory.h"

namespace {

template <typename T> T* Find(GUILayout* layout, std::u16string_view name) {
    return static_cast<T*>(layout->FindControl(name));
}

class ModeOptionsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameMgr::Get().SetDifficulty(2);
        GameMgr::Get().SetTimeLimit(0);
        options = Install(
            std::make_unique<GUILayoutModeOptions>(),
            {ButtonRecord(u"back_button", 60, 640, kSprite), ButtonRecord(u"play_button", 400, 560, kSprite),
             ButtonRecord(u"diff_scroll_down", 470, 180, kSprite),
             ButtonRecord(u"diff_scroll_up", 760, 180, kSprite),
             LabelRecord(u"diff_label", 530, 188, u"", kFont), LabelRecord(u"title_label", 0, 58, u"", kFont),
             CheckBoxRecord(u"time_limit_check", 470, 291, kSprite),
             ButtonRecord(u"time_scroll_down", 530, 288, kSprite),
             LabelRecord(u"time_label", 590, 296, u"", kFont),
             ButtonRecord(u"time_scroll_up", 680, 288, kSprite)});
    }
    void Enter(GameType type) {
        options->SetGameType(type);
        gui.SwitchToLayout(GUILayoutModeOptions::kLayoutId);
        NextFrame();
    }
    std::u16string Text(std::u16string_view name) { return Find<GUICtrlLabel>(options, name)->GetText(); }
    bool Visible(std::u16string_view name) { return Find<GUIControl>(options, name)->visible; }

    GUILayoutModeOptions* options = nullptr;
};

TEST(ModeOptionsSteps, TimeLimitMovesByMinutesToTenThenByFiveMinutesToAnHour) {
    struct Case {
        uint32_t from, longer, shorter;
    };
    for (const Case& c : {Case{0, 60, 0}, Case{60, 120, 60}, Case{540, 600, 480}, Case{600, 900, 540},
                          Case{900, 1200, 600}, Case{3300, 3600, 3000}, Case{3600, 3600, 3300}}) {
        EXPECT_EQ(GUILayoutModeOptions::LongerTimeLimit(c.from), c.longer) << c.from;
        EXPECT_EQ(GUILayoutModeOptions::ShorterTimeLimit(c.from), c.shorter) << c.from;
    }
}

TEST_F(ModeOptionsTest, ZivizazeDarazeWithoutAPlayerStartsWithAFiveMinuteLimit) {
    Enter(kModeAddition);
    EXPECT_TRUE(Find<GUICtrlCheckBox>(options, u"time_limit_check")->checked);
    EXPECT_EQ(Text(u"time_label"), u"5:00");
    EXPECT_TRUE(Visible(u"time_label"));
    EXPECT_TRUE(Visible(u"time_scroll_up"));
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 300u);
    EXPECT_EQ(Text(u"title_label"), u"Zivizaze Daraze Game Mode Options");
}

TEST_F(ModeOptionsTest, KelvadoModeWithoutAPlayerIsUntimedAndCheckingTheBoxOffersThreeMinutes) {
    GameMgr::Get().SetTimeLimit(999);
    Enter(kModeKelvado);
    EXPECT_FALSE(Visible(u"time_label"));
    EXPECT_FALSE(Visible(u"time_scroll_up"));
    EXPECT_FALSE(Visible(u"time_scroll_down"));
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 0u);

    Click(475, 295); // the check box
    EXPECT_TRUE(Visible(u"time_label"));
    EXPECT_EQ(Text(u"time_label"), u"3:00");
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 180u);
}

TEST_F(ModeOptionsTest, DifficultyButtonsStopAtSevenAndZero) {
    Enter(kModeKelvado);
    EXPECT_EQ(Text(u"diff_label"), DifficultyName(2));
    for (int i = 0; i < 8; ++i)
        Click(770, 190); // difficulty up
    EXPECT_EQ(options->GetDifficulty(), 7);
    EXPECT_EQ(Text(u"diff_label"), DifficultyName(7));
    EXPECT_EQ(GameMgr::Get().Difficulty(), 7);
    for (int i = 0; i < 9; ++i)
        Click(480, 190); // difficulty down
    EXPECT_EQ(options->GetDifficulty(), 0);
    EXPECT_EQ(GameMgr::Get().Difficulty(), 0);
}

TEST_F(ModeOptionsTest, TimeButtonsChangeTheLimitTheGameGets) {
    Enter(kModeAddition);
    for (int i = 0; i < 5; ++i)
        Click(690, 298); // time up: 5 -> 10 minutes, then 15
    EXPECT_EQ(Text(u"time_label"), u"10:00");
    Click(690, 298);
    EXPECT_EQ(Text(u"time_label"), u"15:00");
    Click(540, 298); // time down
    Click(540, 298);
    EXPECT_EQ(Text(u"time_label"), u"9:00");
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 540u);
}

TEST_F(ModeOptionsTest, BackLeadsToThePlayModeScreen) {
    Install(std::make_unique<GUILayoutPlayMode>(), {});
    Enter(kModeKelvado);
    Click(70, 650);
    NextFrame();
    ASSERT_NE(gui.GetCurrentLayout(), nullptr);
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), GUILayoutPlayMode::kLayoutId);
}

class PlayModeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        playMode = Install(
            std::make_unique<GUILayoutPlayMode>(),
            {ListRecord(u"mode_list", 590, 380, {u"Kelvado Mode", u"Ceiling", u"Zivizaze Daraze"}, kFont),
             LabelRecord(u"help_label", 10, 10, u"", kSmallFont),
             ButtonRecord(u"back_button", 60, 640, kSprite)});
        gui.SwitchToLayout(GUILayoutPlayMode::kLayoutId);
        NextFrame();
        list = Find<GUICtrlList>(playMode, u"mode_list");
        help = Find<GUICtrlLabel>(playMode, u"help_label");
    }
    // The centre of a row of the list.
    Point Row(int32_t index) {
        const Rect r = list->GetRect();
        return {r.x + r.width / 2, r.y + r.height * (2 * index + 1) / 6};
    }
    GUILayoutPlayMode* playMode = nullptr;
    GUICtrlList* list = nullptr;
    GUICtrlLabel* help = nullptr;
};

TEST_F(PlayModeTest, HelpAreaSitsLeftOfTheListDownToTheBackButton) {
    EXPECT_EQ(help->x, 97);
    EXPECT_EQ(help->y, 380);
    EXPECT_EQ(playMode->HelpArea().width, 1024 / 5 * 2 - 30);
    EXPECT_EQ(playMode->HelpArea().height, 640 - 380);
}

TEST_F(PlayModeTest, HoveringAModeShowsItsHelpAndLeavingTheListEmptiesIt) {
    const Point ceiling = Row(1);
    gui.SetMousePos(ceiling.x, ceiling.y);
    NextFrame();
    NextFrame();
    ASSERT_EQ(list->GetHoveredIndex(), 1);
    EXPECT_EQ(help->GetText(),
              gfx.WrapText(kSmallFont, std::u16string(GUILayoutPlayMode::HelpText(1)), playMode->HelpArea()));
    EXPECT_NE(help->GetText().find(u"crates"), std::u16string::npos);

    gui.SetMousePos(5, 5);
    NextFrame();
    NextFrame();
    EXPECT_EQ(help->GetText(), u"");
}

TEST_F(PlayModeTest, ChoosingAModeLeadsToItsOptions) {
    auto* options = Install(std::make_unique<GUILayoutModeOptions>(), {});
    for (GameType type : {kModeKelvado, kModeCeiling, kModeAddition}) {
        gui.SwitchToLayout(GUILayoutPlayMode::kLayoutId);
        NextFrame();
        const Point row = Row(type - 1);
        Click(row.x, row.y);
        NextFrame();
        EXPECT_EQ(options->GetGameType(), type);
        EXPECT_EQ(gui.GetCurrentLayout(), options);
    }
}

class PlayModeRows : public ScreenTest {};

// The rows come from the table of modes, so a new mode needs no change of the layout data.
TEST_F(PlayModeRows, AreTheModesWhateverTheDataLists) {
    auto* screen = Install(std::make_unique<GUILayoutPlayMode>(),
                           {ListRecord(u"mode_list", 590, 380, {u"Old Mode"}, kFont),
                            ButtonRecord(u"back_button", 60, 640, kSprite)});
    gui.SwitchToLayout(GUILayoutPlayMode::kLayoutId);
    NextFrame();
    auto* list = Find<GUICtrlList>(screen, u"mode_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0), u"Kelvado Mode");
    EXPECT_EQ(list->GetItemText(1), u"Ceiling");
    EXPECT_EQ(list->GetItemText(2), u"Zivizaze Daraze");
}

// Each mode folder fills one row of each table; a row filed under another mode's number would
// show one mode's menu row and lessons for another's rules.
TEST(GameModeTables, TheScreensDescribeTheRulesModesInTheSameOrder) {
    const auto rules = GameModes();
    const auto screens = GameModeScreens();
    ASSERT_EQ(rules.size(), screens.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(screens[i]->mode, rules[i]->mode) << i;
        EXPECT_EQ(FindModeScreen(rules[i]->mode), screens[i]) << i;
        for (const TutorialLesson& lesson : screens[i]->lessons)
            EXPECT_EQ(GameMode(lesson.type), rules[i]->mode) << i;
    }
    EXPECT_EQ(FindModeScreen(kModeNone), nullptr);
    EXPECT_EQ(FindGameMode(4), nullptr);
}

TEST(TitleMenu, EveryEntryLeadsToAScreenAndTheLastTwoAreHowToPlayAndExit) {
    const auto& menu = GUILayoutTitleScreen::kMenu;
    EXPECT_EQ(std::u16string(menu[5].text), u"How To Play");
    EXPECT_EQ(menu[5].layout, 5u);
    EXPECT_EQ(std::u16string(menu[6].text), u"Exit");
    EXPECT_EQ(menu[6].layout, 15u);
    for (const auto& entry : menu)
        EXPECT_NE(CreateScreen(entry.layout, true), nullptr) << entry.layout;
}

} // namespace

TEST(GameGUILayout, NoMessageIsNotHandled) {
    GameGUILayout screen(0);
    EXPECT_FALSE(screen.HandleMessage(nullptr));
}
