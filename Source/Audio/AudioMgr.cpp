#include "Audio/AudioMgr.h"

#include "Audio/NullAudioDevice.h"
#include "Core/Logger.h"

#include <string>

namespace {
constexpr const char16_t* kLogSource = u"Source/AudioMgr";

// The bytes from the reader's position to the end of the payload; the reader moves to the end.
struct PayloadRest {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};
PayloadRest TakeRest(MemoryInBuffer& data) {
    PayloadRest rest;
    if (data.bytes && data.position < data.size) {
        rest.bytes = data.bytes + data.position;
        rest.size = data.size - data.position;
    }
    data.position = data.size;
    return rest;
}
} // namespace

int LevelToVolume(float level) {
    if (!(level > 0.0f)) // also NaN
        return 0;
    const float scaled = level * static_cast<float>(AudioDevice::kMaxVolume);
    if (scaled >= static_cast<float>(AudioDevice::kMaxVolume))
        return AudioDevice::kMaxVolume;
    return static_cast<int>(scaled);
}

FadeStep AdvanceFade(Fade& fade, float elapsedSeconds) {
    if (elapsedSeconds > 0.0f)
        fade.elapsed += elapsedSeconds;
    float progress;
    if (fade.duration > 0.0f)
        progress =
            fade.fadeIn ? fade.elapsed / fade.duration : (fade.duration - fade.elapsed) / fade.duration;
    else
        progress = fade.fadeIn ? fade.limit : 0.0f; // a fade of no length is at its end at once
    if (progress < 0.0f)
        progress = 0.0f;
    if (fade.fadeIn && progress > fade.limit)
        progress = fade.limit;
    else if (!fade.fadeIn && progress > 1.0f)
        progress = 1.0f;

    const float level = fade.volume * progress;
    FadeStep step;
    step.volume = LevelToVolume(level);
    if (!fade.fadeIn && level <= 0.0f)
        step.stopSound = true;
    else if (fade.fadeIn && level >= fade.limit)
        fade.elapsed = fade.duration;
    step.finished = fade.elapsed >= fade.duration;
    return step;
}

AudioMgr& AudioMgr::Get() {
    static AudioMgr instance;
    return instance;
}

AudioMgr::AudioMgr() : AudioMgr(std::make_unique<NullAudioDevice>()) {}

AudioMgr::AudioMgr(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

void AudioMgr::InstallDevice(std::unique_ptr<AudioDevice> device) {
    if (!device)
        return;
    Terminate();
    device_ = std::move(device);
}

AudioMgr::~AudioMgr() {
    Terminate();
}

bool AudioMgr::Init() {
    if (device_->Version() < device_->RequiredVersion()) {
        LOG_ERROR(u"The audio library is version %.01f; the game needs %.01f or later", device_->Version(),
                  device_->RequiredVersion());
        return false;
    }
    if (!device_->Open(kOutputRate, kChannels)) {
        const std::string reason = device_->FailureReason();
        LOG_ERROR(u"No audio output device, the game plays silent: %s",
                  reason.empty() ? "no reason given" : reason);
    }
    return true;
}

void AudioMgr::Terminate() {
    fades_.clear();
    currentMusic_.Reset();
    device_->Close();
}

bool AudioMgr::IsActive() const {
    return device_->IsOpen();
}

void AudioMgr::Update(float elapsedSeconds) {
    device_->Update();
    for (auto it = fades_.begin(); it != fades_.end();) {
        Fade& fade = *it;
        const FadeStep step = AdvanceFade(fade, elapsedSeconds);
        device_->SetVolume(fade.channel, step.volume);
        if (step.stopSound) {
            // Only while the stream still plays on this fade's channel: music that was started
            // again meanwhile plays elsewhere and must go on.
            MusicStream* stream = fade.stream.Get();
            if (stream && stream->channel == fade.channel) {
                device_->StopStream(stream->DeviceStream());
                device_->RewindStream(stream->DeviceStream());
                stream->channel = AudioDevice::kNoChannel;
            } else {
                device_->StopChannel(fade.channel);
            }
        }
        if (step.finished)
            it = fades_.erase(it);
        else
            ++it;
    }
}

float AudioMgr::SecondsUntilUpdate() const {
    return fades_.empty() ? device_->SecondsUntilUpdate() : kFadeStepSeconds;
}

void AudioMgr::AddFadeIn(int channel, float seconds, MusicStream* stream) {
    Fade fade;
    fade.fadeIn = true;
    fade.channel = channel;
    fade.duration = seconds;
    fade.limit = 1.0f;
    fade.stream = MusicHandle(stream);
    fade.volume = 1.0f;
    fades_.push_back(std::move(fade));
    device_->SetVolume(channel, 0);
}

void AudioMgr::AddFadeOut(int channel, float seconds, MusicStream* stream) {
    Fade fade;
    fade.fadeIn = false;
    fade.channel = channel;
    fade.duration = seconds;
    fade.stream = MusicHandle(stream);
    fade.volume =
        static_cast<float>(device_->GetVolume(channel)) / static_cast<float>(AudioDevice::kMaxVolume);
    fades_.push_back(std::move(fade));
}

int AudioMgr::PlaySample(AudioSample* sample, bool loop, float fadeInSeconds) {
    if (!sample || sample->DeviceSample() == 0)
        return AudioDevice::kNoChannel;
    if (!loop && !(fadeInSeconds > 0.0f))
        return device_->PlaySample(sample->DeviceSample(), false);
    const int channel = device_->PlaySample(sample->DeviceSample(), true);
    if (channel < 0)
        return AudioDevice::kNoChannel;
    if (fadeInSeconds > 0.0f)
        AddFadeIn(channel, fadeInSeconds, nullptr);
    if (loop)
        device_->SetLooping(channel, true);
    device_->SetPaused(channel, false);
    return channel;
}

int AudioMgr::StartStreamPaused(MusicStream* stream) {
    const int channel = device_->PlayStream(stream->DeviceStream(), true);
    if (channel >= 0)
        stream->channel = channel;
    return channel;
}

bool AudioMgr::PlayStream(MusicStream* stream, bool loop, float fadeInSeconds) {
    if (!stream || stream->DeviceStream() == 0)
        return false;
    if (!stream->OwnsStreamBytes()) {
        LOG_ERROR(u"Music %u does not hold its data; it is not played", stream->ID());
        return false;
    }
    if (loop && !(fadeInSeconds > 0.0f)) {
        // Set the loop count again: an earlier one-off playing may have cleared it.
        device_->SetStreamLoopCount(stream->DeviceStream(), -1);
        const int channel = device_->PlayStream(stream->DeviceStream(), false);
        if (channel < 0)
            return false;
        stream->channel = channel;
        stream->frequency = device_->GetFrequency(channel);
        return true;
    }
    const int channel = StartStreamPaused(stream);
    if (channel < 0)
        return false;
    if (fadeInSeconds > 0.0f)
        AddFadeIn(channel, fadeInSeconds, stream);
    device_->SetStreamLoopCount(stream->DeviceStream(), loop ? -1 : 0);
    device_->SetPaused(channel, false);
    stream->frequency = device_->GetFrequency(channel);
    return true;
}

void AudioMgr::PlayMusic(MusicStream* stream) {
    if (currentMusic_) {
        FadeOutStream(currentMusic_.Get(), kMusicFadeSeconds);
        currentMusic_.Reset();
    }
    if (!stream)
        return;
    currentMusic_ = MusicHandle(stream);
    if (stream->DeviceStream() == 0)
        return;
    if (!stream->OwnsStreamBytes()) {
        LOG_ERROR(u"Music %u does not hold its data; it is not played", stream->ID());
        return;
    }
    const int channel = StartStreamPaused(stream);
    if (channel < 0)
        return;
    AddFadeIn(channel, kMusicFadeSeconds, stream);
    device_->SetStreamLoopCount(stream->DeviceStream(), -1);
    device_->SetPaused(channel, false);
    stream->frequency = device_->GetFrequency(channel);
}

void AudioMgr::FadeOutChannel(int channel, float seconds) {
    if (channel < 0)
        return;
    AddFadeOut(channel, seconds, nullptr);
}

void AudioMgr::FadeOutStream(MusicStream* stream, float seconds) {
    if (!stream || stream->channel == AudioDevice::kNoChannel)
        return;
    AddFadeOut(stream->channel, seconds, stream);
}

void AudioMgr::SetChannelVolume(int channel, float level) {
    if (channel < 0)
        return;
    for (Fade& fade : fades_) {
        if (fade.fadeIn && fade.channel == channel) {
            fade.limit = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
            break;
        }
    }
    device_->SetVolume(channel, LevelToVolume(level));
}

void AudioMgr::StopChannel(int channel) {
    device_->StopChannel(channel);
}

void AudioMgr::SetMasterVolume(float level) {
    device_->SetEffectsMasterVolume(LevelToVolume(level));
}

float AudioMgr::MasterVolume() const {
    return static_cast<float>(device_->EffectsMasterVolume()) / static_cast<float>(AudioDevice::kMaxVolume);
}

void AudioMgr::SetMusicVolume(float level) {
    device_->SetMusicMasterVolume(LevelToVolume(level));
}

float AudioMgr::MusicVolume() const {
    return static_cast<float>(device_->MusicMasterVolume()) / static_cast<float>(AudioDevice::kMaxVolume);
}

void AudioMgr::SetStreamSpeed(MusicStream* stream, float factor) {
    if (!stream)
        return;
    device_->SetFrequency(stream->channel, static_cast<int>(static_cast<float>(stream->frequency) * factor));
}

std::unique_ptr<AudioSample> AudioMgr::CreateSample(uint32_t id, MemoryInBuffer& data) {
    const PayloadRest rest = TakeRest(data);
    SoundSampleId sample = 0;
    if (device_->IsOpen()) {
        PcmSound sound;
        std::string error;
        if (device_->DecodeSound(rest.bytes, rest.size, sound, error))
            sample = device_->CreateSample(sound);
        else
            LOG_WARNING(u"Sound %u cannot be played: %s", id, error);
    }
    return std::make_unique<AudioSample>(id, device_, sample);
}

std::unique_ptr<MusicStream> AudioMgr::CreateMusicStream(uint32_t id, MemoryInBuffer& data) {
    const PayloadRest rest = TakeRest(data);
    SoundStreamId stream = 0;
    if (device_->IsOpen()) {
        std::string error;
        if (auto decoder = device_->OpenSoundStream(rest.bytes, rest.size, error)) {
            stream = device_->OpenStream(std::move(decoder));
            device_->SetStreamLoopCount(stream, -1);
        } else {
            LOG_WARNING(u"Music %u cannot be played: %s", id, error);
        }
    }
    return std::make_unique<MusicStream>(id, device_, stream, rest.bytes);
}

std::unique_ptr<Resource> CreateSampleResource(uint32_t id, MemoryInBuffer& data) {
    return AudioMgr::Get().CreateSample(id, data);
}

std::unique_ptr<Resource> CreateMusicResource(uint32_t id, MemoryInBuffer& data) {
    return AudioMgr::Get().CreateMusicStream(id, data);
}
