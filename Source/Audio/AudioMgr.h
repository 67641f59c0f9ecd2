#pragma once
// Sound effects and music. The manager plays samples and music streams on the device's numbered
// channels and runs the volume fades: sounds may fade in when they start and out before they
// stop, and new background music fades in while the old one fades out.
//
// Levels are 0 to 1; a device volume is level x 255, truncated and clamped to 0..255. Without a
// sound device every call still works and simply plays nothing.
#include "Audio/AudioDevice.h"
#include "Audio/AudioSample.h"
#include "Audio/MusicStream.h"
#include "Core/BinaryStream.h"
#include "Resources/ResourceHandle.h"

#include <list>
#include <memory>

struct Fade {
    bool fadeIn = false; // false: the level falls and the sound stops at silence
    int channel = AudioDevice::kNoChannel;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float limit = 1.0f;  // how far a fade-in rises
    MusicHandle stream;  // set when the channel plays a music stream
    float volume = 1.0f; // the level the fade scales: 1 for fade-ins, the start level for fade-outs
};

// What one update of a fade asks of its channel.
struct FadeStep {
    int volume = 0;         // the channel's new device volume
    bool stopSound = false; // a fade-out reached silence
    bool finished = false;  // the fade is done and leaves the list
};

// Device volume for a level.
int LevelToVolume(float level);
// Advances a fade by the elapsed seconds and says what becomes of its channel.
FadeStep AdvanceFade(Fade& fade, float elapsedSeconds);

class AudioMgr {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kChannels = 32;
    static constexpr float kMusicFadeSeconds = 1.0f;

    // The game's one manager.
    static AudioMgr& Get();

    // A manager on the silent device, or on the one given.
    AudioMgr();
    explicit AudioMgr(std::unique_ptr<AudioDevice> device);
    // Plays through another device from the next Init on (the application installs the real
    // one before start-up); the current one is closed first. Null is ignored.
    void InstallDevice(std::unique_ptr<AudioDevice> device);
    ~AudioMgr();
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    // False only for a sound library too old to use. A device that cannot be opened is logged
    // and leaves the game silent, but is no reason to stop.
    bool Init();
    void Terminate();
    // True while a sound device is open.
    bool IsActive() const;

    // Advances the fades and keeps the music streams fed; once per frame, and between frames
    // when SecondsUntilUpdate has passed.
    void Update(float elapsedSeconds);
    // Seconds until Update is due again: a fade step while fades run, else the streams' refill;
    // infinite when nothing needs it.
    float SecondsUntilUpdate() const;
    static constexpr float kFadeStepSeconds = 1.0f / 60.0f;

    // The channel the sample plays on, or -1.
    int PlaySample(AudioSample* sample, bool loop, float fadeInSeconds);
    int PlaySample(const SampleHandle& sample, bool loop, float fadeInSeconds) {
        return PlaySample(sample.Get(), loop, fadeInSeconds);
    }
    bool PlayStream(MusicStream* stream, bool loop, float fadeInSeconds);
    bool PlayStream(const MusicHandle& stream, bool loop, float fadeInSeconds) {
        return PlayStream(stream.Get(), loop, fadeInSeconds);
    }
    // Switches the background music with a cross-fade; null fades the current music out.
    void PlayMusic(MusicStream* stream);
    void PlayMusic(const MusicHandle& stream) { PlayMusic(stream.Get()); }
    const MusicHandle& CurrentMusic() const { return currentMusic_; }

    void FadeOutChannel(int channel, float seconds);
    void FadeOutStream(MusicStream* stream, float seconds);
    void SetChannelVolume(int channel, float level);
    void StopChannel(int channel);

    // The effects master volume: it scales every sample channel and never the music.
    void SetMasterVolume(float level);
    float MasterVolume() const;
    // The music master volume: it scales every music stream and never the effects.
    void SetMusicVolume(float level);
    float MusicVolume() const;

    // Plays the stream at factor times the frequency it started with.
    void SetStreamSpeed(MusicStream* stream, float factor);

    // Shutdown, before the resources go: forget the fades and the background music.
    void ClearFades() { fades_.clear(); }
    void ClearMusic() { currentMusic_.Reset(); }

    // Resources from payloads, read from the buffer's position to its end (the buffer is left at
    // its end). A payload that cannot be used gives a resource that never plays, and a log line.
    std::unique_ptr<AudioSample> CreateSample(uint32_t id, MemoryInBuffer& data);
    // The stream decodes from the payload's bytes while it plays: they must become the
    // resource's own (Resource::KeepData) before it is played.
    std::unique_ptr<MusicStream> CreateMusicStream(uint32_t id, MemoryInBuffer& data);

    const std::list<Fade>& Fades() const { return fades_; }
    AudioDevice& Device() { return *device_; }

private:
    void AddFadeIn(int channel, float seconds, MusicStream* stream);
    void AddFadeOut(int channel, float seconds, MusicStream* stream);
    // Starts a stream paused on a channel of its own; records the channel in the stream.
    int StartStreamPaused(MusicStream* stream);

    std::shared_ptr<AudioDevice> device_;
    std::list<Fade> fades_;
    MusicHandle currentMusic_;
};

// The resource factories for type codes 1 (sound samples) and 2 (music streams; register it
// with keepData). Both create through AudioMgr::Get().
std::unique_ptr<Resource> CreateSampleResource(uint32_t id, MemoryInBuffer& data);
std::unique_ptr<Resource> CreateMusicResource(uint32_t id, MemoryInBuffer& data);
