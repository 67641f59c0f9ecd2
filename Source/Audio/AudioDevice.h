#pragma once
// The sound device the audio manager plays through: sample and stream slots, and a fixed set of
// numbered channels with volume, pause, looping and frequency, plus the effects master volume.
// No library header appears here: the platform layer realises it on OpenAL (OpenAlDevice), and
// NullAudioDevice is the silent one the game starts with.
//
// Channel numbers returned by the play calls name one playing of one channel: the low bits are
// the channel's index, the high bits count how often that channel has been started. Once the
// sound has ended and the channel plays something else, the old number goes stale and every
// call with it does nothing, so a late fade cannot touch an unrelated sound.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Interleaved signed 16-bit PCM, one or two channels.
struct PcmSound {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Supplies PCM for a stream, block by block, from the start again after Rewind.
class PcmStreamDecoder {
public:
    virtual ~PcmStreamDecoder() = default;
    virtual int Channels() const = 0;
    virtual int Rate() const = 0;
    // Fills up to maxFrames frames; returns the frames written, 0 at the end of the data.
    virtual size_t Read(int16_t* out, size_t maxFrames) = 0;
    virtual bool Rewind() = 0;
    // Frames from the start to the end of the data; 0 when the decoder cannot tell.
    virtual uint64_t Length() const { return 0; }
    // Reads on from that frame; false when the decoder cannot get there (it stays where it was).
    virtual bool Seek(uint64_t /*frame*/) { return false; }
};

using SoundSampleId = uint32_t; // 0: none
using SoundStreamId = uint32_t; // 0: none

class AudioDevice {
public:
    static constexpr int kNoChannel = -1;
    static constexpr int kMaxVolume = 255;

    virtual ~AudioDevice() = default;

    // The library's version (major + minor / 10 for OpenAL) and the lowest one the game accepts.
    virtual float Version() const = 0;
    virtual float RequiredVersion() const = 0;

    // Opens the output. False leaves the device closed; every other call then does nothing.
    virtual bool Open(int outputRate, int channelCount) = 0;
    // Why the last Open failed, in the library's own words; empty when it did not.
    virtual std::string FailureReason() const { return {}; }
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int ChannelCount() const = 0;

    // Keeps the streams fed; called once per frame, and between frames when it asks for it.
    virtual void Update() = 0;
    // Seconds until the streams want Update again; infinite when nothing streams.
    virtual float SecondsUntilUpdate() const { return std::numeric_limits<float>::infinity(); }

    // Sound payloads as the resource files hold them, in the formats this device reads. On
    // failure DecodeSound returns false and OpenSoundStream null, and error says why. A stream
    // decodes from the bytes as it plays: they must stay alive and unchanged meanwhile.
    virtual bool DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error) = 0;
    virtual std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t* data, size_t size,
                                                              std::string& error) = 0;

    virtual SoundSampleId CreateSample(const PcmSound& sound) = 0;
    virtual void FreeSample(SoundSampleId sample) = 0;
    // Plays on a free channel (started paused on request); the channel number, or -1.
    virtual int PlaySample(SoundSampleId sample, bool paused) = 0;

    // The stream owns its decoder. A stream plays on one channel at a time; playing it again
    // moves it to a new channel.
    virtual SoundStreamId OpenStream(std::unique_ptr<PcmStreamDecoder> decoder) = 0;
    virtual void CloseStream(SoundStreamId stream) = 0;
    virtual int PlayStream(SoundStreamId stream, bool paused) = 0;
    virtual void StopStream(SoundStreamId stream) = 0;
    // Starts the stream from its beginning the next time it is played.
    virtual void RewindStream(SoundStreamId stream) = 0;
    // -1 loops forever, 0 plays once, n plays n more times after the first.
    virtual void SetStreamLoopCount(SoundStreamId stream, int count) = 0;

    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetLooping(int channel, bool looping) = 0;
    // Channel volume 0 to 255 (clamped). A stream channel mixed at gain 0 (its volume or the
    // music master at 0) may stop decoding while it is silent; its place in the music runs on
    // with time at its frequency, so it is heard from where it would be when its gain returns.
    virtual void SetVolume(int channel, int volume) = 0;
    // 0 for a stale or invalid channel.
    virtual int GetVolume(int channel) const = 0;
    virtual void StopChannel(int channel) = 0;
    // True while the channel number is current and its sound has not ended (paused counts).
    virtual bool IsPlaying(int channel) const = 0;
    // Playback rate in Hz; the sound's own rate plays it at normal speed. 0 for a stale channel.
    virtual int GetFrequency(int channel) const = 0;
    virtual void SetFrequency(int channel, int hertz) = 0;
    // The gain the channel is mixed with: its volume times the master of its kind (effects or
    // music). 0 when stale.
    virtual float OutputGain(int channel) const = 0;

    // Effects master volume 0 to 255 (clamped). It scales sample channels, never streams.
    virtual void SetEffectsMasterVolume(int volume) = 0;
    virtual int EffectsMasterVolume() const = 0;
    // Music master volume 0 to 255 (clamped). It scales stream channels, never samples.
    virtual void SetMusicMasterVolume(int volume) = 0;
    virtual int MusicMasterVolume() const = 0;
};
