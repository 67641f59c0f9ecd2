#include "Audio/NullAudioDevice.h"

#include <algorithm>

namespace {
// Channel numbers: the index in the low byte, how often the channel was started above it.
constexpr int kIndexBits = 8;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
constexpr int kSilentRate = 44100;

class SilentStream final : public PcmStreamDecoder {
public:
    int Channels() const override { return 1; }
    int Rate() const override { return kSilentRate; }
    size_t Read(int16_t*, size_t) override { return 0; }
    bool Rewind() override { return true; }
};
} // namespace

bool NullAudioDevice::Open(int /*outputRate*/, int channelCount) {
    channels_.assign(static_cast<size_t>(std::clamp(channelCount, 0, kIndexMask + 1)), Channel{});
    open_ = true;
    return true;
}

void NullAudioDevice::Close() {
    open_ = false;
    channels_.clear();
    sampleRates_.clear();
    streamRates_.clear();
}

bool NullAudioDevice::DecodeSound(const uint8_t*, size_t, PcmSound& out, std::string&) {
    out = PcmSound{};
    out.channels = 1;
    out.rate = kSilentRate;
    return true;
}

std::unique_ptr<PcmStreamDecoder> NullAudioDevice::OpenSoundStream(const uint8_t*, size_t, std::string&) {
    return std::make_unique<SilentStream>();
}

SoundSampleId NullAudioDevice::CreateSample(const PcmSound& sound) {
    if (!open_)
        return 0;
    const SoundSampleId id = nextId_++;
    sampleRates_[id] = sound.rate;
    return id;
}

void NullAudioDevice::FreeSample(SoundSampleId sample) {
    sampleRates_.erase(sample);
}

int NullAudioDevice::PlaySample(SoundSampleId sample, bool paused) {
    const auto found = sampleRates_.find(sample);
    if (found == sampleRates_.end())
        return kNoChannel;
    const int channel = Start(true, paused, 0);
    if (Channel* playing = Find(channel))
        playing->frequency = found->second;
    return channel;
}

SoundStreamId NullAudioDevice::OpenStream(std::unique_ptr<PcmStreamDecoder> decoder) {
    if (!open_ || !decoder)
        return 0;
    const SoundStreamId id = nextId_++;
    streamRates_[id] = decoder->Rate();
    return id;
}

void NullAudioDevice::CloseStream(SoundStreamId stream) {
    StopStream(stream);
    streamRates_.erase(stream);
}

int NullAudioDevice::PlayStream(SoundStreamId stream, bool paused) {
    const auto found = streamRates_.find(stream);
    if (found == streamRates_.end())
        return kNoChannel;
    StopStream(stream); // a stream plays on one channel at a time
    const int channel = Start(false, paused, stream);
    if (Channel* playing = Find(channel))
        playing->frequency = found->second;
    return channel;
}

void NullAudioDevice::StopStream(SoundStreamId stream) {
    for (Channel& channel : channels_) {
        if (channel.playing && channel.stream == stream)
            channel.playing = false;
    }
}

int NullAudioDevice::Start(bool effect, bool paused, SoundStreamId stream) {
    for (size_t index = 0; index < channels_.size(); ++index) {
        Channel& channel = channels_[index];
        if (channel.playing)
            continue;
        const uint32_t generation = channel.generation + 1;
        channel = Channel{};
        channel.generation = generation;
        channel.playing = true;
        channel.paused = paused;
        channel.effect = effect;
        channel.stream = stream;
        return static_cast<int>((generation << kIndexBits) | static_cast<uint32_t>(index)) & 0x7FFFFFFF;
    }
    return kNoChannel;
}

NullAudioDevice::Channel* NullAudioDevice::Find(int channel) {
    return const_cast<Channel*>(static_cast<const NullAudioDevice*>(this)->Find(channel));
}

const NullAudioDevice::Channel* NullAudioDevice::Find(int channel) const {
    if (channel < 0)
        return nullptr;
    const size_t index = static_cast<size_t>(channel & kIndexMask);
    if (index >= channels_.size())
        return nullptr;
    const Channel& found = channels_[index];
    const uint32_t generation = static_cast<uint32_t>(channel) >> kIndexBits;
    if (!found.playing || (found.generation & (0x7FFFFFFFu >> kIndexBits)) != generation)
        return nullptr;
    return &found;
}

void NullAudioDevice::SetPaused(int channel, bool paused) {
    if (Channel* found = Find(channel))
        found->paused = paused;
}

void NullAudioDevice::SetLooping(int channel, bool looping) {
    if (Channel* found = Find(channel))
        found->looping = looping;
}

void NullAudioDevice::SetVolume(int channel, int volume) {
    if (Channel* found = Find(channel))
        found->volume = std::clamp(volume, 0, kMaxVolume);
}

int NullAudioDevice::GetVolume(int channel) const {
    const Channel* found = Find(channel);
    return found ? found->volume : 0;
}

void NullAudioDevice::StopChannel(int channel) {
    if (Channel* found = Find(channel))
        found->playing = false;
}

bool NullAudioDevice::IsPlaying(int channel) const {
    return Find(channel) != nullptr;
}

int NullAudioDevice::GetFrequency(int channel) const {
    const Channel* found = Find(channel);
    return found ? found->frequency : 0;
}

void NullAudioDevice::SetFrequency(int channel, int hertz) {
    if (Channel* found = Find(channel))
        found->frequency = std::max(hertz, 0);
}

float NullAudioDevice::OutputGain(int channel) const {
    const Channel* found = Find(channel);
    if (!found)
        return 0.0f;
    float gain = static_cast<float>(found->volume) / static_cast<float>(kMaxVolume);
    const int master = found->effect ? masterVolume_ : musicVolume_;
    return gain * static_cast<float>(master) / static_cast<float>(kMaxVolume);
}

void NullAudioDevice::SetEffectsMasterVolume(int volume) {
    masterVolume_ = std::clamp(volume, 0, kMaxVolume);
}

void NullAudioDevice::SetMusicMasterVolume(int volume) {
    musicVolume_ = std::clamp(volume, 0, kMaxVolume);
}
