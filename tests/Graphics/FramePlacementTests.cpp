// The frame in a window of another size: where it goes, and which frame pixel a window pixel
// shows (the pointer's position is mapped back the same way).
#include "Graphics/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePlacement, TheFrameFillsTheWindowWithItsProportionsKeptAndIsCentred) {
    struct Case {
        int32_t width, height;
        Rect placed;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},     {2048, 1536, {0, 0, 2048, 1536}},
        {1280, 768, {128, 0, 1024, 768}}, // wider: bars left and right
        {800, 800, {0, 100, 800, 600}},   // taller: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = FramePlacement(c.width, c.height);
        EXPECT_EQ(r.x, c.placed.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.placed.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.placed.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.placed.height) << c.width << "x" << c.height;
    }
}

TEST(FramePlacement, WindowPointsMapToTheFramePixelShownThere) {
    struct Case {
        int32_t width, height;
        Point window, frame;
    } cases[] = {
        {1024, 768, {0, 0}, {0, 0}},           {1024, 768, {1023, 767}, {1023, 767}},
        {2048, 1536, {1001, 801}, {500, 400}}, {2048, 1536, {2047, 1535}, {1023, 767}},
        {1280, 768, {128, 0}, {0, 0}},         {1280, 768, {1151, 767}, {1023, 767}},
        {1280, 768, {100, 10}, {-28, 10}},                                   // on the left bar: off the frame
        {1280, 768, {1152, 10}, {1024, 10}},                                 // on the right bar
        {800, 800, {400, 400}, {512, 384}},    {800, 800, {0, 99}, {0, -2}}, // the top bar, rounded down
        {1920, 1080, {960, 540}, {512, 384}},
    };
    for (const Case& c : cases) {
        const Point p = WindowToFrame(c.window, FramePlacement(c.width, c.height));
        EXPECT_EQ(p.x, c.frame.x) << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y;
        EXPECT_EQ(p.y, c.frame.y) << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y;
    }
}

// Every window column inside the placement shows the frame column the pointer maps to, as the
// display's copy loop computes it.
TEST(FramePlacement, MappingAgreesWithTheDisplaysColumnsAndRows) {
    for (auto [w, h] : {std::pair{1366, 768}, std::pair{1500, 1200}, std::pair{3000, 1700}}) {
        const Rect r = FramePlacement(w, h);
        for (int32_t x = 0; x < r.width; x += 7)
            ASSERT_EQ(WindowToFrame({r.x + x, r.y}, r).x, int32_t(int64_t(x) * kScreenWidth / r.width));
        for (int32_t y = 0; y < r.height; y += 5)
            ASSERT_EQ(WindowToFrame({r.x, r.y + y}, r).y, int32_t(int64_t(y) * kScreenHeight / r.height));
    }
}

} // namespace
