#include "Screens/ScreenTestSupport.h"

#include "Learning/LearningScreens.h"
#include "Screens/GUILayoutSimpleMenu.h"
#include "Screens/ScreenFactory.h"

namespace {

class LearningScreens : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RegisterLearningScreens();
    }
};

TEST_F(LearningScreens, LeadBackAndAlongTheirRows) {
    struct Case {
        uint32_t id, back;
    };
    for (const Case& c : {Case{10, 0}, Case{14, 13}}) {
        auto screen = CreateScreen(c.id, true);
        auto* menu = dynamic_cast<GUILayoutSimpleMenu*>(screen.get());
        ASSERT_NE(menu, nullptr) << c.id;
        EXPECT_EQ(menu->BackLayout(), c.back) << c.id;
    }
    auto* helpMeLearn =
        Install(std::make_unique<GUILayoutSimpleMenu>(13, 0, std::vector<uint32_t>{5, 3, 14}),
                {ListRecord(u"main_list", 400, 200, {u"How To Play", u"Learning", u"Practice"}, kFont),
                 ButtonRecord(u"back_button", 60, 640, kSprite)});
    Install(std::make_unique<GUILayoutSimpleMenu>(14, 13), {});
    Install(std::make_unique<GUILayoutSimpleMenu>(0, 0), {});
    EXPECT_EQ(helpMeLearn->RowTarget(2), 14);
    EXPECT_EQ(helpMeLearn->RowTarget(3), -1);
    gui.SwitchToLayout(13);
    NextFrame();
    Click(70, 650);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 0u);
}

} // namespace
