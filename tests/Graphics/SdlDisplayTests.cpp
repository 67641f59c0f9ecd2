// The SDL display on SDL's dummy video driver: a real window, renderer and texture, no screen.
#include "Platform/SdlDisplay.h"

#include "Graphics/GraphicsMgr.h"
#include "GraphicsTestSupport.h"
#include "Platform/PlatformWindow.h"

#include <gtest/gtest.h>

using testsupport::LogCapture;

namespace {

class SdlDisplayTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformWindow::InitVideo());
        ASSERT_TRUE(window_.Create(u"Kelvado test", false));
    }
    void TearDown() override {
        GraphicsMgr::Get().Terminate();
        GraphicsMgr::Get().SetBackEndFactory(nullptr);
        window_.Destroy();
    }
    PlatformWindow window_;
};

INSTANTIATE_TEST_SUITE_P(Depths, SdlDisplayTest, ::testing::Values(32, 16));

TEST_P(SdlDisplayTest, PresentsOnlyWhatChanged) {
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.SetDisplayDepth(GetParam());
    mgr.SetBackEndFactory(nullptr);
    ASSERT_TRUE(mgr.Init(&window_, false));
    auto* display = dynamic_cast<SdlDisplay*>(mgr.BackEnd());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->Format().bitsPerPixel, GetParam());
    EXPECT_FALSE(mgr.IsFullScreen());

    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(display->LastPresentedRegions(), (std::vector<Rect>{{0, 0, 1024, 768}}));
    const int shown = display->ShownFrames();

    ASSERT_TRUE(mgr.Present(false));
    EXPECT_TRUE(display->LastPresentedRegions().empty());
    EXPECT_EQ(display->ShownFrames(), shown);  // an unchanged frame is not shown again

    mgr.FillRect({500, 300, 10, 10}, 0xF800);
    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(display->LastPresentedRegions(), (std::vector<Rect>{{448, 288, 64, 32}}));
    EXPECT_EQ(display->ShownFrames(), shown + 1);
}

TEST_P(SdlDisplayTest, LostPresentRepairsAndSendsTheWholeFrame) {
    LogCapture log;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.SetDisplayDepth(GetParam());
    mgr.SetBackEndFactory(nullptr);
    ASSERT_TRUE(mgr.Init(&window_, false));
    auto* display = dynamic_cast<SdlDisplay*>(mgr.BackEnd());
    ASSERT_TRUE(mgr.Present(false));
    display->SimulateLostPresents(1);
    EXPECT_FALSE(mgr.Present(false));
    EXPECT_TRUE(mgr.SurfacesLost());
    EXPECT_EQ(log.Count(u"Failed to flip: -1"), 1);
    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(display->LastPresentedRegions(), (std::vector<Rect>{{0, 0, 1024, 768}}));
    mgr.ClearSurfacesLost();
    EXPECT_FALSE(mgr.SurfacesLost());
}

TEST_P(SdlDisplayTest, ReinitialisingForAModeToggleWorks) {
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.SetDisplayDepth(GetParam());
    mgr.SetBackEndFactory(nullptr);
    ASSERT_TRUE(mgr.Init(&window_, false));
    mgr.Terminate();
    ASSERT_TRUE(mgr.Init(&window_, true));
    EXPECT_TRUE(mgr.IsFullScreen());
    EXPECT_EQ(mgr.GetScreenInfo().width, 1024);
    EXPECT_TRUE(mgr.Present(false));
}

}  // namespace
