// Pixel rules of the drawing core, on the null display, at both display depths.
#include "Graphics/GraphicsMgr.h"
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>

using testsupport::NullGraphics;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kKey = 0xFF00FF;

class Display : public ::testing::TestWithParam<int> {
protected:
    NullGraphics gfx{GetParam()};
    GraphicsMgr& mgr = GraphicsMgr::Get();

    // A w x 1 image whose column i has the colour 0x0000ii + 0x100000 (distinct per column).
    std::unique_ptr<TCImage> Ramp(int32_t width, int32_t height = 1) {
        std::vector<uint32_t> colours;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                colours.push_back(0x100000 | uint32_t(y) << 8 | uint32_t(x * 4));
        return gfx.MakeImage(width, height, colours);
    }
    uint32_t RampPixel(int32_t column, int32_t row = 0) const {
        return gfx.Pixel(0x100000 | uint32_t(row) << 8 | uint32_t(column * 4));
    }
    void Clear() { mgr.FillRect({0, 0, 1024, 768}, gfx.Pixel(kWhite)); }
};

INSTANTIATE_TEST_SUITE_P(Depths, Display, ::testing::Values(32, 16));

TEST_P(Display, ScreenInfoHasMagentaInDisplayFormat) {
    const ScreenInfo info = mgr.GetScreenInfo();
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 768);
    EXPECT_EQ(info.colourKey, GetParam() == 16 ? 0xF81Fu : 0xFF00FFu);
}

TEST_P(Display, BlitClipsAtEachScreenEdge) {
    auto image = Ramp(50);
    struct Case {
        Point at;
        int32_t firstScreenX, firstSourceColumn, drawnColumns;
    };
    const Case cases[] = {
        {{-10, 5}, 0, 10, 40},    // left cut moves the source's left edge
        {{1000, 5}, 1000, 0, 24}, // right edge narrows the source
        {{100, 5}, 100, 0, 50},   // fully inside
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(mgr.Blit(c.at, image.get(), {0, 0, 50, 1}));
        EXPECT_EQ(gfx.ScreenPixel(c.firstScreenX, 5), RampPixel(c.firstSourceColumn)) << c.at.x;
        EXPECT_EQ(gfx.ScreenPixel(c.firstScreenX + c.drawnColumns - 1, 5),
                  RampPixel(c.firstSourceColumn + c.drawnColumns - 1))
            << c.at.x;
        EXPECT_EQ(gfx.CountScreen(kWhite), 1024 * 768 - c.drawnColumns) << c.at.x;
    }
    // Vertical cuts: a 1 x 4 column at y = -2 shows its rows 2 and 3 at the top.
    auto column = gfx.MakeImage(1, 4, {kRed, kGreen, kBlue, 0x123456});
    Clear();
    mgr.Blit({7, -2}, column.get(), {0, 0, 1, 4});
    EXPECT_EQ(gfx.ScreenPixel(7, 0), gfx.Pixel(kBlue));
    EXPECT_EQ(gfx.ScreenPixel(7, 1), gfx.Pixel(0x123456));
    EXPECT_EQ(gfx.ScreenPixel(7, 2), gfx.Pixel(kWhite));
}

TEST_P(Display, BlitEntirelyOffScreenSucceedsAndDrawsNothing) {
    auto image = Ramp(50);
    Clear();
    for (Point at : {Point{-60, 0}, Point{1024, 0}, Point{0, 768}, Point{0, -1}})
        EXPECT_TRUE(mgr.Blit(at, image.get(), {0, 0, 50, 1}));
    EXPECT_EQ(gfx.CountScreen(kWhite), 1024 * 768);
}

TEST_P(Display, BlitSkipsMagentaAndRejectsSourcesOutsideTheImage) {
    auto image = gfx.MakeImage(3, 1, {kRed, kKey, kBlue});
    Clear();
    ASSERT_TRUE(mgr.Blit({0, 0}, image.get(), {0, 0, 3, 1}));
    EXPECT_EQ(gfx.ScreenPixel(0, 0), gfx.Pixel(kRed));
    EXPECT_EQ(gfx.ScreenPixel(1, 0), gfx.Pixel(kWhite));
    EXPECT_EQ(gfx.ScreenPixel(2, 0), gfx.Pixel(kBlue));
    EXPECT_FALSE(mgr.Blit({0, 0}, image.get(), {1, 0, 3, 1}));
    EXPECT_FALSE(mgr.Blit({0, 0}, nullptr, {0, 0, 1, 1}));
}

TEST_P(Display, OutlineOfTenByTenCoversElevenByEleven) {
    Clear();
    ASSERT_TRUE(mgr.DrawRectOutline({20, 30, 10, 10}, gfx.Pixel(kRed)));
    EXPECT_EQ(gfx.CountScreen(kRed), 4 * 10);
    for (Point corner : {Point{20, 30}, Point{30, 30}, Point{20, 40}, Point{30, 40}}) {
        EXPECT_EQ(gfx.ScreenPixel(corner.x, corner.y), gfx.Pixel(kRed)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(gfx.ScreenPixel(25, 35), gfx.Pixel(kWhite));
    EXPECT_EQ(gfx.ScreenPixel(31, 30), gfx.Pixel(kWhite));
    EXPECT_EQ(gfx.ScreenPixel(20, 41), gfx.Pixel(kWhite));
}

TEST_P(Display, OutlinesReachingFarOffTheScreenAreClippedWithoutOverflow) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        Rect rect;
        int red;
    } cases[] = {
        {{1000, 700, kMax, kMax}, 24 + 68 - 1}, // top and left edges; the others lie far off
        {{10, 10, kMax, 20}, 1014 + 1014 + 20 - 1},
        {{kMax - 10, kMax - 10, 421, 421}, 0},
        {{kMin, 10, kMax, 5}, 0},
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(mgr.DrawRectOutline(c.rect, gfx.Pixel(kRed)));
        EXPECT_EQ(gfx.CountScreen(kRed), c.red) << c.rect.x << "," << c.rect.y;
    }
}

TEST_P(Display, FillIsClippedToTheTarget) {
    Clear();
    ASSERT_TRUE(mgr.FillRect({1020, 760, 10, 10}, gfx.Pixel(kGreen)));
    EXPECT_EQ(gfx.CountScreen(kGreen), 4 * 8);
}

TEST_P(Display, RecolourReplacesAllButMagenta) {
    auto image = gfx.MakeImage(3, 1, {0x204080, kKey, 0x000000});
    std::vector<uint32_t> seen;
    ASSERT_TRUE(mgr.Recolour(image.get(), {0, 0, 3, 1}, [&](uint32_t colour) {
        seen.push_back(colour);
        return PackRgb(0, 255, 0);
    }));
    ASSERT_EQ(seen.size(), 2u);
    // Colours arrive with red in the low byte.
    if (GetParam() == 32) {
        EXPECT_EQ(seen[0], PackRgb(0x20, 0x40, 0x80));
    }
    Clear();
    mgr.Blit({0, 0}, image.get(), {0, 0, 3, 1});
    EXPECT_EQ(gfx.ScreenPixel(0, 0), gfx.Pixel(kGreen));
    EXPECT_EQ(gfx.ScreenPixel(1, 0), gfx.Pixel(kWhite)); // still transparent
    EXPECT_EQ(gfx.ScreenPixel(2, 0), gfx.Pixel(kGreen));
}

TEST_P(Display, StretchScalesAndAppliesTheClipRule) {
    auto image = Ramp(4);
    struct Case {
        const char* name;
        Rect dest;
        std::vector<std::pair<int32_t, int32_t>> screenToSource; // (screen x, source column)
    };
    const Case cases[] = {
        {"double width", {10, 0, 8, 1}, {{10, 0}, {11, 0}, {12, 1}, {17, 3}}},
        // scale 2; 3 pixels cut on the left move the source by trunc(3 / 2) = 1 column
        {"left cut", {-3, 0, 8, 1}, {{0, 1}, {1, 1}, {2, 2}, {4, 3}}},
        // 2 pixels beyond the right edge shrink the source by 1 column
        {"right cut", {1018, 0, 8, 1}, {{1018, 0}, {1019, 0}, {1022, 2}, {1023, 2}}},
        {"half width", {0, 0, 2, 1}, {{0, 0}, {1, 2}}},
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(mgr.BlitStretched(c.dest, image.get(), {0, 0, 4, 1}, 0)) << c.name;
        for (auto [x, column] : c.screenToSource)
            EXPECT_EQ(gfx.ScreenPixel(x, 0), RampPixel(column)) << c.name << " x=" << x;
    }
}

TEST_P(Display, StretchRejectsEmptyRectanglesAndIgnoresOffScreen) {
    auto image = Ramp(4);
    EXPECT_FALSE(mgr.BlitStretched({0, 0, 0, 1}, image.get(), {0, 0, 4, 1}, 0));
    EXPECT_FALSE(mgr.BlitStretched({0, 0, 4, 1}, image.get(), {0, 0, 0, 1}, 0));
    EXPECT_FALSE(mgr.BlitStretched({0, 0, 4, 1}, nullptr, {0, 0, 4, 1}, 0));
    Clear();
    EXPECT_TRUE(mgr.BlitStretched({2000, 0, 4, 1}, image.get(), {0, 0, 4, 1}, 0));
    EXPECT_EQ(gfx.CountScreen(kWhite), 1024 * 768);
}

TEST_P(Display, StretchEffectsMirrorAndRotate) {
    // 2 x 3 picture: a b / c d / e f
    const std::vector<uint32_t> colours = {0x110000, 0x220000, 0x330000, 0x440000, 0x550000, 0x660000};
    auto image = gfx.MakeImage(2, 3, colours);
    auto at = [&](int32_t x, int32_t y) { return gfx.ScreenPixel(x, y); };
    auto c = [&](int index) { return gfx.Pixel(colours[size_t(index)]); };
    struct Case {
        uint32_t effects;
        Rect dest;
        std::vector<int> expected; // dest pixels in raster order, as picture indices
    };
    const Case cases[] = {
        {kEffectMirrorLeftRight, {0, 0, 2, 3}, {1, 0, 3, 2, 5, 4}},
        {kEffectMirrorTopBottom, {0, 0, 2, 3}, {4, 5, 2, 3, 0, 1}},
        {kEffectRotate180, {0, 0, 2, 3}, {5, 4, 3, 2, 1, 0}},
        // clockwise: the left column becomes the top row, read bottom to top
        {kEffectRotate90, {0, 0, 3, 2}, {4, 2, 0, 5, 3, 1}},
        {kEffectRotate270, {0, 0, 3, 2}, {1, 3, 5, 0, 2, 4}},
        // the first rotation in flag order wins
        {kEffectRotate90 | kEffectRotate180, {0, 0, 3, 2}, {4, 2, 0, 5, 3, 1}},
    };
    for (const Case& k : cases) {
        Clear();
        ASSERT_TRUE(mgr.BlitStretched(k.dest, image.get(), {0, 0, 2, 3}, k.effects));
        for (int i = 0; i < int(k.expected.size()); ++i)
            EXPECT_EQ(at(i % k.dest.width, i / k.dest.width), c(k.expected[size_t(i)]))
                << "effects " << k.effects << " pixel " << i;
    }
}

TEST_P(Display, MirroredStretchHalfOffScreenShowsTheMatchingHalf) {
    auto image = Ramp(4);
    Clear();
    // Mirrored, the picture reads columns 3 2 1 0; the two leftmost are off screen.
    ASSERT_TRUE(mgr.BlitStretched({-2, 0, 4, 1}, image.get(), {0, 0, 4, 1}, kEffectMirrorLeftRight));
    EXPECT_EQ(gfx.ScreenPixel(0, 0), RampPixel(1));
    EXPECT_EQ(gfx.ScreenPixel(1, 0), RampPixel(0));
    EXPECT_EQ(gfx.ScreenPixel(2, 0), gfx.Pixel(kWhite));
}

TEST_P(Display, RenderTargetReceivesDrawingClippedToTheImage) {
    auto canvas = gfx.MakeImage(4, 2, std::vector<uint32_t>(8, kWhite), 101);
    auto dot = gfx.MakeImage(2, 1, {kRed, kBlue}, 102);
    Clear();
    ASSERT_TRUE(mgr.SetRenderTarget(canvas.get()));
    EXPECT_TRUE(mgr.Blit({3, 1}, dot.get(), {0, 0, 2, 1})); // half beyond the image
    EXPECT_TRUE(mgr.FillRect({0, 0, 1, 1}, gfx.Pixel(kGreen)));
    mgr.ResetRenderTarget();
    EXPECT_EQ(gfx.CountScreen(kWhite), 1024 * 768);
    mgr.Blit({0, 0}, canvas.get(), {0, 0, 4, 2});
    EXPECT_EQ(gfx.ScreenPixel(0, 0), gfx.Pixel(kGreen));
    EXPECT_EQ(gfx.ScreenPixel(3, 1), gfx.Pixel(kRed));
    EXPECT_EQ(gfx.ScreenPixel(2, 1), gfx.Pixel(kWhite));
}

TEST_P(Display, KeyPixelsDrawnIntoAnOpaqueImageBecomeTransparent) {
    // The first blit learns that the image has no magenta; putting magenta into it must undo that.
    struct Case {
        const char* name;
        std::function<void(TCImage*)> makeMagenta; // turns the image's second pixel magenta
    };
    const Case cases[] = {
        {"drawn into",
         [this](TCImage* image) {
             ASSERT_TRUE(mgr.SetRenderTarget(image));
             mgr.FillRect({1, 0, 1, 1}, mgr.GetScreenInfo().colourKey);
             mgr.ResetRenderTarget();
         }},
        {"recoloured",
         [this](TCImage* image) {
             ASSERT_TRUE(mgr.Recolour(image, {1, 0, 1, 1}, [](uint32_t) { return kMagentaRgb; }));
         }},
    };
    for (const Case& c : cases) {
        auto image = gfx.MakeImage(2, 1, {kRed, kBlue}, 103);
        Clear();
        mgr.Blit({0, 0}, image.get(), {0, 0, 2, 1});
        EXPECT_EQ(gfx.ScreenPixel(1, 0), gfx.Pixel(kBlue)) << c.name;
        c.makeMagenta(image.get());
        Clear();
        mgr.Blit({0, 0}, image.get(), {0, 0, 2, 1});
        EXPECT_EQ(gfx.ScreenPixel(0, 0), gfx.Pixel(kRed)) << c.name;
        EXPECT_EQ(gfx.ScreenPixel(1, 0), gfx.Pixel(kWhite)) << c.name;
    }
}

TEST_P(Display, RecolourHandsEachChannelToItsPlace) {
    // Red and blue swap places. The colours are exact at 16 bits too (the low bits of each
    // channel repeat its top bits), so both depths must give exactly the swapped colours.
    const std::vector<uint32_t> colours = {0x8400FF, 0x008284, 0xFFFF00, 0x000000};
    auto image = gfx.MakeImage(4, 1, colours);
    ASSERT_TRUE(mgr.Recolour(image.get(), {0, 0, 4, 1},
                             [](uint32_t colour) { return PackRgb(colour >> 16, colour >> 8, colour); }));
    Clear();
    mgr.Blit({0, 0}, image.get(), {0, 0, 4, 1});
    for (int32_t x = 0; x < 4; ++x) {
        const uint32_t c = colours[size_t(x)];
        const uint32_t swapped = (c & 0xFF) << 16 | (c & 0xFF00) | c >> 16;
        EXPECT_EQ(gfx.ScreenPixel(x, 0), gfx.Pixel(swapped)) << std::hex << c;
    }
}

TEST_P(Display, SixteenBitImagesConvertThroughTheBitmapPath) {
    auto image = gfx.MakeImage(2, 1, {0xF8FC00, kKey});
    Clear();
    mgr.Blit({0, 0}, image.get(), {0, 0, 2, 1});
    if (GetParam() == 16) {
        EXPECT_EQ(gfx.ScreenPixel(0, 0), 0xFFE0u); // 565: red 31, green 63, blue 0
    } else {
        EXPECT_EQ(gfx.ScreenPixel(0, 0) & 0xFFFFFF, 0xF8FC00u);
    }
    EXPECT_EQ(gfx.ScreenPixel(1, 0), gfx.Pixel(kWhite));
}

} // namespace

// Frames drawn the same way as the last one shown. The screen draws every control every frame,
// so an unchanged frame must cost nothing; anything that alters the picture must still show.
class RepeatedFrame : public Display {
protected:
    std::unique_ptr<TCImage> picture = gfx.MakeImage(2, 1, {kRed, kBlue}, 110);
    Rect source{0, 0, 2, 1};

    void DrawFrame() {
        Clear();
        mgr.Blit({100, 40}, picture.get(), source);
        mgr.DrawRectOutline({200, 200, 4, 4}, gfx.Pixel(kGreen));
    }
    void Reload(uint32_t left) {
        std::vector<uint8_t> payload = testsupport::ImagePayload(2, 1, 0, testsupport::RawRgb({left, kBlue}));
        MemoryInBuffer in(payload.data(), payload.size());
        ASSERT_TRUE(mgr.ReloadImageData(picture.get(), in));
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, RepeatedFrame, ::testing::Values(32, 16));

TEST_P(RepeatedFrame, UnchangedFrameIsNeitherComposedNorSent) {
    DrawFrame();
    ASSERT_TRUE(mgr.Present(false));
    const int composed = gfx.Display().ComposedFrames();
    for (int i = 0; i < 3; ++i) {
        DrawFrame();
        ASSERT_TRUE(mgr.Present(false));
        EXPECT_TRUE(gfx.Display().LastPresentedRegions().empty());
    }
    EXPECT_EQ(gfx.Display().ComposedFrames(), composed);
    EXPECT_EQ(gfx.ScreenPixel(100, 40), gfx.Pixel(kRed));
    EXPECT_EQ(gfx.ScreenPixel(204, 204), gfx.Pixel(kGreen));
}

TEST_P(RepeatedFrame, AnyChangeToThePictureOrTheDrawingIsShown) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Point at;          // a screen pixel the change shows at
        uint32_t expected; // its colour
    };
    const Case cases[] = {
        {"recoloured",
         [this] {
             mgr.Recolour(picture.get(), {0, 0, 1, 1}, [](uint32_t) { return PackRgb(0, 255, 0); });
         },
         {100, 40},
         kGreen},
        {"drawn into",
         [this] {
             ASSERT_TRUE(mgr.SetRenderTarget(picture.get()));
             mgr.FillRect({1, 0, 1, 1}, gfx.Pixel(kGreen));
             mgr.ResetRenderTarget();
         },
         {101, 40},
         kGreen},
        {"released and reloaded",
         [this] {
             mgr.ReleaseImageSurfaces({picture.get()});
             Reload(kGreen);
         },
         {100, 40},
         kGreen},
        {"made anew",
         [this] {
             picture = gfx.MakeImage(2, 1, {kBlue, kBlue}, 110);
         },
         {100, 40},
         kBlue},
        {"other part drawn",
         [this] {
             source = {1, 0, 1, 1};
         },
         {100, 40},
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture = gfx.MakeImage(2, 1, {kRed, kBlue}, 110);
        source = {0, 0, 2, 1};
        DrawFrame();
        ASSERT_TRUE(mgr.Present(false));
        DrawFrame();
        ASSERT_TRUE(mgr.Present(false));
        const int composed = gfx.Display().ComposedFrames();
        c.change();
        DrawFrame();
        ASSERT_TRUE(mgr.Present(false));
        EXPECT_EQ(gfx.Display().ComposedFrames(), composed + 1);
        EXPECT_EQ(gfx.Display().LastPresentedRegions(), (std::vector<Rect>{{64, 32, 64, 16}}));
        EXPECT_EQ(gfx.ScreenPixel(c.at.x, c.at.y), gfx.Pixel(c.expected));
    }
}

TEST_P(RepeatedFrame, PictureChangedBeforeThePresentStillShowsWhatWasDrawn) {
    DrawFrame();
    mgr.Recolour(picture.get(), {0, 0, 2, 1}, [](uint32_t) { return PackRgb(0, 255, 0); });
    mgr.Blit({300, 40}, picture.get(), source);
    auto gone = gfx.MakeImage(1, 1, {kBlue}, 111);
    mgr.Blit({400, 40}, gone.get(), {0, 0, 1, 1});
    gone.reset();
    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(gfx.ScreenPixel(100, 40), gfx.Pixel(kRed));
    EXPECT_EQ(gfx.ScreenPixel(300, 40), gfx.Pixel(kGreen));
    EXPECT_EQ(gfx.ScreenPixel(400, 40), gfx.Pixel(kBlue));
}

TEST_P(RepeatedFrame, LostPresentSendsTheWholeFrameAgain) {
    DrawFrame();
    ASSERT_TRUE(mgr.Present(false));
    gfx.Display().SimulateLostPresents(1);
    DrawFrame();
    EXPECT_FALSE(mgr.Present(false));
    DrawFrame();
    ASSERT_TRUE(mgr.Present(false));
    EXPECT_EQ(gfx.Display().LastPresentedRegions(), (std::vector<Rect>{{0, 0, 1024, 768}}));
    EXPECT_EQ(gfx.ScreenPixel(100, 40), gfx.Pixel(kRed));
}

TEST_P(RepeatedFrame, PartlyChangedFrameComesOutAsIfPlayedInFull) {
    // A sprite with a see-through middle, a stretch cut by the left edge of the screen (whose
    // clip rule depends on the cut), a row of "glyphs", an outline and a fill.
    auto sprite = gfx.MakeImage(3, 3, {kRed, kRed, kRed, kRed, kKey, kRed, kRed, kRed, kRed}, 120);
    auto ramp = Ramp(7, 5);
    struct Scene {
        int32_t spriteX, stretchX, glyphs;
    };
    auto draw = [&](const Scene& scene) {
        Clear();
        mgr.BlitStretched({scene.stretchX, 300, 40, 25}, ramp.get(), {0, 0, 7, 5}, 0);
        for (int32_t i = 0; i < scene.glyphs; ++i)
            mgr.Blit({600 + 4 * i, 100}, sprite.get(), {0, 0, 3, 3});
        mgr.Blit({scene.spriteX, 301}, sprite.get(), {0, 0, 3, 3});
        mgr.DrawRectOutline({scene.spriteX - 2, 299, 6, 6}, gfx.Pixel(kGreen));
        mgr.FillRect({900, 700, 20, 20}, gfx.Pixel(kBlue));
    };
    auto screen = [&] {
        const MemorySurface& s = gfx.Screen();
        return std::vector<uint8_t>(s.Pixels(), s.Pixels() + size_t(s.Pitch()) * size_t(s.Height()));
    };
    const Scene before{10, -13, 5};
    const struct {
        const char* name;
        Scene after;
    } cases[] = {
        {"sprite moves over the stretch", {12, -13, 5}},
        {"stretch moves along the edge", {10, -11, 5}},
        {"more glyphs", {10, -13, 8}},
        {"fewer glyphs", {10, -13, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draw(before);
        ASSERT_TRUE(mgr.Present(false));
        draw(c.after);
        ASSERT_TRUE(mgr.Present(false));
        int64_t changed = 0;
        for (const Rect& area : gfx.Display().ChangedAreas())
            changed += int64_t(area.width) * area.height;
        EXPECT_GT(changed, 0);
        EXPECT_LT(changed, 1024 * 768 / 10);
        EXPECT_FALSE(gfx.Display().LastPresentedRegions().empty());
        const std::vector<uint8_t> inPart = screen();

        // The same two frames again, the second played in full after a lost present.
        draw(before);
        ASSERT_TRUE(mgr.Present(false));
        gfx.Display().SimulateLostPresents(1);
        draw(c.after);
        EXPECT_FALSE(mgr.Present(false));
        ASSERT_TRUE(mgr.Present(false));
        EXPECT_EQ(gfx.Display().ChangedAreas(), (std::vector<Rect>{{0, 0, 1024, 768}}));
        EXPECT_TRUE(inPart == screen());
    }
}

TEST_P(RepeatedFrame, RecolouredRowOfAPictureRedrawsOnlyThatRow) {
    // An opaque picture over a blue fill; one row recoloured per frame, the way the in-game
    // background darkens. Turning pixels into the key colour must make them see-through.
    auto backdrop = gfx.MakeImage(200, 100, std::vector<uint32_t>(200 * 100, kWhite), 121);
    auto draw = [&] {
        mgr.FillRect({0, 0, 1024, 768}, gfx.Pixel(kBlue));
        mgr.Blit({50, 60}, backdrop.get(), {0, 0, 200, 100});
    };
    draw();
    ASSERT_TRUE(mgr.Present(false));
    const struct {
        const char* name;
        uint32_t becomes;
        uint32_t shows;
    } cases[] = {{"darkened", 0x7F7F7F, 0x7F7F7F}, {"keyed", kKey, kBlue}};
    int32_t row = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        mgr.Recolour(backdrop.get(), {0, row, 200, 1}, [&](uint32_t) {
            return PackRgb(uint8_t(c.becomes >> 16), uint8_t(c.becomes >> 8), uint8_t(c.becomes));
        });
        draw();
        ASSERT_TRUE(mgr.Present(false));
        EXPECT_EQ(gfx.Display().ChangedAreas(), (std::vector<Rect>{{50, 60 + row, 200, 1}}));
        EXPECT_EQ(gfx.Display().LastPresentedRegions(), (std::vector<Rect>{{0, 64, 256, 16}}));
        EXPECT_EQ(gfx.ScreenPixel(120, 60 + row), gfx.Pixel(c.shows));
        EXPECT_EQ(gfx.ScreenPixel(120, 59 + row), gfx.Pixel(row == 11 ? kWhite : 0x7F7F7F));
        EXPECT_EQ(gfx.ScreenPixel(120, 61 + row), gfx.Pixel(kWhite));
    }
}
