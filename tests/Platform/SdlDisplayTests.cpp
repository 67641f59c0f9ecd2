// The SDL display on SDL's dummy video driver: a real window and window surface, no screen.
#include "Platform/SdlDisplay.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Platform/PlatformWindow.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using testsupport::LogCapture;

namespace {

class SdlDisplayTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformWindow::InitVideo());
        ASSERT_TRUE(window_.Create(u"Kelvado test", false));
        // The SDL display is the default back end here, as the application installs it.
        GraphicsMgr::Get().SetDefaultBackEnd([](int bitsPerPixel) -> std::unique_ptr<DisplayBackEnd> {
            return std::make_unique<SdlDisplay>(bitsPerPixel);
        });
    }
    void TearDown() override {
        GraphicsMgr::Get().Terminate();
        GraphicsMgr::Get().SetBackEndFactory(nullptr);
        GraphicsMgr::Get().SetDefaultBackEnd(nullptr);
        window_.Destroy();
    }
    PlatformWindow window_;
};

INSTANTIATE_TEST_SUITE_P(Depths, SdlDisplayTest, ::testing::Values(32, 16));

// Colours compare with a little slack: SDL widens 16-bit channels by its own rounding.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const {
        auto near = [](uint8_t a, uint8_t b) { return a > b ? a - b <= 2 : b - a <= 2; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b);
    }
};

void PrintTo(const Rgb& c, std::ostream* os) {
    *os << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The colour the window itself holds at a point.
Rgb WindowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Uint32 pixel = 0;
    std::memcpy(&pixel,
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    Rgb c;
    SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// What a colour becomes in the display's format and back.
Rgb AsShown(const SdlDisplay& display, uint8_t r, uint8_t g, uint8_t b) {
    Rgb c;
    display.Format().ToRgb(display.Format().FromRgb(r, g, b), c.r, c.g, c.b);
    return c;
}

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
    EXPECT_EQ(display->ShownFrames(), shown); // an unchanged frame is not shown again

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

TEST_P(SdlDisplayTest, TheWindowShowsTheFrameAfterEachPresent) {
    SdlDisplay display(GetParam());
    ASSERT_TRUE(display.InitWithWindow(window_.Handle(), false));
    EXPECT_EQ(display.Placement(), (Rect{0, 0, 1024, 768}));
    const PixelFormat& format = display.Format();
    display.FillRect({0, 0, 1024, 768}, format.FromRgb(10, 20, 30));
    display.FillRect({100, 50, 8, 8}, format.FromRgb(250, 5, 5));
    ASSERT_TRUE(display.Present());
    EXPECT_EQ(WindowPixel(window_.Handle(), 0, 0), AsShown(display, 10, 20, 30));
    EXPECT_EQ(WindowPixel(window_.Handle(), 103, 57), AsShown(display, 250, 5, 5));
    EXPECT_EQ(WindowPixel(window_.Handle(), 1023, 767), AsShown(display, 10, 20, 30));

    // The next frame moves the square: both places change on the window.
    display.FillRect({0, 0, 1024, 768}, format.FromRgb(10, 20, 30));
    display.FillRect({900, 700, 8, 8}, format.FromRgb(250, 5, 5));
    ASSERT_TRUE(display.Present());
    EXPECT_EQ(display.LastPresentedRegions().size(), 2u);
    EXPECT_EQ(WindowPixel(window_.Handle(), 103, 57), AsShown(display, 10, 20, 30));
    EXPECT_EQ(WindowPixel(window_.Handle(), 907, 707), AsShown(display, 250, 5, 5));
}

TEST_P(SdlDisplayTest, ALargerWindowGetsTheFrameScaledWithBarsAround) {
    // 1280 x 1024 is wider in proportion than tall: the frame fills the width, bars above and below.
    SDL_Window* big = SDL_CreateWindow("Kelvado scaled", 0, 0, 1280, 1024, SDL_WINDOW_HIDDEN);
    ASSERT_NE(big, nullptr);
    {
        SdlDisplay display(GetParam());
        ASSERT_TRUE(display.InitWithWindow(big, true));
        EXPECT_EQ(display.Placement(), (Rect{0, 32, 1280, 960}));
        const PixelFormat& format = display.Format();
        display.FillRect({0, 0, 1024, 768}, format.FromRgb(0, 0, 200));
        display.FillRect({100, 100, 4, 4}, format.FromRgb(0, 240, 0));
        ASSERT_TRUE(display.Present());
        const Rgb blue = AsShown(display, 0, 0, 200), green = AsShown(display, 0, 240, 0), black{};
        EXPECT_EQ(WindowPixel(big, 640, 10), black);
        EXPECT_EQ(WindowPixel(big, 640, 1015), black);
        EXPECT_EQ(WindowPixel(big, 0, 32), blue);
        EXPECT_EQ(WindowPixel(big, 1279, 991), blue);
        // Frame pixels 100..103 cover window pixels 125..129 (scale 1.25) below the top bar.
        EXPECT_EQ(WindowPixel(big, 124, 32 + 127), blue);
        EXPECT_EQ(WindowPixel(big, 125, 32 + 125), green);
        EXPECT_EQ(WindowPixel(big, 129, 32 + 129), green);
        EXPECT_EQ(WindowPixel(big, 130, 32 + 127), blue);

        // A change elsewhere reaches the window at its scaled place; the old square stays.
        display.FillRect({0, 0, 1024, 768}, format.FromRgb(0, 0, 200));
        display.FillRect({100, 100, 4, 4}, format.FromRgb(0, 240, 0));
        display.FillRect({1020, 764, 4, 4}, format.FromRgb(0, 240, 0));
        ASSERT_TRUE(display.Present());
        EXPECT_EQ(display.LastPresentedRegions(), (std::vector<Rect>{{960, 752, 64, 16}}));
        EXPECT_EQ(WindowPixel(big, 1279, 991), green);
        EXPECT_EQ(WindowPixel(big, 1274, 986), blue);
        EXPECT_EQ(WindowPixel(big, 127, 32 + 127), green);
    }
    SDL_DestroyWindow(big);
}

} // namespace
