// Toggling and presenting through DisplayUpkeep on the null display: a real window under SDL's
// dummy video driver for the toggle, the display's simulated losses for the repairs.
#include "Platform/DisplayUpkeep.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Platform/PlatformWindow.h"

#include <gtest/gtest.h>

using testsupport::LogCapture;

namespace {

class DisplayUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(); });
        ASSERT_TRUE(GraphicsMgr::Get().Init(&window_, false));
    }
    void TearDown() override {
        GraphicsMgr::Get().Terminate();
        GraphicsMgr::Get().SetBackEndFactory(nullptr);
    }
    PlatformWindow window_;
    int rebuilds_ = 0;
    DisplayUpkeep display_{window_, [this] { ++rebuilds_; }};
};

TEST_F(DisplayUpkeepTest, AFailedPresentIsRepairedOrGraphicsRestarted) {
    struct Case {
        int lostPresents;
        int rebuilds;
        bool reloaded;  // "Image data reloaded."
        bool restarted; // a new back end
    };
    for (const Case& c : {Case{0, 0, false, false}, Case{1, 1, true, false}, Case{2, 2, true, true}}) {
        LogCapture log;
        rebuilds_ = 0;
        DisplayBackEnd* before = GraphicsMgr::Get().BackEnd();
        before->SimulateLostPresents(c.lostPresents);
        display_.Present();
        EXPECT_EQ(rebuilds_, c.rebuilds) << c.lostPresents;
        EXPECT_EQ(log.Count(u"Image data reloaded."), c.reloaded ? 1 : 0) << c.lostPresents;
        EXPECT_EQ(log.Count(u"Failed to redisplay, restarting graphics."), c.restarted ? 1 : 0)
            << c.lostPresents;
        ASSERT_NE(GraphicsMgr::Get().BackEnd(), nullptr) << c.lostPresents;
        EXPECT_EQ(GraphicsMgr::Get().BackEnd() != before, c.restarted) << c.lostPresents;
        EXPECT_FALSE(GraphicsMgr::Get().SurfacesLost()) << c.lostPresents;
        EXPECT_FALSE(GraphicsMgr::Get().IsFullScreen()) << "a restart keeps the mode";
    }
}

TEST_F(DisplayUpkeepTest, TheFirstFrameIsNotedOnce) {
    LogCapture log;
    display_.Present();
    display_.Present();
    EXPECT_EQ(log.Count(u"First frame presented"), 1);
}

TEST_F(DisplayUpkeepTest, ToggleSwitchesWindowAndGraphicsAndBack) {
    ASSERT_TRUE(PlatformWindow::InitVideo());
    ASSERT_TRUE(window_.Create(u"Kelvado test", false));
    LogCapture log;
    display_.ToggleFullScreen();
    EXPECT_TRUE(window_.IsFullScreen());
    EXPECT_TRUE(GraphicsMgr::Get().IsFullScreen());
    EXPECT_EQ(rebuilds_, 1);
    EXPECT_EQ(log.Count(u"Toggling from windowed to full screen"), 1);
    display_.ToggleFullScreen();
    EXPECT_FALSE(window_.IsFullScreen());
    EXPECT_FALSE(GraphicsMgr::Get().IsFullScreen());
    EXPECT_EQ(rebuilds_, 2);
    EXPECT_EQ(log.Count(u"Toggling from full screen to windowed mode"), 1);
    EXPECT_EQ(log.Count(u"Failed to reinitialize"), 0);
}

} // namespace
