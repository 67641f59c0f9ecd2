// The mode-options screen keeps each mode's time limit and difficulty in the logged-in player's
// settings, and finds them there on the next visit.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlCheckBox.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutModeOptions.h"

#include <cstdlib>

namespace {

class PlayerChoiceTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-choice-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetProfilesFolderForTesting(folder);
    }
    void TearDown() override {
        GameMgr::Get().SetProfile(nullptr);
        ScreenTest::TearDown();
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(PlayerChoiceTest, ModeOptionsRememberEachModesChoiceForThePlayer) {
    auto* options = Install(std::make_unique<GUILayoutModeOptions>(),
                            {ButtonRecord(u"diff_scroll_up", 760, 180, kSprite),
                             LabelRecord(u"diff_label", 530, 188, u"", kFont),
                             CheckBoxRecord(u"time_limit_check", 470, 291, kSprite),
                             LabelRecord(u"time_label", 590, 296, u"", kFont),
                             ButtonRecord(u"time_scroll_up", 680, 288, kSprite)});
    GameMgr::Get().SetProfile(LoadProfile(u"Ann"));
    auto enter = [&](GameType type) {
        options->SetGameType(type);
        gui.SwitchToLayout(GUILayoutModeOptions::kLayoutId);
        NextFrame();
    };
    auto checked = [&] {
        return static_cast<GUICtrlCheckBox*>(options->FindControl(u"time_limit_check"))->checked;
    };

    enter(kModeAddition); // the player's defaults: five minutes, Normal
    EXPECT_TRUE(checked());
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 300u);
    EXPECT_EQ(GameMgr::Get().Difficulty(), 3);
    Click(685, 293);     // time up: six minutes
    Click(475, 295);     // untimed
    Click(765, 185);     // Tough
    enter(kModeKelvado); // Kelvado mode keeps its own defaults
    EXPECT_FALSE(checked());
    EXPECT_EQ(GameMgr::Get().Difficulty(), 3);
    Click(475, 295); // timed, with the six minutes last shown
    enter(kModeAddition);
    EXPECT_FALSE(checked());
    EXPECT_EQ(GameMgr::Get().TimeLimit(), 0u);
    EXPECT_EQ(GameMgr::Get().Difficulty(), 4);

    ProfileSubsetSettings* settings = LoggedInProfile()->Settings();
    EXPECT_EQ(*settings->Mode(3), (ProfileSubsetSettings::ModeChoice{0, 4}));
    EXPECT_EQ(*settings->Mode(1), (ProfileSubsetSettings::ModeChoice{360, 3}));
    GameMgr::Get().SetProfile(nullptr); // saved
    EXPECT_EQ(*LoadProfile(u"Ann")->Settings()->Mode(1), (ProfileSubsetSettings::ModeChoice{360, 3}));
}

} // namespace
