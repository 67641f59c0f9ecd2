// The manager over a real OpenAL device on the null output (ALSOFT_DRIVERS=null): no sound card is
// needed, but every channel, volume and stream call goes through OpenAL.
#include "Audio/AudioMgr.h"
#include "Platform/OpenAlDevice.h"

#include "AudioTestSupport.h"
#include "SynthSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

namespace {

// Tests never reach for a sound card, also when run by hand outside ctest.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 22050;

// A resource as the resource manager would make it: the factory, then the payload handed over.
template <typename T> std::unique_ptr<T> Keep(std::unique_ptr<T> resource, std::vector<uint8_t> payload) {
    resource->KeepData(std::move(payload));
    return resource;
}

class AudioMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        ASSERT_TRUE(mgr.Init());
        ASSERT_TRUE(mgr.IsActive()) << "OpenAL's null output did not open";
    }

    // Resources belong to the fixture and outlive the manager, as they outlive the audio
    // shutdown in the game.
    template <typename T> T* Own(std::unique_ptr<T> resource) {
        T* raw = resource.get();
        resources.push_back(std::move(resource));
        return raw;
    }
    AudioSample* Sample(uint32_t id = 200) {
        const std::vector<uint8_t> wav = MakeWav(Tone(kRate / 10, 1, kRate, 440.0, 0.5), 1, kRate);
        MemoryInBuffer in(wav.data(), wav.size());
        return Own(mgr.CreateSample(id, in));
    }
    MusicStream* Music(uint32_t id, double seconds = 2.0) {
        std::vector<uint8_t> ogg =
            MakeOgg(Tone(static_cast<int>(kRate * seconds), 2, kRate, 330.0, 0.5), 2, kRate);
        MemoryInBuffer in(ogg.data(), ogg.size());
        return Own(Keep(mgr.CreateMusicStream(id, in), std::move(ogg)));
    }
    int Volume(int channel) { return mgr.Device().GetVolume(channel); }
    bool Playing(int channel) { return mgr.Device().IsPlaying(channel); }

    std::vector<std::unique_ptr<Resource>> resources;
    // The manager on the real OpenAL device (its null driver in tests).
    AudioMgr mgr{std::make_unique<OpenAlDevice>()};
};

TEST_F(AudioMgrTest, ThirtyTwoChannelsThenNone) {
    auto sample = Sample();
    ASSERT_NE(sample->DeviceSample(), 0u);
    std::set<int> channels;
    for (int i = 0; i < AudioMgr::kChannels; ++i) {
        const int channel = mgr.PlaySample(sample, true, 0.0f);
        ASSERT_GE(channel, 0) << "play " << i;
        channels.insert(channel);
    }
    EXPECT_EQ(channels.size(), 32u);
    EXPECT_EQ(mgr.PlaySample(sample, true, 0.0f), -1);
    EXPECT_EQ(mgr.PlaySample(sample, false, 0.0f), -1);

    // A stopped channel is free again, under a new number: the old one no longer reaches it.
    const int stopped = *channels.begin();
    mgr.StopChannel(stopped);
    const int again = mgr.PlaySample(sample, true, 0.0f);
    ASSERT_GE(again, 0);
    EXPECT_NE(again, stopped);
    mgr.SetChannelVolume(again, 0.5f);
    mgr.SetChannelVolume(stopped, 0.1f);
    EXPECT_EQ(Volume(again), 127);
    EXPECT_EQ(Volume(stopped), 0);
    EXPECT_FALSE(Playing(stopped));
    EXPECT_TRUE(Playing(again));
}

TEST_F(AudioMgrTest, PausedChannelsAreNotTaken) {
    auto sample = Sample();
    const int first = mgr.Device().PlaySample(sample->DeviceSample(), true);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(Playing(first));
    for (int i = 1; i < AudioMgr::kChannels; ++i)
        ASSERT_GE(mgr.PlaySample(sample, true, 0.0f), 0);
    EXPECT_EQ(mgr.PlaySample(sample, true, 0.0f), -1);
    mgr.Device().SetPaused(first, false);
    EXPECT_TRUE(Playing(first));
}

TEST_F(AudioMgrTest, SampleFadeInStopsAtALoweredVolume) {
    auto sample = Sample();
    const int channel = mgr.PlaySample(sample, true, 1.0f);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Volume(channel), 0);
    mgr.Update(0.25f);
    EXPECT_EQ(Volume(channel), 63);
    mgr.SetChannelVolume(channel, 0.4f);
    EXPECT_EQ(Volume(channel), 102);
    mgr.Update(0.1f);
    EXPECT_EQ(Volume(channel), 89); // still rising: 0.35
    mgr.Update(0.1f);
    EXPECT_EQ(Volume(channel), 102);
    EXPECT_TRUE(mgr.Fades().empty());
    EXPECT_TRUE(Playing(channel));
}

TEST_F(AudioMgrTest, FadeOutLowersThenStopsTheChannel) {
    auto sample = Sample();
    const int channel = mgr.PlaySample(sample, true, 0.0f);
    mgr.SetChannelVolume(channel, 0.8f); // 204
    mgr.FadeOutChannel(channel, 2.0f);
    mgr.Update(0.5f);
    EXPECT_EQ(Volume(channel), 153); // 204/255 x 0.75 x 255
    EXPECT_TRUE(Playing(channel));
    mgr.Update(1.6f);
    EXPECT_FALSE(Playing(channel));
    EXPECT_TRUE(mgr.Fades().empty());
}

TEST_F(AudioMgrTest, PlayMusicCrossFades) {
    auto menu = Music(300);
    auto game = Music(301);
    mgr.PlayMusic(menu);
    ASSERT_GE(menu->channel, 0);
    EXPECT_EQ(menu->frequency, kRate);
    EXPECT_EQ(mgr.CurrentMusic().Get(), menu);
    EXPECT_EQ(Volume(menu->channel), 0);
    mgr.Update(0.5f);
    EXPECT_EQ(Volume(menu->channel), 127);

    mgr.PlayMusic(game);
    EXPECT_EQ(mgr.CurrentMusic().Get(), game);
    const int menuChannel = menu->channel;
    ASSERT_GE(game->channel, 0);
    ASSERT_NE(game->channel, menuChannel);
    mgr.Update(0.5f);
    EXPECT_EQ(Volume(menuChannel), 63); // 127/255 x 0.5
    EXPECT_EQ(Volume(game->channel), 127);
    EXPECT_EQ(menu->RefCount(), 1); // held by its fade-out only

    mgr.Update(0.6f);
    EXPECT_EQ(menu->channel, -1);
    EXPECT_FALSE(Playing(menuChannel));
    EXPECT_EQ(Volume(game->channel), 255);
    EXPECT_TRUE(Playing(game->channel));
    EXPECT_TRUE(mgr.Fades().empty());
    EXPECT_EQ(menu->RefCount(), 0);
    EXPECT_EQ(game->RefCount(), 1); // the current music
}

TEST_F(AudioMgrTest, PlayMusicWithNoneFadesOutAndLeavesNoMusic) {
    auto menu = Music(300);
    mgr.PlayMusic(menu);
    mgr.Update(1.0f);
    const int channel = menu->channel;
    mgr.PlayMusic(nullptr);
    EXPECT_TRUE(mgr.CurrentMusic().IsEmpty());
    mgr.Update(0.5f);
    EXPECT_EQ(Volume(channel), 127);
    mgr.Update(0.5f);
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(menu->channel, -1);
}

// Choosing the music that already plays must not end in silence when the old fade-out finishes.
TEST_F(AudioMgrTest, PlayMusicAgainKeepsItPlaying) {
    auto menu = Music(300);
    mgr.PlayMusic(menu);
    mgr.Update(1.0f);
    mgr.PlayMusic(menu);
    for (int i = 0; i < 3; ++i)
        mgr.Update(0.5f);
    ASSERT_GE(menu->channel, 0);
    EXPECT_TRUE(Playing(menu->channel));
    EXPECT_EQ(Volume(menu->channel), 255);
    EXPECT_EQ(mgr.CurrentMusic().Get(), menu);
}

TEST_F(AudioMgrTest, StreamSpeedScalesTheStartingFrequency) {
    auto music = Music(300);
    ASSERT_TRUE(mgr.PlayStream(music, true, 0.0f));
    EXPECT_EQ(mgr.Device().GetFrequency(music->channel), kRate);
    const struct {
        float factor;
        int hertz;
    } cases[] = {{1.5f, 33075}, {0.5f, 11025}, {1.0f, kRate}};
    for (const auto& c : cases) {
        mgr.SetStreamSpeed(music, c.factor);
        EXPECT_EQ(mgr.Device().GetFrequency(music->channel), c.hertz) << c.factor;
    }
    mgr.SetStreamSpeed(nullptr, 2.0f);
}

TEST_F(AudioMgrTest, StreamPlayedOnceFreesItsChannelAtTheEnd) {
    auto music = Music(300, 0.05);
    ASSERT_TRUE(mgr.PlayStream(music, false, 0.0f));
    const int channel = music->channel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Playing(channel));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Playing(channel) && std::chrono::steady_clock::now() < deadline) {
        mgr.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(Playing(channel));
    // It plays again from the start.
    EXPECT_TRUE(mgr.PlayStream(music, false, 0.0f));
    EXPECT_TRUE(Playing(music->channel));
}

TEST_F(AudioMgrTest, MasterVolumeTouchesEffectsOnly) {
    auto sample = Sample();
    auto music = Music(300);
    const int effect = mgr.PlaySample(sample, true, 0.0f);
    mgr.SetMasterVolume(0.5f);
    // The effect was playing when the master changed; the music starts afterwards.
    ASSERT_TRUE(mgr.PlayStream(music, true, 0.0f));
    EXPECT_FLOAT_EQ(mgr.MasterVolume(), 127.0f / 255.0f);
    // Channel volumes stay the channels' own; the master scales what effects are mixed with.
    EXPECT_EQ(Volume(effect), 255);
    EXPECT_EQ(Volume(music->channel), 255);
    EXPECT_NEAR(mgr.Device().OutputGain(effect), 127.0f / 255.0f, 1e-6);
    EXPECT_NEAR(mgr.Device().OutputGain(music->channel), 1.0f, 1e-6);
    mgr.SetChannelVolume(effect, 0.5f);
    EXPECT_NEAR(mgr.Device().OutputGain(effect), (127.0f / 255.0f) * (127.0f / 255.0f), 1e-6);
    mgr.SetMasterVolume(0.0f);
    EXPECT_NEAR(mgr.Device().OutputGain(effect), 0.0f, 1e-6);
    EXPECT_NEAR(mgr.Device().OutputGain(music->channel), 1.0f, 1e-6);
}

TEST_F(AudioMgrTest, MusicVolumeTouchesMusicOnly) {
    auto sample = Sample();
    auto music = Music(300);
    const int effect = mgr.PlaySample(sample, true, 0.0f);
    ASSERT_TRUE(mgr.PlayStream(music, true, 0.0f));
    mgr.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(mgr.MusicVolume(), 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(mgr.MasterVolume(), 1.0f);
    EXPECT_EQ(Volume(music->channel), 255);
    EXPECT_NEAR(mgr.Device().OutputGain(music->channel), 127.0f / 255.0f, 1e-6);
    EXPECT_NEAR(mgr.Device().OutputGain(effect), 1.0f, 1e-6);
    // A fade scales the channel under the music master.
    mgr.SetChannelVolume(music->channel, 0.5f);
    EXPECT_NEAR(mgr.Device().OutputGain(music->channel), (127.0f / 255.0f) * (127.0f / 255.0f), 1e-6);
    mgr.SetMusicVolume(-0.5f);
    EXPECT_NEAR(mgr.Device().OutputGain(music->channel), 0.0f, 1e-6);
    EXPECT_NEAR(mgr.Device().OutputGain(effect), 1.0f, 1e-6);
}

TEST_F(AudioMgrTest, LoadingBadBytesGivesSilentResourcesAndALogLine) {
    CapturedLog log;
    const std::vector<uint8_t> junk(64, 0x7F);
    MemoryInBuffer sampleIn(junk.data(), junk.size());
    auto sample = Own(mgr.CreateSample(123, sampleIn));
    EXPECT_EQ(sample->DeviceSample(), 0u);
    EXPECT_EQ(sampleIn.position, junk.size());
    EXPECT_EQ(mgr.PlaySample(sample, false, 0.0f), -1);
    EXPECT_TRUE(log.Contains(u"Sound 123 cannot be played"));

    MemoryInBuffer musicIn(junk.data(), junk.size());
    auto music = Own(Keep(mgr.CreateMusicStream(124, musicIn), junk));
    EXPECT_EQ(music->DeviceStream(), 0u);
    EXPECT_FALSE(mgr.PlayStream(music, true, 1.0f));
    EXPECT_TRUE(log.Contains(u"Music 124 cannot be played"));
    mgr.PlayMusic(music);
    EXPECT_EQ(music->channel, -1);
}

TEST_F(AudioMgrTest, MusicReadsFromThePayloadPositionOn) {
    std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> ogg = MakeOgg(Tone(kRate / 4, 1, kRate, 330.0, 0.5), 1, kRate);
    payload.insert(payload.end(), ogg.begin(), ogg.end());
    MemoryInBuffer in(payload.data(), payload.size());
    in.position = 5;
    auto music = Own(Keep(mgr.CreateMusicStream(125, in), std::move(payload)));
    EXPECT_NE(music->DeviceStream(), 0u);
    EXPECT_TRUE(mgr.PlayStream(music, true, 0.0f));
}

TEST_F(AudioMgrTest, MusicWhosePayloadWasNotKeptIsNeverDecoded) {
    CapturedLog log;
    const std::vector<uint8_t> ogg = MakeOgg(Tone(kRate / 4, 1, kRate, 330.0, 0.5), 1, kRate);
    MemoryInBuffer in(ogg.data(), ogg.size());
    auto music = Own(mgr.CreateMusicStream(126, in));
    ASSERT_NE(music->DeviceStream(), 0u);
    EXPECT_FALSE(mgr.PlayStream(music, true, 0.0f));
    mgr.PlayMusic(music);
    EXPECT_EQ(music->channel, -1);
    EXPECT_TRUE(log.Contains(u"Music 126 does not hold its data"));
}

TEST_F(AudioMgrTest, ResourcesOutliveTheDevice) {
    auto sample = Sample();
    auto music = Music(300);
    mgr.PlayMusic(music);
    mgr.Terminate();
    EXPECT_FALSE(mgr.IsActive());
    EXPECT_TRUE(mgr.CurrentMusic().IsEmpty());
    EXPECT_EQ(mgr.PlaySample(sample, false, 0.0f), -1);
    EXPECT_FALSE(mgr.PlayStream(music, true, 0.0f));
    // Destroying them now must not reach into the closed device.
}

// Before Init (and after a failed one) the manager is the silent game: nothing plays, nothing fails.
TEST(AudioMgrSilent, EveryCallIsHarmless) {
    std::unique_ptr<AudioSample> ownedSample;
    std::unique_ptr<MusicStream> ownedMusic;
    AudioMgr mgr;
    CapturedLog log;
    const std::vector<uint8_t> wav = MakeWav(Tone(100, 1, kRate, 440.0, 0.5), 1, kRate);
    MemoryInBuffer in(wav.data(), wav.size());
    ownedSample = mgr.CreateSample(200, in);
    AudioSample* sample = ownedSample.get();
    EXPECT_EQ(sample->DeviceSample(), 0u);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(mgr.PlaySample(sample, true, 1.0f), -1);
    MemoryInBuffer musicIn(wav.data(), wav.size());
    ownedMusic = mgr.CreateMusicStream(300, musicIn);
    MusicStream* music = ownedMusic.get();
    mgr.PlayMusic(music);
    EXPECT_EQ(mgr.CurrentMusic().Get(), music);
    mgr.FadeOutChannel(3, 1.0f);
    mgr.SetChannelVolume(3, 0.5f);
    mgr.SetStreamSpeed(music, 2.0f);
    mgr.StopChannel(3);
    mgr.Update(2.0f);
    EXPECT_TRUE(mgr.Fades().empty());
    mgr.PlayMusic(nullptr);
    mgr.Terminate();
}

TEST(AudioMgrSilent, MasterVolumeIsKeptAndClamped) {
    AudioMgr mgr;
    const struct {
        float level;
        float expected;
    } cases[] = {{1.2f, 1.0f}, {-0.1f, 0.0f}, {0.5f, 127.0f / 255.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        mgr.SetMasterVolume(c.level);
        EXPECT_FLOAT_EQ(mgr.MasterVolume(), c.expected) << c.level;
    }
}

// A device with no output, as on a machine without sound: every call does nothing.
class NoOutputDevice final : public AudioDevice {
public:
    explicit NoOutputDevice(float version) : version_(version) {}
    float Version() const override { return version_; }
    float RequiredVersion() const override { return 1.1f; }
    bool Open(int, int) override { return false; }
    std::string FailureReason() const override { return "no device (ALC_INVALID_VALUE)"; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    int ChannelCount() const override { return 0; }
    void Update() override {}
    bool DecodeSound(const uint8_t*, size_t, PcmSound&, std::string&) override { return false; }
    std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t*, size_t, std::string&) override {
        return nullptr;
    }
    SoundSampleId CreateSample(const PcmSound&) override { return 0; }
    void FreeSample(SoundSampleId) override {}
    int PlaySample(SoundSampleId, bool) override { return kNoChannel; }
    SoundStreamId OpenStream(std::unique_ptr<PcmStreamDecoder>) override { return 0; }
    void CloseStream(SoundStreamId) override {}
    int PlayStream(SoundStreamId, bool) override { return kNoChannel; }
    void StopStream(SoundStreamId) override {}
    void RewindStream(SoundStreamId) override {}
    void SetStreamLoopCount(SoundStreamId, int) override {}
    void SetPaused(int, bool) override {}
    void SetLooping(int, bool) override {}
    void SetVolume(int, int) override {}
    int GetVolume(int) const override { return 0; }
    void StopChannel(int) override {}
    bool IsPlaying(int) const override { return false; }
    int GetFrequency(int) const override { return 0; }
    void SetFrequency(int, int) override {}
    float OutputGain(int) const override { return 0; }
    void SetEffectsMasterVolume(int) override {}
    int EffectsMasterVolume() const override { return 0; }
    void SetMusicMasterVolume(int) override {}
    int MusicMasterVolume() const override { return 0; }

private:
    float version_;
};

TEST(AudioMgrStart, LogsWhatReallyFailed) {
    struct Case {
        float version;
        bool started;
        std::u16string_view line;
    } cases[] = {
        {1.0f, false,
         u"The audio library is version 1.0; the game needs 1.1 or later (Error: Source/AudioMgr"},
        {1.1f, true,
         u"No audio output device, the game plays silent: no device (ALC_INVALID_VALUE) (Error: "
         u"Source/AudioMgr"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        AudioMgr mgr(std::make_unique<NoOutputDevice>(c.version));
        EXPECT_EQ(mgr.Init(), c.started);
        EXPECT_TRUE(log.Contains(c.line)) << c.version;
        EXPECT_FALSE(log.Contains(u"FMOD")) << c.version;
        EXPECT_FALSE(log.Contains(u"DLL")) << c.version;
    }
}

} // namespace
