// The tutorials menu: its four lessons whatever the layout data lists, each starting its scripted
// game on the in-game screen, and its ways back to the title screen.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlList.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutTutorials.h"
#include "Screens/ScreenFactory.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>

namespace {

class TutorialsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The product table of the build, which the product tutorials' levels read.
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        Install(std::make_unique<GameGUILayout>(0), {});
        Install(std::make_unique<GameGUILayout>(GameGUILayout::kInGameLayoutId), {});
        screen = Install(std::make_unique<GUILayoutTutorials>(),
                         {ListRecord(u"tutorials_list", 400, 250, {u"From the data", u"Two"}, kFont),
                          ButtonRecord(u"back_button", 60, 640, kSprite)});
        list = static_cast<GUICtrlList*>(screen->FindControl(u"tutorials_list"));
        gui.SwitchToLayout(GUILayoutTutorials::kLayoutId);
        NextFrame();
    }
    void TearDown() override {
        GameMgr::Get().Cleanup();
        ScreenTest::TearDown();
    }
    Point Row(int32_t index) const {
        const Rect r = list->GetRect();
        const int32_t rows = list->GetItemCount();
        return {r.x + r.width / 2, r.y + r.height * (2 * index + 1) / (2 * rows)};
    }

    GUILayoutTutorials* screen = nullptr;
    GUICtrlList* list = nullptr;
};

TEST_F(TutorialsTest, TheListHoldsTheLessonsOfEveryModeWhateverTheDataLists) {
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(0), u"Basic Gameplay");
    EXPECT_EQ(list->GetItemText(1), u"Combos");
    EXPECT_EQ(list->GetItemText(2), u"Ceiling");
    EXPECT_EQ(list->GetItemText(3), u"Zivizaze Daraze");
    const Rect r = list->GetHitRect();
    EXPECT_EQ(r.x, (kScreenWidth - r.width) / 2); // centred for its new entries
    // The title's "How To Play" leads to this screen.
    EXPECT_NE(dynamic_cast<GUILayoutTutorials*>(CreateScreen(GUILayoutTutorials::kLayoutId, true).get()),
              nullptr);
}

TEST_F(TutorialsTest, EachLessonStartsItsTutorialOnTheInGameScreen) {
    struct Case {
        int32_t row;
        GameType type;
    };
    for (const Case& c : {Case{0, 0x2001}, Case{1, 0x4001}, Case{2, 0x2002}, Case{3, 0x2003}}) {
        gui.SwitchToLayout(GUILayoutTutorials::kLayoutId);
        NextFrame();
        const Point at = Row(c.row);
        Click(at.x, at.y);
        NextFrame();
        ASSERT_TRUE(GameMgr::Get().IsRunning()) << c.row;
        EXPECT_EQ(GameMgr::Get().Logic()->type, c.type) << c.row;
        EXPECT_EQ(gui.GetCurrentLayout()->GetId(), GameGUILayout::kInGameLayoutId) << c.row;
        GameMgr::Get().Cleanup();
    }
}

TEST_F(TutorialsTest, BackAndEscapeLeadToTheTitleScreen) {
    Click(70, 650);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 0u);
    gui.SwitchToLayout(GUILayoutTutorials::kLayoutId);
    NextFrame();
    gui.PostKeyDown(27);
    NextFrame();
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 0u);
}

} // namespace
