// When the main loop wakes and what it does then, on a clock the test moves by hand.
#include "App/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFrame = FramePacer::kFrameSeconds;

TEST(FramePacer, TheFirstFrameIsDueAtOnce) {
    FramePacer pacer(5.0);
    EXPECT_TRUE(pacer.FrameDue(5.0));
    EXPECT_EQ(pacer.WaitSeconds(5.0), 0.0);
}

// After a frame at t = 10 that asked for its successor `asked` seconds later.
TEST(FramePacer, TheNextFrameComesWhenTheScreenAskedForIt) {
    const struct {
        const char* what;
        double asked;
        double due; // when the next frame runs (infinite: never without input)
    } cases[] = {
        {"animating: the display's rate", 0.0, 10.0 + kFrame},
        {"a timer sooner than a frame waits for the display", 0.004, 10.0 + kFrame},
        {"a caret that blinks in half a second", 0.5, 10.5},
        {"nothing changes by itself", kInf, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(0.0);
        pacer.FrameDone(10.0, c.asked);
        EXPECT_DOUBLE_EQ(pacer.NextFrameAt(), c.due);
        EXPECT_FALSE(pacer.FrameDue(10.0 + kFrame * 0.5));
        EXPECT_EQ(pacer.FrameDue(10.6), c.due <= 10.6);
    }
}

TEST(FramePacer, IdleLoopSleepsInLongStretchesAndNeverDrawsUntilInputComes) {
    FramePacer pacer(0.0);
    pacer.FrameDone(0.0, kInf);
    pacer.AudioDone(0.0, kInf);
    int frames = 0;
    int wakes = 0;
    for (double now = 0.0; now < 60.0; now += pacer.WaitSeconds(now), ++wakes) {
        ASSERT_GT(pacer.WaitSeconds(now), 0.0);
        if (pacer.FrameDue(now))
            ++frames;
    }
    EXPECT_EQ(frames, 0);
    // Only the look for termination signals wakes it: four times a second.
    EXPECT_LE(wakes, 60.0 / FramePacer::kLongestWaitSeconds + 1);

    // A click after a long idle is answered at once, not a frame later.
    pacer.InputArrived();
    EXPECT_TRUE(pacer.FrameDue(60.0));
}

TEST(FramePacer, InputRightAfterAFrameWaitsForTheDisplaysNextFrame) {
    FramePacer pacer(0.0);
    pacer.FrameDone(1.0, kInf);
    pacer.InputArrived();
    EXPECT_FALSE(pacer.FrameDue(1.0 + kFrame / 2));
    EXPECT_NEAR(pacer.WaitSeconds(1.0 + kFrame / 2), kFrame / 2, 1e-12);
    EXPECT_TRUE(pacer.FrameDue(1.0 + kFrame));
    // Input never puts off a frame that was due sooner.
    FramePacer animating(0.0);
    animating.FrameDone(2.0, 0.0);
    animating.InputArrived();
    EXPECT_DOUBLE_EQ(animating.NextFrameAt(), 2.0 + kFrame);
}

// A running game is looked at in every frame the display can show; only a timer that came due,
// or input, makes such a frame one that must be drawn.
TEST(FramePacer, ATickingScreenIsUpdatedAtTheDisplaysRateAndDrawnWhenAsked) {
    FramePacer pacer(0.0);
    pacer.FrameDone(10.0, 0.5, 0.0);
    EXPECT_FALSE(pacer.FrameDue(10.0 + kFrame / 2));
    EXPECT_TRUE(pacer.FrameDue(10.0 + kFrame));
    EXPECT_FALSE(pacer.DrawDue(10.0 + kFrame));
    EXPECT_TRUE(pacer.DrawDue(10.5));
    pacer.FrameDone(11.0, kInf, 0.0);
    EXPECT_FALSE(pacer.DrawDue(20.0));
    pacer.InputArrived();
    EXPECT_TRUE(pacer.FrameDue(11.0 + kFrame));
    EXPECT_TRUE(pacer.DrawDue(11.0 + kFrame));
    // A frame that asked for nothing more is neither updated nor drawn again.
    pacer.FrameDone(12.0, kInf, kInf);
    EXPECT_FALSE(pacer.FrameDue(100.0));
}

TEST(FramePacer, TheSoundIsFedBetweenFramesWithoutDrawing) {
    FramePacer pacer(0.0);
    pacer.FrameDone(0.0, kInf);
    pacer.AudioDone(0.0, 0.093);
    EXPECT_NEAR(pacer.WaitSeconds(0.0), 0.093, 1e-12);
    EXPECT_TRUE(pacer.AudioDue(0.093));
    EXPECT_FALSE(pacer.FrameDue(0.093));
    pacer.AudioDone(0.093, kInf);
    EXPECT_EQ(pacer.WaitSeconds(0.1), FramePacer::kLongestWaitSeconds);
}

} // namespace
