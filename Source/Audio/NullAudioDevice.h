#pragma once
// The silent sound device: everything a real device keeps (samples, streams, channels with their
// volume, pause, looping and frequency, the effects master volume) is kept, and nothing is ever
// heard. Any payload "decodes" to silence. The audio manager plays through it until the
// application installs the real device, so the game runs whole with no sound card at all.
#include "Audio/AudioDevice.h"

#include <map>
#include <vector>

class NullAudioDevice final : public AudioDevice {
public:
    float Version() const override { return 1.1f; }
    float RequiredVersion() const override { return 1.1f; }

    bool Open(int outputRate, int channelCount) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    void Update() override {}

    bool DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error) override;
    std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t* data, size_t size,
                                                      std::string& error) override;

    SoundSampleId CreateSample(const PcmSound& sound) override;
    void FreeSample(SoundSampleId sample) override;
    int PlaySample(SoundSampleId sample, bool paused) override;

    SoundStreamId OpenStream(std::unique_ptr<PcmStreamDecoder> decoder) override;
    void CloseStream(SoundStreamId stream) override;
    int PlayStream(SoundStreamId stream, bool paused) override;
    void StopStream(SoundStreamId stream) override;
    void RewindStream(SoundStreamId) override {}
    void SetStreamLoopCount(SoundStreamId, int) override {}

    void SetPaused(int channel, bool paused) override;
    void SetLooping(int channel, bool looping) override;
    void SetVolume(int channel, int volume) override;
    int GetVolume(int channel) const override;
    void StopChannel(int channel) override;
    bool IsPlaying(int channel) const override;
    int GetFrequency(int channel) const override;
    void SetFrequency(int channel, int hertz) override;
    float OutputGain(int channel) const override;

    void SetEffectsMasterVolume(int volume) override;
    int EffectsMasterVolume() const override { return masterVolume_; }
    void SetMusicMasterVolume(int volume) override;
    int MusicMasterVolume() const override { return musicVolume_; }

private:
    struct Channel {
        uint32_t generation = 0;
        bool playing = false;
        bool paused = false;
        bool looping = false;
        bool effect = false;
        int volume = kMaxVolume;
        int frequency = 0;
        SoundStreamId stream = 0;
    };
    // The channel a number names while it is current, else null.
    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    int Start(bool effect, bool paused, SoundStreamId stream);

    bool open_ = false;
    std::vector<Channel> channels_;
    std::map<SoundSampleId, int> sampleRates_;
    std::map<SoundStreamId, int> streamRates_;
    uint32_t nextId_ = 1;
    int masterVolume_ = kMaxVolume;
    int musicVolume_ = kMaxVolume;
};
