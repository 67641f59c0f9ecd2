// The silent device the game starts on: it keeps what a real device keeps and plays nothing.
#include "Audio/AudioMgr.h"
#include "Audio/AudioSample.h"
#include "Audio/MusicStream.h"
#include "Audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(NullAudioDevice, ManagerRunsWholeOnIt) {
    AudioMgr mgr; // the default device is the silent one
    ASSERT_TRUE(mgr.Init());
    EXPECT_TRUE(mgr.IsActive());
    std::vector<uint8_t> payload = {1, 2, 3, 4};
    MemoryInBuffer in(payload.data(), payload.size());
    auto sample = mgr.CreateSample(200, in);
    ASSERT_NE(sample->DeviceSample(), 0u);

    std::set<int> channels;
    for (int i = 0; i < AudioMgr::kChannels; ++i)
        channels.insert(mgr.PlaySample(sample.get(), false, 0.0f));
    EXPECT_EQ(channels.size(), size_t(AudioMgr::kChannels));
    EXPECT_EQ(channels.count(-1), 0u);
    EXPECT_EQ(mgr.PlaySample(sample.get(), false, 0.0f), -1) << "every channel is busy";

    const int channel = *channels.begin();
    mgr.SetChannelVolume(channel, 0.5f);
    EXPECT_EQ(mgr.Device().GetVolume(channel), 127);
    mgr.SetMasterVolume(0.5f);
    EXPECT_NEAR(mgr.Device().OutputGain(channel), (127.0f / 255) * (127.0f / 255), 1e-6);
    mgr.StopChannel(channel);
    EXPECT_FALSE(mgr.Device().IsPlaying(channel));
    const int again = mgr.PlaySample(sample.get(), false, 0.0f);
    EXPECT_NE(again, channel) << "a restarted channel gets a new number";
    mgr.SetChannelVolume(channel, 1.0f);
    EXPECT_EQ(mgr.Device().GetVolume(again), AudioDevice::kMaxVolume) << "the stale number touches nothing";
    mgr.Terminate();
}

TEST(NullAudioDevice, MusicPlaysOnOneChannelAtATime) {
    AudioMgr mgr;
    ASSERT_TRUE(mgr.Init());
    std::vector<uint8_t> payload = {0, 1};
    MemoryInBuffer in(payload.data(), payload.size());
    auto music = mgr.CreateMusicStream(300, in);
    music->KeepData(std::move(payload));
    ASSERT_TRUE(mgr.PlayStream(music.get(), true, 0.0f));
    const int first = music->channel;
    ASSERT_TRUE(mgr.PlayStream(music.get(), true, 0.0f));
    EXPECT_FALSE(mgr.Device().IsPlaying(first));
    EXPECT_TRUE(mgr.Device().IsPlaying(music->channel));
    mgr.SetStreamSpeed(music.get(), 2.0f);
    EXPECT_EQ(mgr.Device().GetFrequency(music->channel), 2 * 44100);
    mgr.Terminate();
}

} // namespace
