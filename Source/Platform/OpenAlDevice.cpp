#include "Platform/OpenAlDevice.h"

#include "Core/Logger.h"
#include "Platform/SoundDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace {
constexpr const char16_t* kLogSource = u"Source/OpenAlDevice";

// A channel number: the index in the low bits, the channel's start count above them. Kept
// positive so that -1 stays "no channel".
constexpr int kIndexBits = 8;
constexpr uint32_t kGenerationMask = (1u << (31 - kIndexBits)) - 1;

ALenum FormatFor(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}
} // namespace

bool OpenAlDevice::DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    return ::DecodeSound(data, size, out, error);
}

std::unique_ptr<PcmStreamDecoder> OpenAlDevice::OpenSoundStream(const uint8_t* data, size_t size,
                                                                std::string& error) {
    return ::OpenSoundStream(data, size, error);
}

OpenAlDevice::OpenAlDevice()
    : OpenAlDevice([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

OpenAlDevice::OpenAlDevice(Clock clock) : clock_(std::move(clock)) {}

OpenAlDevice::~OpenAlDevice() {
    Close();
}

float OpenAlDevice::Version() const {
    ALCint major = 0;
    ALCint minor = 0;
    alcGetIntegerv(nullptr, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(nullptr, ALC_MINOR_VERSION, 1, &minor);
    return static_cast<float>(major) + static_cast<float>(minor) / 10.0f;
}

bool OpenAlDevice::Open(int outputRate, int channelCount) {
    Close();
    failure_.clear();
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        const char* reason = alcGetString(nullptr, alcGetError(nullptr));
        const char* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
        failure_ = std::string("OpenAL could not open ") +
                   (name && *name ? std::string("\"") + name + "\"" : "a device") + ": " +
                   (reason ? reason : "no reason given");
        return false;
    }
    // The output limiter works out a logarithm and an exponential for every sample of the mix,
    // which costs as much as decoding the music; the game's sounds are authored to leave headroom.
    const ALCint limiter =
        alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter") ? ALC_OUTPUT_LIMITER_SOFT : 0;
    // No sound goes through an effect, so no voice needs auxiliary sends: without them the
    // library's fixed pool of voices takes about a megabyte less.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 outputRate,
                                 ALC_MONO_SOURCES,
                                 channelCount,
                                 ALC_STEREO_SOURCES,
                                 channelCount,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
                                 limiter,
                                 ALC_FALSE,
                                 0};
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        const char* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        const char* reason = alcGetString(device_, alcGetError(device_));
        failure_ = std::string("OpenAL refused a context on \"") + (name ? name : "") +
                   "\": " + (reason ? reason : "no reason given");
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    MakeCurrent();
    // Sounds are not placed in space: every channel plays at the listener, unattenuated.
    alDistanceModel(AL_NONE);
    channels_.resize(static_cast<size_t>(std::max(channelCount, 0)));
    const bool directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    for (Channel& channel : channels_) {
        alGetError();
        alGenSources(1, &channel.source);
        if (alGetError() != AL_NO_ERROR) {
            failure_ = "OpenAL gave fewer than " + std::to_string(channelCount) + " sources";
            channel.source = 0;
            Close();
            return false;
        }
        alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Stereo music goes straight to the left and right outputs instead of being panned.
        if (directChannels)
            alSourcei(channel.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        alSource3f(channel.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    return true;
}

void OpenAlDevice::Close() {
    if (!context_) {
        if (device_)
            alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    MakeCurrent();
    for (Channel& channel : channels_) {
        if (channel.source) {
            alSourceStop(channel.source);
            alSourcei(channel.source, AL_BUFFER, 0);
            alDeleteSources(1, &channel.source);
        }
    }
    channels_.clear();
    for (auto& [id, stream] : streams_)
        alDeleteBuffers(kStreamBuffers, stream.buffers);
    streams_.clear();
    for (auto& [id, sample] : samples_)
        alDeleteBuffers(1, &sample.buffer);
    samples_.clear();
    if (alcGetCurrentContext() == context_)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
}

// Several devices may exist at once (tests); OpenAL has one current context per process.
void OpenAlDevice::MakeCurrent() const {
    if (context_ && alcGetCurrentContext() != context_)
        alcMakeContextCurrent(context_);
}

int OpenAlDevice::HandleOf(size_t index) const {
    return static_cast<int>((channels_[index].generation << kIndexBits) | static_cast<uint32_t>(index));
}

OpenAlDevice::Channel* OpenAlDevice::Resolve(int channel) {
    return const_cast<Channel*>(static_cast<const OpenAlDevice*>(this)->Resolve(channel));
}

const OpenAlDevice::Channel* OpenAlDevice::Resolve(int channel) const {
    if (channel < 0 || !context_)
        return nullptr;
    const size_t index = static_cast<uint32_t>(channel) & ((1u << kIndexBits) - 1);
    if (index >= channels_.size())
        return nullptr;
    const Channel& entry = channels_[index];
    if (entry.kind == ChannelKind::Idle || HandleOf(index) != channel)
        return nullptr;
    MakeCurrent();
    return &entry;
}

bool OpenAlDevice::IsBusy(Channel& channel) {
    if (channel.kind == ChannelKind::Idle)
        return false;
    if (channel.paused)
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
        return true;
    if (channel.kind == ChannelKind::Stream) {
        // A stream that ran dry between two updates is still playing; one whose data is all
        // played is done.
        auto it = streams_.find(channel.stream);
        return it != streams_.end() && !it->second.decoderEnded;
    }
    return false;
}

void OpenAlDevice::ResetChannel(Channel& channel) {
    alSourceStop(channel.source);
    if (channel.kind == ChannelKind::Stream) {
        auto it = streams_.find(channel.stream);
        if (it != streams_.end()) {
            Stream& stream = it->second;
            if (stream.silent) {
                // Played again later, it goes on from where it would be now.
                stream.silent = false;
                if (CatchUp(stream, channel)) {
                    stream.seekPending = true;
                    stream.seekFrame = static_cast<uint64_t>(std::llround(stream.silentFrame));
                } else {
                    stream.decoderEnded = true;
                }
            }
            stream.queueLength = 0;
            stream.channelIndex = -1;
        }
    }
    alSourcei(channel.source, AL_BUFFER, 0);
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    alSourcef(channel.source, AL_PITCH, 1.0f);
    channel.kind = ChannelKind::Idle;
    channel.sample = 0;
    channel.stream = 0;
    channel.paused = false;
    channel.volume = kMaxVolume;
}

int OpenAlDevice::ClaimChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& channel = channels_[i];
        if (IsBusy(channel))
            continue;
        ResetChannel(channel);
        channel.generation = (channel.generation + 1) & kGenerationMask;
        return static_cast<int>(i);
    }
    return -1;
}

void OpenAlDevice::ApplyGain(Channel& channel) {
    float gain = static_cast<float>(channel.volume) / kMaxVolume;
    if (channel.kind == ChannelKind::Sample)
        gain *= static_cast<float>(masterVolume_) / kMaxVolume;
    else if (channel.kind == ChannelKind::Stream)
        gain *= static_cast<float>(musicVolume_) / kMaxVolume;
    alSourcef(channel.source, AL_GAIN, gain);
    FollowGain(channel);
}

void OpenAlDevice::Update() {
    if (!context_)
        return;
    MakeCurrent();
    for (auto& [id, stream] : streams_)
        PumpStream(stream);
}

float OpenAlDevice::SecondsUntilRefill(const Stream& stream, const Channel& channel) const {
    // The oldest buffer is marked played by the mixing period that finishes it: a little
    // after its last frame, never before.
    constexpr float kMixingSlack = 0.03f;
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    // Ran dry, or played to its end: the next update restarts or ends it. Not at once: a source
    // that will not start again (a sound card gone) must not keep the loop from sleeping.
    if (state == AL_STOPPED && (stream.queueLength > 0 || stream.decoderEnded))
        return kMixingSlack;
    if (state != AL_PLAYING || stream.queueLength == 0) {
        // Not started by the mixer yet: look again after half a block.
        return static_cast<float>(kStreamBlockFrames) / 2.0f / static_cast<float>(channel.frequency);
    }
    ALint offset = 0;
    alGetSourcei(channel.source, AL_SAMPLE_OFFSET, &offset);
    const size_t oldest = stream.bufferFrames[BufferIndex(stream, stream.queue[0])];
    const size_t left = oldest - std::min(oldest, static_cast<size_t>(std::max(offset, 0)));
    return static_cast<float>(left) / static_cast<float>(channel.frequency) + kMixingSlack;
}

void OpenAlDevice::StopSourceAsTheSystemWould(int channel) {
    if (const Channel* entry = Resolve(channel))
        alSourceStop(entry->source);
}

float OpenAlDevice::SecondsUntilUpdate() const {
    float seconds = std::numeric_limits<float>::infinity();
    for (const auto& [id, stream] : streams_) {
        if (stream.channelIndex < 0 || !stream.decoder || stream.decoder->Rate() <= 0)
            continue;
        if (stream.silent) {
            // Nothing to refill; only a stream that stops after its last loop has a moment to keep.
            const Channel& channel = channels_[stream.channelIndex];
            if (stream.loopsLeft < 0 || channel.paused || channel.frequency <= 0)
                continue;
            const double frames =
                static_cast<double>(stream.loopsLeft + 1) * static_cast<double>(stream.passLength) -
                stream.silentFrame;
            const double elapsed = clock_() - stream.silentSince;
            seconds =
                std::min(seconds, static_cast<float>(std::max(0.0, frames / channel.frequency - elapsed)));
            continue;
        }
        const Channel& channel = channels_[stream.channelIndex];
        if (channel.paused || channel.frequency <= 0)
            continue;
        seconds = std::min(seconds, SecondsUntilRefill(stream, channel));
    }
    return seconds;
}

// ---- Samples ------------------------------------------------------------------------------------

SoundSampleId OpenAlDevice::CreateSample(const PcmSound& sound) {
    if (!context_ || sound.samples.empty() || (sound.channels != 1 && sound.channels != 2) || sound.rate <= 0)
        return 0;
    MakeCurrent();
    alGetError();
    Sample sample;
    sample.rate = sound.rate;
    alGenBuffers(1, &sample.buffer);
    alBufferData(sample.buffer, FormatFor(sound.channels), sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &sample.buffer);
        LOG_WARNING(u"OpenAL refused a sound buffer of %d frames", static_cast<int>(sound.Frames()));
        return 0;
    }
    const SoundSampleId id = nextId_++;
    samples_[id] = sample;
    return id;
}

void OpenAlDevice::FreeSample(SoundSampleId id) {
    auto it = samples_.find(id);
    if (it == samples_.end())
        return;
    MakeCurrent();
    // OpenAL keeps a buffer that a source still holds: free the channels first.
    for (Channel& channel : channels_) {
        if (channel.kind == ChannelKind::Sample && channel.sample == id)
            ResetChannel(channel);
    }
    alDeleteBuffers(1, &it->second.buffer);
    samples_.erase(it);
}

int OpenAlDevice::PlaySample(SoundSampleId id, bool paused) {
    auto it = samples_.find(id);
    if (!context_ || it == samples_.end())
        return kNoChannel;
    MakeCurrent();
    const int index = ClaimChannel();
    if (index < 0)
        return kNoChannel;
    Channel& channel = channels_[index];
    channel.kind = ChannelKind::Sample;
    channel.sample = id;
    channel.baseRate = it->second.rate;
    channel.frequency = it->second.rate;
    channel.paused = paused;
    alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(it->second.buffer));
    ApplyGain(channel);
    if (!paused)
        alSourcePlay(channel.source);
    return HandleOf(index);
}

// ---- Streams ------------------------------------------------------------------------------------

SoundStreamId OpenAlDevice::OpenStream(std::unique_ptr<PcmStreamDecoder> decoder) {
    if (!context_ || !decoder || (decoder->Channels() != 1 && decoder->Channels() != 2) ||
        decoder->Rate() <= 0)
        return 0;
    MakeCurrent();
    alGetError();
    Stream stream;
    alGenBuffers(kStreamBuffers, stream.buffers);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    stream.passLength = decoder->Length();
    stream.decoder = std::move(decoder);
    const SoundStreamId id = nextId_++;
    streams_.emplace(id, std::move(stream));
    return id;
}

void OpenAlDevice::CloseStream(SoundStreamId id) {
    auto it = streams_.find(id);
    if (it == streams_.end())
        return;
    MakeCurrent();
    DetachStream(it->second);
    alDeleteBuffers(kStreamBuffers, it->second.buffers);
    streams_.erase(it);
}

void OpenAlDevice::DetachStream(Stream& stream) {
    if (stream.channelIndex < 0)
        return;
    ResetChannel(channels_[stream.channelIndex]);
    stream.channelIndex = -1;
}

int OpenAlDevice::BufferIndex(const Stream& stream, unsigned buffer) {
    int index = 0;
    while (index + 1 < kStreamBuffers && stream.buffers[index] != buffer)
        ++index;
    return index;
}

bool OpenAlDevice::FillBuffer(Stream& stream, unsigned buffer) {
    if (stream.seekPending) {
        stream.seekPending = false;
        if (stream.decoder->Seek(stream.seekFrame))
            stream.passFrame = stream.seekFrame;
        else if (stream.decoder->Rewind())
            stream.passFrame = 0;
    }
    if (stream.decoderEnded)
        return false;
    const int channels = stream.decoder->Channels();
    scratch_.resize(kStreamBlockFrames * channels);
    size_t frames = 0;
    bool rewoundEmpty = false;
    while (frames < kStreamBlockFrames) {
        const size_t got =
            stream.decoder->Read(scratch_.data() + frames * channels, kStreamBlockFrames - frames);
        frames += got;
        stream.passFrame += got;
        if (got > 0) {
            rewoundEmpty = false;
            continue;
        }
        // The decoder's own idea of its length may be off by a little; the frames it gave are
        // what the source plays.
        if (stream.passFrame > 0)
            stream.passLength = stream.passFrame;
        // End of the data: go round again while loops are left. A stream that yields nothing
        // right after a rewind would spin for ever, so it ends instead.
        if (stream.loopsLeft == 0 || rewoundEmpty || !stream.decoder->Rewind()) {
            stream.decoderEnded = true;
            break;
        }
        stream.passFrame = 0;
        if (stream.loopsLeft > 0)
            --stream.loopsLeft;
        rewoundEmpty = true;
    }
    stream.bufferFrames[BufferIndex(stream, buffer)] = frames;
    if (frames == 0)
        return false;
    alBufferData(buffer, FormatFor(channels), scratch_.data(),
                 static_cast<ALsizei>(frames * channels * sizeof(int16_t)), stream.decoder->Rate());
    return true;
}

void OpenAlDevice::QueueInitialBuffers(Stream& stream, Channel& channel) {
    for (unsigned buffer : stream.buffers) {
        if (!FillBuffer(stream, buffer))
            break;
        Enqueue(stream, channel, buffer);
    }
}

void OpenAlDevice::Enqueue(Stream& stream, Channel& channel, unsigned buffer) {
    alSourceQueueBuffers(channel.source, 1, &buffer);
    if (stream.queueLength < kStreamBuffers)
        stream.queue[stream.queueLength++] = buffer;
}

size_t OpenAlDevice::QueuedFrames(const Stream& stream) {
    size_t frames = 0;
    for (int i = 0; i < stream.queueLength; ++i)
        frames += stream.bufferFrames[BufferIndex(stream, stream.queue[i])];
    return frames;
}

void OpenAlDevice::DropQueue(Stream& stream, Channel& channel) {
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    stream.queueLength = 0;
}

double OpenAlDevice::HeardFrame(const Stream& stream, const Channel& channel, int& passesAhead) const {
    passesAhead = 0;
    const uint64_t next = stream.seekPending ? stream.seekFrame : stream.passFrame;
    uint64_t ahead = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) {
        // The offset counts from the first buffer still on the queue, played ones included.
        ALint offset = 0;
        alGetSourcei(channel.source, AL_SAMPLE_OFFSET, &offset);
        const uint64_t queued = QueuedFrames(stream);
        ahead = queued - std::min<uint64_t>(queued, static_cast<uint64_t>(std::max(offset, 0)));
    }
    if (ahead <= next || stream.passLength == 0)
        return static_cast<double>(next - std::min(ahead, next));
    // The decoder has gone round since the frame being heard.
    const uint64_t back = ahead - next;
    passesAhead = static_cast<int>(1 + (back - 1) / stream.passLength);
    return static_cast<double>(static_cast<uint64_t>(passesAhead) * stream.passLength - back);
}

void OpenAlDevice::FollowGain(Channel& channel) {
    if (channel.kind != ChannelKind::Stream)
        return;
    auto it = streams_.find(channel.stream);
    if (it == streams_.end())
        return;
    Stream& stream = it->second;
    const bool silent = channel.volume == 0 || musicVolume_ == 0;
    if (silent && !stream.silent)
        GoSilent(stream, channel);
    else if (!silent && stream.silent)
        Resound(stream, channel);
}

void OpenAlDevice::GoSilent(Stream& stream, Channel& channel) {
    // Without a known length the place in a looping stream cannot be found again; such a
    // stream, and one whose last buffers are playing out, goes on unheard instead.
    if (stream.passLength == 0 || stream.decoderEnded)
        return;
    int passesAhead = 0;
    stream.silentFrame = HeardFrame(stream, channel, passesAhead);
    if (stream.loopsLeft >= 0)
        stream.loopsLeft += passesAhead;
    DropQueue(stream, channel);
    stream.seekPending = false;
    stream.silentSince = clock_();
    stream.silent = true;
}

bool OpenAlDevice::CatchUp(Stream& stream, const Channel& channel) {
    const double now = clock_();
    if (!channel.paused && channel.frequency > 0)
        stream.silentFrame += (now - stream.silentSince) * channel.frequency;
    stream.silentSince = now;
    const double length = static_cast<double>(stream.passLength);
    if (stream.silentFrame < length)
        return true;
    const double passes = std::floor(stream.silentFrame / length);
    if (stream.loopsLeft >= 0) {
        if (passes > stream.loopsLeft)
            return false;
        stream.loopsLeft -= static_cast<int>(passes);
    }
    stream.silentFrame = std::max(0.0, stream.silentFrame - passes * length);
    return true;
}

void OpenAlDevice::Resound(Stream& stream, Channel& channel) {
    const double start = clock_();
    stream.silent = false;
    if (!CatchUp(stream, channel)) {
        EndSilently(stream);
        return;
    }
    stream.seekPending = true;
    stream.seekFrame = std::min(static_cast<uint64_t>(std::llround(stream.silentFrame)), stream.passLength);
    if (channel.paused)
        return; // queued when it is resumed
    QueueInitialBuffers(stream, channel);
    // Decoding a queue's worth takes a moment; the music has moved on meanwhile.
    if (channel.frequency > 0) {
        const double late = (clock_() - start) * channel.frequency;
        if (late >= 1.0 && late < static_cast<double>(QueuedFrames(stream)))
            alSourcei(channel.source, AL_SAMPLE_OFFSET, static_cast<ALint>(late));
    }
    alSourcePlay(channel.source);
}

OpenAlDevice::Stream* OpenAlDevice::SilentStreamOn(const Channel& channel) {
    if (channel.kind != ChannelKind::Stream)
        return nullptr;
    auto it = streams_.find(channel.stream);
    return it != streams_.end() && it->second.silent ? &it->second : nullptr;
}

void OpenAlDevice::EndSilently(Stream& stream) {
    stream.silent = false;
    stream.decoderEnded = true;
    DetachStream(stream);
}

void OpenAlDevice::PumpStream(Stream& stream) {
    if (stream.channelIndex < 0)
        return;
    Channel& channel = channels_[stream.channelIndex];
    if (stream.silent) {
        // A stream with loops to count ends when its time is up, heard or not.
        if (stream.loopsLeft >= 0 && !CatchUp(stream, channel))
            EndSilently(stream);
        return;
    }
    ALint processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        unsigned buffer = 0;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
        // OpenAL hands back the oldest buffer.
        if (stream.queueLength > 0) {
            std::copy(stream.queue + 1, stream.queue + stream.queueLength, stream.queue);
            --stream.queueLength;
        }
        if (FillBuffer(stream, buffer))
            Enqueue(stream, channel, buffer);
    }
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && !channel.paused) {
        if (queued > 0)
            alSourcePlay(channel.source); // ran dry between two updates: carry on
        else if (stream.decoderEnded)
            DetachStream(stream); // played to its end
    }
}

int OpenAlDevice::PlayStream(SoundStreamId id, bool paused) {
    auto it = streams_.find(id);
    if (!context_ || it == streams_.end())
        return kNoChannel;
    MakeCurrent();
    Stream& stream = it->second;
    // One decoder cannot feed two channels: a stream played again leaves its old channel.
    DetachStream(stream);
    if (stream.decoderEnded) {
        // Played to its end before: start from the beginning.
        stream.decoder->Rewind();
        stream.passFrame = 0;
        stream.seekPending = false;
        stream.decoderEnded = false;
        stream.loopsLeft = stream.loopCount;
    }
    const int index = ClaimChannel();
    if (index < 0)
        return kNoChannel;
    Channel& channel = channels_[index];
    channel.kind = ChannelKind::Stream;
    channel.stream = id;
    channel.baseRate = stream.decoder->Rate();
    channel.frequency = channel.baseRate;
    channel.paused = paused;
    stream.channelIndex = index;
    ApplyGain(channel);
    // A stream started paused decodes nothing yet: its loop count may still change before it runs.
    if (!paused && !stream.silent) {
        QueueInitialBuffers(stream, channel);
        alSourcePlay(channel.source);
    }
    return HandleOf(index);
}

void OpenAlDevice::StopStream(SoundStreamId id) {
    auto it = streams_.find(id);
    if (it == streams_.end())
        return;
    MakeCurrent();
    DetachStream(it->second);
}

void OpenAlDevice::RewindStream(SoundStreamId id) {
    auto it = streams_.find(id);
    if (it == streams_.end())
        return;
    MakeCurrent();
    Stream& stream = it->second;
    stream.decoder->Rewind();
    stream.passFrame = 0;
    stream.seekPending = false;
    stream.decoderEnded = false;
    stream.loopsLeft = stream.loopCount;
    if (stream.silent) {
        stream.silentFrame = 0.0;
        stream.silentSince = clock_();
        return;
    }
    if (stream.channelIndex >= 0) {
        // Playing: drop what is queued and carry on from the start.
        Channel& channel = channels_[stream.channelIndex];
        ALint state = AL_STOPPED;
        alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
        DropQueue(stream, channel);
        QueueInitialBuffers(stream, channel);
        if (state == AL_PLAYING)
            alSourcePlay(channel.source);
    }
}

void OpenAlDevice::SetStreamLoopCount(SoundStreamId id, int count) {
    auto it = streams_.find(id);
    if (it == streams_.end())
        return;
    it->second.loopCount = count < 0 ? -1 : count;
    it->second.loopsLeft = it->second.loopCount;
}

// ---- Channels -----------------------------------------------------------------------------------

void OpenAlDevice::SetPaused(int handle, bool paused) {
    Channel* channel = Resolve(handle);
    if (!channel || channel->paused == paused)
        return;
    if (Stream* silent = SilentStreamOn(*channel)) {
        // Nothing is queued: only the clock of its place in the music stops or starts.
        if (!CatchUp(*silent, *channel))
            EndSilently(*silent);
        else
            channel->paused = paused;
        return;
    }
    channel->paused = paused;
    if (paused) {
        alSourcePause(channel->source);
        return;
    }
    ALint queued = 0;
    alGetSourcei(channel->source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0 && channel->kind == ChannelKind::Stream) {
        auto it = streams_.find(channel->stream);
        if (it != streams_.end())
            QueueInitialBuffers(it->second, *channel);
        alGetSourcei(channel->source, AL_BUFFERS_QUEUED, &queued);
    }
    if (queued > 0)
        alSourcePlay(channel->source);
}

void OpenAlDevice::SetLooping(int handle, bool looping) {
    // Streams loop through their loop count; AL_LOOPING on a queue would replay stale buffers.
    if (Channel* channel = Resolve(handle); channel && channel->kind == ChannelKind::Sample)
        alSourcei(channel->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::SetVolume(int handle, int volume) {
    Channel* channel = Resolve(handle);
    if (!channel)
        return;
    channel->volume = std::clamp(volume, 0, kMaxVolume);
    ApplyGain(*channel);
}

int OpenAlDevice::GetVolume(int handle) const {
    const Channel* channel = Resolve(handle);
    return channel ? channel->volume : 0;
}

void OpenAlDevice::StopChannel(int handle) {
    Channel* channel = Resolve(handle);
    if (!channel)
        return;
    if (channel->kind == ChannelKind::Stream) {
        auto it = streams_.find(channel->stream);
        if (it != streams_.end()) {
            DetachStream(it->second);
            return;
        }
    }
    ResetChannel(*channel);
}

bool OpenAlDevice::IsPlaying(int handle) const {
    const Channel* channel = Resolve(handle);
    return channel && const_cast<OpenAlDevice*>(this)->IsBusy(const_cast<Channel&>(*channel));
}

int OpenAlDevice::GetFrequency(int handle) const {
    const Channel* channel = Resolve(handle);
    return channel ? channel->frequency : 0;
}

void OpenAlDevice::SetFrequency(int handle, int hertz) {
    Channel* channel = Resolve(handle);
    if (!channel || channel->baseRate <= 0)
        return;
    if (Stream* silent = SilentStreamOn(*channel); silent && !CatchUp(*silent, *channel)) {
        EndSilently(*silent);
        return;
    }
    // OpenAL plays at pitch = wanted rate / the sound's own rate; keep it within what it mixes.
    channel->frequency = std::clamp(hertz, 1, channel->baseRate * 16);
    alSourcef(channel->source, AL_PITCH, static_cast<float>(channel->frequency) / channel->baseRate);
}

float OpenAlDevice::OutputGain(int handle) const {
    const Channel* channel = Resolve(handle);
    if (!channel)
        return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(channel->source, AL_GAIN, &gain);
    return gain;
}

void OpenAlDevice::SetEffectsMasterVolume(int volume) {
    masterVolume_ = std::clamp(volume, 0, kMaxVolume);
    if (!context_)
        return;
    MakeCurrent();
    for (Channel& channel : channels_) {
        if (channel.kind == ChannelKind::Sample)
            ApplyGain(channel);
    }
}

void OpenAlDevice::SetMusicMasterVolume(int volume) {
    musicVolume_ = std::clamp(volume, 0, kMaxVolume);
    if (!context_)
        return;
    MakeCurrent();
    for (Channel& channel : channels_) {
        if (channel.kind == ChannelKind::Stream)
            ApplyGain(channel);
    }
}
