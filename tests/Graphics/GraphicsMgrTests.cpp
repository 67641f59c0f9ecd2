#include "Graphics/GraphicsMgr.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/SoftwareDisplay.h"

#include "Graphics/FrameDiff.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

using testsupport::ImagePayload;
using testsupport::LogCapture;
using testsupport::NullGraphics;
using testsupport::RawRgb;

namespace {

TEST(GraphicsMgr, WithoutBackEndEverythingFailsButPresent) {
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.Terminate();
    mgr.Terminate(); // twice is harmless
    std::vector<uint8_t> payload = ImagePayload(1, 1, 0, RawRgb({0x123456}));
    MemoryInBuffer in(payload.data(), payload.size());
    TCImageImpl image(100);
    RefSpriteImpl sprite(101, 100);
    TCFontImpl font(102, 10, 1, 100);

    EXPECT_FALSE(mgr.Blit({0, 0}, &image, {0, 0, 1, 1}));
    EXPECT_FALSE(mgr.BlitStretched({0, 0, 1, 1}, &image, {0, 0, 1, 1}, 0));
    EXPECT_FALSE(mgr.FillRect({0, 0, 1, 1}, 0));
    EXPECT_FALSE(mgr.DrawRectOutline({0, 0, 1, 1}, 0));
    EXPECT_FALSE(mgr.Recolour(&image, {0, 0, 1, 1}, [](uint32_t c) { return c; }));
    EXPECT_FALSE(mgr.SetRenderTarget(&image));
    EXPECT_FALSE(mgr.DrawSprite({0, 0}, &sprite));
    EXPECT_FALSE(mgr.DrawText(&font, u"a", {0, 0}));
    EXPECT_EQ(mgr.LayoutText(&font, u"a", {0, 0, 10, 10}), nullptr);
    EXPECT_EQ(mgr.CreateImage(100, in), nullptr);
    EXPECT_FALSE(mgr.ReloadImageData(&image, in));
    EXPECT_TRUE(mgr.Present(false));
    EXPECT_TRUE(mgr.Present(true));
    EXPECT_EQ(mgr.GetScreenInfo(), ScreenInfo{});
    EXPECT_FALSE(mgr.IsFullScreen());
    EXPECT_FALSE(mgr.SurfacesLost());
}

// A display that cannot start, as a real one without a window.
class RefusingDisplay final : public SoftwareDisplay {
public:
    RefusingDisplay() : SoftwareDisplay(32) {}
    bool Init(PlatformWindow*, bool) override { return false; }
    void Shutdown() override {}
    bool Present() override { return false; }
};

TEST(GraphicsMgr, FailedInitLeavesNoBackEnd) {
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.SetBackEndFactory([] { return std::make_unique<RefusingDisplay>(); });
    EXPECT_FALSE(mgr.Init(nullptr, false));
    EXPECT_EQ(mgr.BackEnd(), nullptr);
    EXPECT_TRUE(mgr.Present(false));
    mgr.SetBackEndFactory(nullptr);
}

TEST(GraphicsMgr, DefaultBackEndIsTheNullDisplayUntilOneIsInstalled) {
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.SetBackEndFactory(nullptr);
    ASSERT_TRUE(mgr.Init(nullptr, false));
    EXPECT_NE(dynamic_cast<NullDisplay*>(mgr.BackEnd()), nullptr);
    mgr.Terminate();
    mgr.SetDefaultBackEnd(
        [](int) -> std::unique_ptr<DisplayBackEnd> { return std::make_unique<RefusingDisplay>(); });
    EXPECT_FALSE(mgr.Init(nullptr, false));
    mgr.SetDefaultBackEnd(nullptr);
}

TEST(GraphicsMgr, PresentWithClearAfterStartsTheNextFrameFromThatColour) {
    NullGraphics gfx;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    mgr.FillRect({0, 0, 1024, 768}, 0x123456);
    ASSERT_TRUE(mgr.Present(true));
    EXPECT_EQ(gfx.ScreenPixel(0, 0), 0xFFu);
    EXPECT_EQ(gfx.ScreenPixel(1023, 767), 0xFFu);
    mgr.FillRect({0, 0, 1024, 768}, 0x123456);
    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(gfx.ScreenPixel(0, 0), 0x123456u);
}

TEST(GraphicsMgr, LostPresentRaisesTheSignalUntilCleared) {
    NullGraphics gfx;
    LogCapture log;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    ASSERT_TRUE(mgr.Present(false));
    gfx.Display().SimulateLostPresents(1);
    EXPECT_FALSE(mgr.Present(false));
    EXPECT_TRUE(mgr.SurfacesLost());
    EXPECT_EQ(log.Count(u"Failed to flip: -1 (Error: Source/Display"), 1);
    // The repaired display shows the whole frame again, and the flag stays until cleared.
    EXPECT_TRUE(mgr.Present(false));
    EXPECT_TRUE(mgr.SurfacesLost());
    ASSERT_EQ(gfx.Display().LastPresentedRegions().size(), 1u);
    EXPECT_EQ(gfx.Display().LastPresentedRegions()[0], (Rect{0, 0, 1024, 768}));
    mgr.ClearSurfacesLost();
    EXPECT_FALSE(mgr.SurfacesLost());
}

TEST(GraphicsMgr, ImagesSurviveReleaseReloadAndRecreate) {
    NullGraphics gfx;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    auto image = gfx.MakeImage(2, 1, {0x102030, 0x405060});
    ASSERT_NE(image->Surface(), nullptr);
    EXPECT_EQ(image->Size(), (ImageSize{2, 1}));

    mgr.ReleaseImageSurfaces({image.get(), nullptr});
    ASSERT_NE(image->Surface(), nullptr);
    EXPECT_TRUE(image->Surface()->IsReleased());
    EXPECT_FALSE(mgr.Blit({0, 0}, image.get(), {0, 0, 2, 1}));

    std::vector<uint8_t> payload = ImagePayload(2, 1, 0, RawRgb({0x708090, 0x405060}));
    MemoryInBuffer reload(payload.data(), payload.size());
    ASSERT_TRUE(mgr.ReloadImageData(image.get(), reload));
    ASSERT_TRUE(mgr.Blit({0, 0}, image.get(), {0, 0, 2, 1}));
    EXPECT_EQ(gfx.ScreenPixel(0, 0), gfx.Pixel(0x708090));

    // A reload whose size does not match the surface is refused rather than overrunning it.
    std::vector<uint8_t> bigger = ImagePayload(3, 1, 0, RawRgb({1, 2, 3}));
    MemoryInBuffer wrong(bigger.data(), bigger.size());
    EXPECT_FALSE(mgr.ReloadImageData(image.get(), wrong));

    DisplaySurface* old = image->Surface();
    MemoryInBuffer recreate(bigger.data(), bigger.size());
    ASSERT_TRUE(mgr.RecreateImage(image.get(), recreate));
    EXPECT_NE(image->Surface(), old);
    EXPECT_EQ(image->Size(), (ImageSize{3, 1}));
}

TEST(GraphicsMgr, RecreateWithoutAWholeHeaderLeavesTheImage) {
    NullGraphics gfx;
    auto image = gfx.MakeImage(1, 1, {0x102030});
    DisplaySurface* surface = image->Surface();
    for (size_t length : {size_t(0), size_t(7), size_t(11)}) {
        std::vector<uint8_t> data(length, 1);
        MemoryInBuffer in(data.data(), data.size());
        EXPECT_FALSE(GraphicsMgr::Get().RecreateImage(image.get(), in)) << length;
        EXPECT_EQ(image->Surface(), surface);
    }
}

TEST(GraphicsMgr, ImageWithoutSurfaceStillExists) {
    NullGraphics gfx;
    LogCapture log;
    struct Case {
        uint32_t width, height;
    };
    for (Case c : {Case{0, 5}, Case{5000, 1}, Case{0xFFFFFFFF, 0xFFFFFFFF}}) {
        std::vector<uint8_t> payload = ImagePayload(c.width, c.height, 0, {});
        MemoryInBuffer in(payload.data(), payload.size());
        auto image = GraphicsMgr::Get().CreateImage(100, in);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Surface(), nullptr);
        EXPECT_FALSE(GraphicsMgr::Get().Blit({0, 0}, image.get(), {0, 0, 1, 1}));
    }
    EXPECT_EQ(log.Count(u"Failed to create a display surface with the dimensions 5000x1."), 1);
}

TEST(GraphicsMgr, SpriteOperationsUseTheFirstFrame) {
    NullGraphics gfx;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    auto image = gfx.MakeImage(4, 1, {0x110000, 0x220000, 0x330000, 0x440000});
    RefSpriteImpl sprite(200, 100);
    sprite.AddFrame({1, 0, 3, 1, 0.1f});
    sprite.AddFrame({0, 0, 1, 1, 0.1f});
    EXPECT_FALSE(mgr.DrawSprite({0, 0}, &sprite)); // no image yet
    sprite.SetImage(ImageHandle(image.get()));

    mgr.FillRect({0, 0, 1024, 768}, 0);
    ASSERT_TRUE(mgr.DrawSprite({10, 0}, &sprite));
    EXPECT_EQ(gfx.ScreenPixel(10, 0), gfx.Pixel(0x220000));
    EXPECT_EQ(gfx.ScreenPixel(12, 0), gfx.Pixel(0x440000));

    ASSERT_TRUE(mgr.DrawSpriteCropped({20, 0, 2, 5}, &sprite));
    EXPECT_EQ(gfx.ScreenPixel(21, 0), gfx.Pixel(0x330000));
    EXPECT_EQ(gfx.ScreenPixel(22, 0), 0u);

    ASSERT_TRUE(mgr.DrawSpriteWithEffects({30, 0}, &sprite, kEffectMirrorLeftRight));
    EXPECT_EQ(gfx.ScreenPixel(30, 0), gfx.Pixel(0x440000));
    EXPECT_EQ(gfx.ScreenPixel(32, 0), gfx.Pixel(0x220000));

    ASSERT_TRUE(mgr.DrawSpriteFrameStretched({40, 0, 2, 1}, &sprite, 1));
    EXPECT_EQ(gfx.ScreenPixel(41, 0), gfx.Pixel(0x110000));
    sprite.DropReferences();
}

TEST(FrameDiff, SendsWholeFrameFirstThenOnlyChangedTiles) {
    auto frame = MemorySurface::Create({256, 64}, PixelFormat::Xrgb8888());
    FrameDiff diff;
    ASSERT_EQ(diff.Update(*frame), (std::vector<Rect>{{0, 0, 256, 64}}));
    EXPECT_TRUE(diff.Update(*frame).empty());

    frame->SetPixel(70, 20, 1);
    EXPECT_EQ(diff.Update(*frame), (std::vector<Rect>{{64, 16, 64, 16}}));
    EXPECT_TRUE(diff.Update(*frame).empty());

    // A change across two tiles side by side and the two tiles below them joins into one area.
    for (int y = 10; y < 20; ++y)
        for (int x = 60; x < 70; ++x)
            frame->SetPixel(x, y, 2);
    EXPECT_EQ(diff.Update(*frame), (std::vector<Rect>{{0, 0, 128, 32}}));

    // Two separate changes stay separate.
    frame->SetPixel(0, 0, 3);
    frame->SetPixel(255, 63, 3);
    EXPECT_EQ(diff.Update(*frame), (std::vector<Rect>{{0, 0, 64, 16}, {192, 48, 64, 16}}));

    diff.Invalidate();
    EXPECT_EQ(diff.Update(*frame), (std::vector<Rect>{{0, 0, 256, 64}}));
}

TEST(FrameDiff, SeesChangesThatKeepATilesColoursAndKeepsNoCopyOfTheFrame) {
    // A frame whose size is no multiple of the tile, so the last column and row are partial.
    struct Case {
        const char* what;
        std::vector<std::pair<Point, uint32_t>> pixels;
        Rect changed;
    };
    const std::vector<Case> cases = {
        {"two pixels swap places", {{{3, 2}, 0xFF0000}, {{4, 2}, 0x00FF00}}, {0, 0, 64, 16}},
        {"a pixel takes the colour of its row's neighbour", {{{5, 7}, 0xFF0000}}, {0, 0, 64, 16}},
        {"one bit of one pixel", {{{70, 3}, 0x00FF01}}, {64, 0, 36, 16}},
        {"the corner of the partial tile", {{{99, 20}, 0x123456}}, {64, 16, 36, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = MemorySurface::Create({100, 21}, PixelFormat::Xrgb8888());
        for (int32_t y = 0; y < 21; ++y)
            for (int32_t x = 0; x < 100; ++x)
                frame->SetPixel(x, y, x % 2 ? 0x00FF00 : 0xFF0000);
        FrameDiff diff;
        ASSERT_EQ(diff.Update(*frame), (std::vector<Rect>{{0, 0, 100, 21}}));
        for (const auto& [at, colour] : c.pixels)
            frame->SetPixel(at.x, at.y, colour);
        EXPECT_EQ(diff.Update(*frame), std::vector<Rect>{c.changed});
        EXPECT_TRUE(diff.Update(*frame).empty());
    }

    auto screen = MemorySurface::Create({1024, 768}, PixelFormat::Xrgb8888());
    FrameDiff diff;
    diff.Update(*screen);
    EXPECT_LT(diff.KeptBytes() * 100, size_t(1024 * 768 * 4));
}

} // namespace
