#include "Graphics/RefSprite.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

using testsupport::LogCapture;
using testsupport::PutU32;

namespace {

std::vector<uint8_t> SpritePayload(int32_t version, int32_t count, int32_t mode, int32_t frames,
                                   uint32_t milliseconds = 100) {
    std::vector<uint8_t> out;
    for (int32_t v : {version, 100, count})
        PutU32(out, uint32_t(v));
    if (count == 1) {
        for (int32_t v : {1, 2, 3, 4})
            PutU32(out, uint32_t(v));
        return out;
    }
    PutU32(out, uint32_t(mode));
    for (int32_t i = 0; i < frames; ++i) {
        for (int32_t v : {i * 10, 0, 10, 12})
            PutU32(out, uint32_t(v));
        PutU32(out, milliseconds);
    }
    return out;
}

std::unique_ptr<RefSpriteImpl> Parse(std::vector<uint8_t> data) {
    MemoryInBuffer in(data.data(), data.size());
    return ParseSprite(500, in);
}

TEST(Sprite, PayloadParsing) {
    LogCapture log;
    auto single = Parse(SpritePayload(1, 1, 0, 0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->FrameCount(), 1u);
    EXPECT_EQ(single->FrameRect(0), (Rect{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(single->Frames()[0].time, 1000.0f);
    EXPECT_EQ(single->Mode(), 0);
    EXPECT_EQ(single->ImageID(), 100u);

    auto three = Parse(SpritePayload(1, 3, 2, 3, 250));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Mode(), 2);
    EXPECT_EQ(three->FrameRect(2), (Rect{20, 0, 10, 12}));
    EXPECT_FLOAT_EQ(three->Frames()[1].time, 0.25f);
    EXPECT_EQ(three->FrameRect(3), Rect{});
    EXPECT_TRUE(log.Lines().empty());

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool logsVersion;
    };
    std::vector<uint8_t> shortSingle = SpritePayload(1, 1, 0, 0);
    shortSingle.resize(shortSingle.size() - 1);
    const Case failures[] = {
        {"shorter than the header", std::vector<uint8_t>(11, 1), false},
        {"version 0", SpritePayload(0, 1, 0, 0), true},
        {"no frames", SpritePayload(1, 0, 0, 0), false},
        {"negative count", SpritePayload(1, -5, 0, 0), false},
        {"frame table cut short", SpritePayload(1, 3, 1, 2), false},
        {"single frame cut short", shortSingle, false},
        {"huge count", SpritePayload(1, 0x7FFFFFFF, 1, 1), false},
    };
    for (const Case& c : failures) {
        log.Clear();
        EXPECT_EQ(Parse(c.data), nullptr) << c.name;
        EXPECT_EQ(log.Count(u"Unknown sprite file version."), c.logsVersion ? 1 : 0) << c.name;
    }
}

struct Expect {
    uint32_t frame;
    bool playing;
};

// Steps a three-frame sprite with 100 ms frames by `step` seconds at a time.
std::vector<Expect> Animate(int32_t mode, float step, int updates) {
    auto sprite = Parse(SpritePayload(1, 3, mode, 3, 100));
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Restart();
    std::vector<Expect> seen;
    for (int i = 0; i < updates; ++i) {
        anim.Update(step);
        seen.push_back({anim.Frame(), anim.IsPlaying()});
    }
    return seen;
}

std::vector<uint32_t> Frames(const std::vector<Expect>& seen) {
    std::vector<uint32_t> out;
    for (const Expect& e : seen)
        out.push_back(e.frame);
    return out;
}

TEST(AnimSprite, PlaybackModes) {
    EXPECT_EQ(Frames(Animate(kSpriteLoop, 0.11f, 6)), (std::vector<uint32_t>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(Frames(Animate(kSpriteBackAndForth, 0.11f, 6)), (std::vector<uint32_t>{1, 2, 1, 0, 1, 2}));
    auto once = Animate(7, 0.11f, 5);
    EXPECT_EQ(Frames(once), (std::vector<uint32_t>{1, 2, 2, 2, 2}));
    EXPECT_TRUE(once[1].playing);
    EXPECT_FALSE(once[2].playing);
}

TEST(AnimSprite, LongPauseStepsThroughSeveralFrames) {
    auto sprite = Parse(SpritePayload(1, 3, kSpriteLoop, 3, 100));
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Restart();
    anim.Update(0.35f);
    EXPECT_EQ(anim.Frame(), 0u);
    EXPECT_NEAR(anim.Elapsed(), 0.05f, 1e-5f);
    EXPECT_EQ(anim.CurrentFrameRect(), (Rect{0, 0, 10, 12}));
}

TEST(AnimSprite, ExactDisplayTimeDoesNotAdvance) {
    // 250 ms is exact in binary, so the comparison is not at the mercy of rounding.
    auto sprite = Parse(SpritePayload(1, 3, kSpriteLoop, 3, 250));
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Restart();
    anim.Update(0.25f);
    EXPECT_EQ(anim.Frame(), 0u);
    anim.Update(0.001f);
    EXPECT_EQ(anim.Frame(), 1u);
}

TEST(AnimSprite, StoppedUntilRestartAndSingleFramesNeverPlay) {
    auto sprite = Parse(SpritePayload(1, 3, kSpriteLoop, 3, 100));
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Update(1.0f);
    EXPECT_EQ(anim.Frame(), 0u);
    EXPECT_FALSE(anim.IsPlaying());

    auto single = Parse(SpritePayload(1, 1, 0, 0));
    AnimSprite still{SpriteHandle(single.get())};
    still.Restart();
    still.Update(5000.0f);
    EXPECT_FALSE(still.IsPlaying());
    EXPECT_EQ(still.Frame(), 0u);

    AnimSprite empty;
    empty.Restart();
    empty.Update(1.0f);
    EXPECT_FALSE(empty.HasSprite());
    EXPECT_EQ(empty.CurrentFrameRect(), Rect{});
    EXPECT_EQ(empty.Image(), nullptr);
}

TEST(AnimSprite, FramesWithoutDisplayTimeDoNotHang) {
    auto sprite = Parse(SpritePayload(1, 3, kSpriteLoop, 3, 0));
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Restart();
    anim.Update(0.5f); // returns; the frame it lands on does not matter
    EXPECT_TRUE(anim.IsPlaying());
}

TEST(AnimSprite, HoldsACountedReference) {
    auto sprite = Parse(SpritePayload(1, 3, kSpriteLoop, 3, 100));
    {
        AnimSprite anim{SpriteHandle(sprite.get())};
        AnimSprite copy = anim;
        EXPECT_EQ(sprite->RefCount(), 2);
    }
    EXPECT_EQ(sprite->RefCount(), 0);
}

} // namespace
