// Music mixed at gain 0 (the danger music while the field is low, or any music with the music
// volume at 0) costs nothing: the decoder is not asked for a single frame. Its place in the music
// runs on with the clock, at its frequency, so it is heard from where it would be by then.
// OpenAL runs on its null output; the device's clock is driven by hand.
#include "Platform/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 8000;

// What the device asked of a decoder.
struct DecoderLog {
    uint64_t framesRead = 0;
    std::vector<uint64_t> seeks;
};

// A mono stream of known length that records the reads and seeks it is given.
class RecordingDecoder final : public PcmStreamDecoder {
public:
    RecordingDecoder(uint64_t length, std::shared_ptr<DecoderLog> log)
        : length_(length), log_(std::move(log)) {}
    int Channels() const override { return 1; }
    int Rate() const override { return kRate; }
    size_t Read(int16_t* out, size_t maxFrames) override {
        const size_t frames = static_cast<size_t>(std::min<uint64_t>(maxFrames, length_ - position_));
        for (size_t i = 0; i < frames; ++i)
            out[i] = static_cast<int16_t>((position_ + i) % 20000);
        position_ += frames;
        log_->framesRead += frames;
        return frames;
    }
    bool Rewind() override {
        position_ = 0;
        return true;
    }
    uint64_t Length() const override { return length_; }
    bool Seek(uint64_t frame) override {
        if (frame > length_)
            return false;
        position_ = frame;
        log_->seeks.push_back(frame);
        return true;
    }

private:
    uint64_t length_;
    uint64_t position_ = 0;
    std::shared_ptr<DecoderLog> log_;
};

class SilentMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        ASSERT_TRUE(device.Open(44100, 4)) << device.FailureReason();
    }
    SoundStreamId Open(uint64_t length, int loopCount) {
        const SoundStreamId stream = device.OpenStream(std::make_unique<RecordingDecoder>(length, log));
        device.SetStreamLoopCount(stream, loopCount);
        return stream;
    }
    // Lets the device run its updates for a while of hand-driven time.
    void Pass(double seconds) {
        for (int step = 0; step < 10; ++step) {
            now += seconds / 10;
            device.Update();
        }
    }

    double now = 100.0;
    std::shared_ptr<DecoderLog> log = std::make_shared<DecoderLog>();
    OpenAlDevice device{[this] { return now; }};
};

// Started silent, as a fade-in or the danger music starts: it decodes nothing until it is heard,
// and then from the frame it has reached.
TEST_F(SilentMusicTest, HeardAgainFromWhereItWouldBe) {
    struct Case {
        const char* what;
        uint64_t length;  // frames in one pass
        int loopCount;    // -1 for ever
        int frequency;    // Hz while silent
        double paused;    // seconds of the silence spent paused
        uint64_t resumed; // the frame it is heard from, after 2.5 s of silence
    };
    const Case cases[] = {
        {"normal speed", 100000, -1, kRate, 0.0, 20000},
        {"twice as fast", 100000, -1, 2 * kRate, 0.0, 40000},
        {"paused for a second", 100000, -1, kRate, 1.0, 12000},
        {"round the loop", 12000, -1, kRate, 0.0, 8000},
        {"within its last loop", 12000, 1, kRate, 0.0, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *log = {};
        const SoundStreamId stream = Open(c.length, c.loopCount);
        const int channel = device.PlayStream(stream, true);
        ASSERT_GE(channel, 0);
        device.SetVolume(channel, 0);
        device.SetPaused(channel, false);
        device.SetFrequency(channel, c.frequency);
        Pass(2.5 - c.paused);
        device.SetPaused(channel, true);
        Pass(c.paused);
        device.SetPaused(channel, false);
        EXPECT_EQ(log->framesRead, 0u) << "decoded while silent";
        EXPECT_TRUE(std::isinf(device.SecondsUntilUpdate()) || c.loopCount >= 0)
            << "a silent stream that loops for ever needs no refill";
        EXPECT_TRUE(device.IsPlaying(channel));

        device.SetVolume(channel, 40);
        ASSERT_EQ(log->seeks.size(), 1u);
        EXPECT_EQ(log->seeks[0], c.resumed);
        EXPECT_GT(log->framesRead, 0u) << "heard again, it decodes again";
        EXPECT_FALSE(std::isinf(device.SecondsUntilUpdate())) << "heard again, it wants refills";
        device.CloseStream(stream);
    }
}

TEST_F(SilentMusicTest, StreamWithLoopsToCountEndsOnTimeUnheard) {
    const SoundStreamId stream = Open(12000, 1); // two passes of 1.5 s
    const int channel = device.PlayStream(stream, true);
    device.SetVolume(channel, 0);
    device.SetPaused(channel, false);
    EXPECT_NEAR(device.SecondsUntilUpdate(), 3.0, 1e-3);
    Pass(2.9);
    EXPECT_TRUE(device.IsPlaying(channel));
    Pass(0.2);
    EXPECT_FALSE(device.IsPlaying(channel));
    EXPECT_EQ(log->framesRead, 0u);
    // Played again, it starts from the beginning.
    const int again = device.PlayStream(stream, false);
    EXPECT_TRUE(device.IsPlaying(again));
    EXPECT_TRUE(log->seeks.empty());
    EXPECT_EQ(log->framesRead, 24000u) << "both passes from frame 0";
}

// Silenced while it plays: what was decoded ahead but not yet heard is not skipped.
TEST_F(SilentMusicTest, SilencedWhilePlayingKeepsItsPlace) {
    const SoundStreamId stream = Open(100000, -1);
    const int channel = device.PlayStream(stream, false);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        device.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t decoded = log->framesRead;
    ASSERT_GE(decoded, 4u * OpenAlDevice::kStreamBlockFrames);

    device.SetVolume(channel, 0);
    Pass(2.0);
    EXPECT_EQ(log->framesRead, decoded);
    device.SetVolume(channel, 255);
    ASSERT_EQ(log->seeks.size(), 1u);
    // Two seconds on from what had been heard: between the start and the real time it played.
    EXPECT_GE(log->seeks[0], 2u * kRate);
    EXPECT_LE(log->seeks[0], 2u * kRate + static_cast<uint64_t>(played * kRate) + kRate / 10);
}

// A playing stream asks to be woken when its oldest buffer has played, and not before: each
// wake has a buffer to refill.
TEST_F(SilentMusicTest, RefillIsDueWhenTheOldestBufferHasPlayed) {
    for (const int frequency : {kRate, 2 * kRate}) {
        SCOPED_TRACE(frequency);
        const SoundStreamId stream = Open(100000, -1);
        const int channel = device.PlayStream(stream, false);
        device.SetFrequency(channel, frequency);
        const double block = static_cast<double>(OpenAlDevice::kStreamBlockFrames) / frequency;
        EXPECT_GT(device.SecondsUntilUpdate(), block - 0.05);
        EXPECT_LT(device.SecondsUntilUpdate(), block + 0.05);
        device.CloseStream(stream);
    }
}

// A stream whose source stopped (its sound card gone, say) is looked at again shortly, not at
// once: a source that will not start again must not keep the game's loop from sleeping.
TEST_F(SilentMusicTest, AStoppedSourceIsLookedAtAgainShortlyNotAtOnce) {
    const SoundStreamId stream = Open(100000, -1);
    const int channel = device.PlayStream(stream, false);
    device.Update();
    device.StopSourceAsTheSystemWould(channel);
    EXPECT_GT(device.SecondsUntilUpdate(), 0.01f);
    EXPECT_LT(device.SecondsUntilUpdate(), 0.1f) << "a stream that ran dry waits to be restarted";
    device.CloseStream(stream);
}

// The music master at 0 silences every stream; it is heard again where it would be.
TEST_F(SilentMusicTest, MusicVolumeAtZeroSilencesToo) {
    device.SetMusicMasterVolume(0);
    const SoundStreamId stream = Open(100000, -1);
    const int channel = device.PlayStream(stream, false);
    Pass(1.0);
    EXPECT_EQ(log->framesRead, 0u);
    device.SetMusicMasterVolume(128);
    ASSERT_EQ(log->seeks.size(), 1u);
    EXPECT_EQ(log->seeks[0], uint64_t{kRate});
    EXPECT_TRUE(device.IsPlaying(channel));
}

} // namespace
