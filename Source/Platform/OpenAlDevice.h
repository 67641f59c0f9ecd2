#pragma once
// The sound device on OpenAL Soft: one source per channel, samples as single buffers, streams
// through a small queue of buffers that Update keeps filled. A stream mixed at gain 0 gives its
// queue back and decodes nothing; only its place in the music moves on with the clock.
#include "Audio/AudioDevice.h"

#include <string>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

class OpenAlDevice final : public AudioDevice {
public:
    // Buffers queued per playing stream and the frames in each: about 0.75 s ahead at 44.1 kHz,
    // so a frame that takes long (loading a screen) does not starve the music.
    static constexpr int kStreamBuffers = 4;
    static constexpr size_t kStreamBlockFrames = 8192;

    // Seconds on a steady clock: what a silent stream's place in the music follows.
    using Clock = std::function<double()>;

    OpenAlDevice();
    // Tests drive the clock by hand.
    explicit OpenAlDevice(Clock clock);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    float Version() const override;
    float RequiredVersion() const override { return 1.1f; }

    bool Open(int outputRate, int channelCount) override;
    std::string FailureReason() const override { return failure_; }
    void Close() override;
    bool IsOpen() const override { return context_ != nullptr; }
    // WAV through SDL, Ogg Vorbis through vorbisfile (SoundDecoder).
    bool DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error) override;
    std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t* data, size_t size,
                                                      std::string& error) override;
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    void Update() override;
    // When the oldest buffer of a playing stream will have played, so that each wake refills
    // one; a machine with no music playing, or only silent music, is never woken for it.
    float SecondsUntilUpdate() const override;
    // Stops a channel's source as OpenAL does when the sound card goes away (what was queued
    // stays queued); for tests of what the game does then.
    void StopSourceAsTheSystemWould(int channel);

    SoundSampleId CreateSample(const PcmSound& sound) override;
    void FreeSample(SoundSampleId sample) override;
    int PlaySample(SoundSampleId sample, bool paused) override;

    SoundStreamId OpenStream(std::unique_ptr<PcmStreamDecoder> decoder) override;
    void CloseStream(SoundStreamId stream) override;
    int PlayStream(SoundStreamId stream, bool paused) override;
    void StopStream(SoundStreamId stream) override;
    void RewindStream(SoundStreamId stream) override;
    void SetStreamLoopCount(SoundStreamId stream, int count) override;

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
    std::string failure_;
    enum class ChannelKind { Idle, Sample, Stream };
    struct Channel {
        unsigned source = 0;
        uint32_t generation = 0;
        ChannelKind kind = ChannelKind::Idle;
        SoundSampleId sample = 0;
        SoundStreamId stream = 0;
        int volume = kMaxVolume;
        int baseRate = 0;
        int frequency = 0;
        bool paused = false;
    };
    struct Sample {
        unsigned buffer = 0;
        int rate = 0;
    };
    struct Stream {
        std::unique_ptr<PcmStreamDecoder> decoder;
        unsigned buffers[kStreamBuffers] = {};
        size_t bufferFrames[kStreamBuffers] = {}; // what each buffer holds
        unsigned queue[kStreamBuffers] = {};      // the buffers on the source's queue, oldest first
        int queueLength = 0;
        int channelIndex = -1; // the channel it plays on, -1 when not playing
        int loopCount = 0;
        int loopsLeft = 0;
        bool decoderEnded = false;
        // The frame of the music the decoder gives next, and the frames in one pass through it
        // (0 while unknown).
        uint64_t passFrame = 0;
        uint64_t passLength = 0;
        // The decoder is to move to seekFrame before it reads again.
        bool seekPending = false;
        uint64_t seekFrame = 0;
        // Silent: nothing queued, nothing decoded; silentFrame (frames into the current pass, at
        // silentSince) moves on at the channel's frequency while it is not paused.
        bool silent = false;
        double silentFrame = 0.0;
        double silentSince = 0.0;
    };

    void MakeCurrent() const;
    Channel* Resolve(int channel);
    const Channel* Resolve(int channel) const;
    int HandleOf(size_t index) const;
    bool IsBusy(Channel& channel);
    // A free channel, already cleared of its last sound, or -1.
    int ClaimChannel();
    void ResetChannel(Channel& channel);
    // Sets the source's gain from the channel's volume and its master volume; a stream then
    // goes silent or back to sound as that gain says (FollowGain).
    void ApplyGain(Channel& channel);
    void DetachStream(Stream& stream);
    // Decodes the next block into the buffer; false when the stream has nothing more to give.
    bool FillBuffer(Stream& stream, unsigned buffer);
    void QueueInitialBuffers(Stream& stream, Channel& channel);
    void PumpStream(Stream& stream);
    // Empties the source's queue.
    void DropQueue(Stream& stream, Channel& channel);
    // The frame of the current pass being heard now, and the passes the decoder has begun
    // beyond it (loops it must give back).
    double HeardFrame(const Stream& stream, const Channel& channel, int& passesAhead) const;
    // Goes silent or back to sound as the channel's gain says.
    void FollowGain(Channel& channel);
    void GoSilent(Stream& stream, Channel& channel);
    // Where the silent stream is by now; false when it has played to its end meanwhile.
    bool CatchUp(Stream& stream, const Channel& channel);
    void Resound(Stream& stream, Channel& channel);
    Stream* SilentStreamOn(const Channel& channel);
    void EndSilently(Stream& stream);
    static int BufferIndex(const Stream& stream, unsigned buffer);
    static size_t QueuedFrames(const Stream& stream);
    float SecondsUntilRefill(const Stream& stream, const Channel& channel) const;
    void Enqueue(Stream& stream, Channel& channel, unsigned buffer);

    Clock clock_;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::vector<Channel> channels_;
    std::map<SoundSampleId, Sample> samples_;
    std::map<SoundStreamId, Stream> streams_;
    std::vector<int16_t> scratch_;
    uint32_t nextId_ = 1;
    int masterVolume_ = kMaxVolume;
    int musicVolume_ = kMaxVolume;
};
