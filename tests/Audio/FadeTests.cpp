#include "Audio/AudioMgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LevelCase {
    float level;
    int volume;
};

TEST(LevelToVolume, TruncatesAndClamps) {
    const LevelCase cases[] = {
        {0.0f, 0},  {1.0f, 255}, {0.5f, 127}, {0.375f, 95},    {1.2f, 255},
        {-0.1f, 0}, {0.4f, 102}, {NAN, 0},    {INFINITY, 255},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(LevelToVolume(c.level), c.volume) << "level " << c.level;
}

struct FadeCase {
    const char* what;
    bool fadeIn;
    float duration;
    float volume;
    float limit;
    float step; // one update of this many seconds
    int expectVolume;
    bool expectStop;
    bool expectFinished;
};

TEST(AdvanceFade, OneUpdate) {
    const FadeCase cases[] = {
        {"fade-out halfway down from 0.5", false, 2.0f, 0.5f, 1.0f, 0.5f, 95, false, false},
        {"fade-out reaching its end", false, 2.0f, 1.0f, 1.0f, 2.0f, 0, true, true},
        {"fade-out overshooting its end", false, 1.0f, 0.8f, 1.0f, 1.5f, 0, true, true},
        {"fade-out from silence stops at once", false, 2.0f, 0.0f, 1.0f, 0.01f, 0, true, false},
        {"fade-in a quarter up", true, 2.0f, 1.0f, 1.0f, 0.5f, 63, false, false},
        {"fade-in reaching full", true, 1.0f, 1.0f, 1.0f, 1.0f, 255, false, true},
        {"fade-in overshooting", true, 1.0f, 1.0f, 1.0f, 3.0f, 255, false, true},
        {"fade-in below a lowered limit", true, 1.0f, 1.0f, 0.4f, 0.3f, 76, false, false},
        {"fade-in ends at a lowered limit", true, 1.0f, 1.0f, 0.4f, 0.5f, 102, false, true},
        {"fade-out of no length", false, 0.0f, 1.0f, 1.0f, 0.0f, 0, true, true},
        {"fade-in of no length", true, 0.0f, 1.0f, 1.0f, 0.0f, 255, false, true},
        {"negative elapsed time does not run a fade backwards", true, 1.0f, 1.0f, 1.0f, -5.0f, 0, false,
         false},
    };
    for (const FadeCase& c : cases) {
        Fade fade;
        fade.fadeIn = c.fadeIn;
        fade.duration = c.duration;
        fade.volume = c.volume;
        fade.limit = c.limit;
        const FadeStep step = AdvanceFade(fade, c.step);
        EXPECT_EQ(step.volume, c.expectVolume) << c.what;
        EXPECT_EQ(step.stopSound, c.expectStop) << c.what;
        EXPECT_EQ(step.finished, c.expectFinished) << c.what;
    }
}

TEST(AdvanceFade, FadeOutFallsStepByStepToSilence) {
    Fade fade;
    fade.duration = 1.0f;
    fade.volume = 1.0f;
    const int expected[] = {191, 127, 63, 0};
    for (int i = 0; i < 4; ++i) {
        const FadeStep step = AdvanceFade(fade, 0.25f);
        EXPECT_EQ(step.volume, expected[i]) << "update " << i;
        EXPECT_EQ(step.stopSound, i == 3);
        EXPECT_EQ(step.finished, i == 3);
    }
}

TEST(AdvanceFade, FadeInLimitedEndsEarlyAndReportsItsDurationAsElapsed) {
    Fade fade;
    fade.fadeIn = true;
    fade.duration = 4.0f;
    fade.limit = 0.25f;
    const FadeStep step = AdvanceFade(fade, 1.0f);
    EXPECT_EQ(step.volume, 63);
    EXPECT_TRUE(step.finished);
    EXPECT_FLOAT_EQ(fade.elapsed, 4.0f);
}

} // namespace
