// The exit screen: the countdown, the hidden exit button and the quit request.
#include "GUITestSupport.h"

#include "GUI/AppHooks.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "Screens/GUILayoutDemoExit.h"

namespace {

int quitRequests = 0;
void NoteQuit() {
    ++quitRequests;
}

class ExitScreenTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddFont(300, 20, 10);
        gfx.AddSprite(200, 100, 40);
        quitRequests = 0;
        SetQuitRequestHandler(&NoteQuit);
    }
    void TearDown() override {
        SetQuitRequestHandler(nullptr);
        GUITest::TearDown();
    }
    GUILayoutDemoExit* Show(std::vector<ControlRecord> records) {
        gui.RegisterLayoutData(std::make_unique<GUILayoutDemoExit>(),
                               EncodeLayoutBlock({GUILayoutDemoExit::kLayoutId, std::move(records)}));
        auto* screen = static_cast<GUILayoutDemoExit*>(gui.SwitchToLayout(GUILayoutDemoExit::kLayoutId));
        gui.Update(0.0f);
        return screen;
    }
    // Advances the screen to the given time on screen in steps of a tenth of a second.
    void RunUntil(float seconds) {
        while (elapsed + 0.05f < seconds) {
            gui.Update(0.1f);
            elapsed += 0.1f;
        }
    }
    std::u16string LabelText(GUILayoutDemoExit* screen) {
        return static_cast<GUICtrlLabel*>(screen->FindControl(u"time_left_label"))->GetText();
    }
    float elapsed = 0;
};

TEST_F(ExitScreenTest, CountsDownThenShowsTheExitButtonWhichQuits) {
    GUILayoutDemoExit* screen = Show(
        {LabelRecord(u"time_left_label", 0, 100, u"", 300), ButtonRecord(u"exit_button", 400, 500, 200)});
    RunUntil(0.5f);
    EXPECT_EQ(LabelText(screen), u"This screen is frozen for 5 more seconds...");
    GUIControl* label = screen->FindControl(u"time_left_label");
    EXPECT_EQ(label->x, (1024 - 430) / 2); // centred: 43 characters of 10 pixels
    RunUntil(4.5f);
    EXPECT_EQ(LabelText(screen), u"This screen is frozen for 1 more second...");

    // Hidden while counting: a click on its place does nothing.
    gui.SetMousePos(410, 510);
    gui.PostMouseDown(kGUIMouseLeft);
    gui.PostMouseUp(kGUIMouseLeft);
    gui.Update(0.0f);
    EXPECT_EQ(quitRequests, 0);
    EXPECT_FALSE(screen->FindControl(u"exit_button")->visible);

    RunUntil(5.2f);
    EXPECT_FALSE(screen->IsCounting());
    EXPECT_EQ(LabelText(screen), u"Press the exit button to quit");
    EXPECT_TRUE(screen->FindControl(u"exit_button")->visible);
    EXPECT_EQ(quitRequests, 0);
    gui.PostMouseDown(kGUIMouseLeft);
    gui.PostMouseUp(kGUIMouseLeft);
    gui.Update(0.0f);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(ExitScreenTest, WithoutAnExitButtonItQuitsByItselfAfterFiveSeconds) {
    Show({LabelRecord(u"time_left_label", 0, 100, u"", 300)});
    RunUntil(4.9f);
    EXPECT_EQ(quitRequests, 0);
    RunUntil(5.2f);
    EXPECT_EQ(quitRequests, 1);
    RunUntil(6.0f);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(ExitScreenTest, EveryEntryStartsTheCountdownAgain) {
    GUILayoutDemoExit* screen = Show({ButtonRecord(u"exit_button", 400, 500, 200)});
    RunUntil(5.5f);
    EXPECT_FALSE(screen->IsCounting());
    gui.SwitchToLayout(GUILayoutDemoExit::kLayoutId);
    gui.Update(0.0f);
    EXPECT_TRUE(screen->IsCounting());
    EXPECT_FALSE(screen->FindControl(u"exit_button")->visible);
}

} // namespace
