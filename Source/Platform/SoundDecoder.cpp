#include "Platform/SoundDecoder.h"

#include "Core/LittleEndian.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
// Frames asked of the decoder per call while decoding a whole sound.
constexpr size_t kDecodeBlockFrames = 4096;
// Read errors tolerated in a row before a damaged Vorbis stream is treated as ended.
constexpr int kMaxConsecutiveErrors = 16;

bool RateIsUsable(long rate) {
    return rate >= kMinRate && rate <= kMaxRate;
}

// ---- RIFF WAVE through SDL ----------------------------------------------------------------------

// SDL allocates each chunk at its declared length before reading it, so a few hundred bytes that
// claim a 2 GB data chunk would cost 2 GB. Every chunk must fit in the bytes we have.
bool ChunksFit(const uint8_t* data, size_t size) {
    size_t offset = 12;
    while (size - offset >= 8) {
        const uint64_t length = LittleEndian::ReadU32({data + offset + 4, 4});
        if (length > size - offset - 8)
            return false;
        offset += 8 + static_cast<size_t>(length) + (length & 1);
        if (offset >= size)
            break;
    }
    return true;
}

bool DecodeWav(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "WAV data too large";
        return false;
    }
    if (!ChunksFit(data, size)) {
        error = "WAV data with a chunk longer than the data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = std::string("WAV data rejected: ") + SDL_GetError();
        return false;
    }
    const int channels = std::min<int>(spec.channels, 2);
    bool ok = false;
    if (spec.channels < 1 || !RateIsUsable(spec.freq)) {
        error = "WAV data with an unusable channel count or rate";
    } else if (static_cast<uint64_t>(length) / (SDL_AUDIO_BITSIZE(spec.format) / 8) / spec.channels >
               static_cast<uint64_t>(spec.freq) * kMaxDecodedSeconds) {
        error = "WAV data longer than a sound may be";
    } else {
        // SDL's converter takes any WAV sample format and channel layout to 16-bit mono/stereo.
        SDL_AudioStream* stream =
            SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, channels, spec.freq);
        if (!stream) {
            error = std::string("WAV format not convertible: ") + SDL_GetError();
        } else {
            if (SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
                SDL_AudioStreamFlush(stream) == 0) {
                const int available = SDL_AudioStreamAvailable(stream);
                out.samples.assign(static_cast<size_t>(available) / sizeof(int16_t), 0);
                const int got = SDL_AudioStreamGet(stream, out.samples.data(), available);
                if (got >= 0) {
                    out.samples.resize(static_cast<size_t>(got) / sizeof(int16_t));
                    out.samples.resize(out.samples.size() - out.samples.size() % channels);
                    out.channels = channels;
                    out.rate = spec.freq;
                    ok = true;
                }
            }
            if (!ok)
                error = std::string("WAV conversion failed: ") + SDL_GetError();
            SDL_FreeAudioStream(stream);
        }
    }
    SDL_FreeWAV(buffer);
    return ok;
}

// ---- Ogg Vorbis through vorbisfile, read straight from memory ------------------------------------

struct MemoryCursor {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

size_t ReadMemory(void* out, size_t itemSize, size_t items, void* source) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    if (itemSize == 0 || items == 0)
        return 0;
    const size_t remaining = cursor->size - cursor->position;
    const size_t wanted = items > remaining / itemSize ? remaining / itemSize : items;
    std::memcpy(out, cursor->data + cursor->position, wanted * itemSize);
    cursor->position += wanted * itemSize;
    return wanted;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<ogg_int64_t>(cursor->position);
        break;
    case SEEK_END:
        base = static_cast<ogg_int64_t>(cursor->size);
        break;
    default:
        return -1;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0 ||
        base + offset > static_cast<ogg_int64_t>(cursor->size))
        return -1;
    cursor->position = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryCursor*>(source)->position);
}

// One decoded sample exactly as vorbisfile's own 16-bit output gives it (scaled, clipped,
// rounded to the nearest, ties to even), in a form the compiler turns into vector code:
// converting whole blocks this way costs a fraction of vorbisfile's sample-by-sample loop.
inline int16_t Sample16(float value) {
    float scaled = value * 32768.0f;
    scaled = scaled >= -32768.0f ? scaled : -32768.0f; // NaN too
    scaled = scaled > 32767.0f ? 32767.0f : scaled;
    // Adding and taking away 1.5 x 2^23 leaves no bits below the point: float arithmetic
    // rounds to the nearest, ties to even, for every value this small.
    constexpr float kRounder = 12582912.0f;
    scaled = (scaled + kRounder) - kRounder;
    return static_cast<int16_t>(static_cast<int>(scaled));
}

void ToPcm16(float* const* pcm, int channels, size_t frames, int16_t* out) {
    if (channels == 1) {
        const float* mono = pcm[0];
        for (size_t i = 0; i < frames; ++i)
            out[i] = Sample16(mono[i]);
        return;
    }
    const float* left = pcm[0];
    const float* right = pcm[1];
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = Sample16(left[i]);
        out[2 * i + 1] = Sample16(right[i]);
    }
}

class VorbisStreamDecoder final : public PcmStreamDecoder {
public:
    VorbisStreamDecoder(const uint8_t* data, size_t size) { cursor_ = {data, size, 0}; }
    ~VorbisStreamDecoder() override {
        if (open_)
            ov_clear(&file_);
    }
    VorbisStreamDecoder(const VorbisStreamDecoder&) = delete;
    VorbisStreamDecoder& operator=(const VorbisStreamDecoder&) = delete;

    bool Open(std::string& error) {
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        const int result = ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks);
        if (result != 0) {
            // vorbisfile clears the file itself when opening fails.
            error = "Ogg Vorbis data rejected (vorbisfile error " + std::to_string(result) + ")";
            return false;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->channels > 2 || !RateIsUsable(info->rate)) {
            error = "Ogg Vorbis data with an unusable channel count or rate";
            return false;
        }
        channels_ = info->channels;
        rate_ = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        length_ = total > 0 ? static_cast<uint64_t>(total) : 0;
        return true;
    }

    int Channels() const override { return channels_; }
    int Rate() const override { return rate_; }

    size_t Read(int16_t* out, size_t maxFrames) override {
        size_t frames = 0;
        int errors = 0;
        while (frames < maxFrames && !ended_) {
            const int want = static_cast<int>(std::min<size_t>(maxFrames - frames, 1 << 14));
            int link = 0;
            float** pcm = nullptr;
            const long got = ov_read_float(&file_, &pcm, want, &link);
            if (got == 0) {
                ended_ = true;
            } else if (got < 0) {
                // A hole or a damaged page: skip it, but give up on a stream that is all damage.
                if (++errors >= kMaxConsecutiveErrors)
                    ended_ = true;
            } else {
                errors = 0;
                // A chained stream whose next link changes the layout cannot continue in one buffer.
                const vorbis_info* info = ov_info(&file_, link);
                if (!info || info->channels != channels_ || info->rate != rate_) {
                    ended_ = true;
                    break;
                }
                ToPcm16(pcm, channels_, static_cast<size_t>(got), out + frames * channels_);
                frames += static_cast<size_t>(got);
            }
        }
        return frames;
    }

    bool Rewind() override {
        if (!open_ || ov_raw_seek(&file_, 0) != 0)
            return false;
        ended_ = false;
        return true;
    }

    uint64_t Length() const override { return length_; }

    bool Seek(uint64_t frame) override {
        if (!open_ || frame > length_ || ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) != 0)
            return false;
        ended_ = false;
        return true;
    }

private:
    MemoryCursor cursor_;
    OggVorbis_File file_{};
    bool open_ = false;
    bool ended_ = false;
    int channels_ = 0;
    int rate_ = 0;
    uint64_t length_ = 0;
};

// A WAV "stream": decoded at once, then handed out block by block.
class PcmMemoryDecoder final : public PcmStreamDecoder {
public:
    explicit PcmMemoryDecoder(PcmSound sound) : sound_(std::move(sound)) {}
    int Channels() const override { return sound_.channels; }
    int Rate() const override { return sound_.rate; }
    size_t Read(int16_t* out, size_t maxFrames) override {
        const size_t frames = std::min(maxFrames, sound_.Frames() - position_);
        std::memcpy(out, sound_.samples.data() + position_ * sound_.channels,
                    frames * sound_.channels * sizeof(int16_t));
        position_ += frames;
        return frames;
    }
    bool Rewind() override {
        position_ = 0;
        return true;
    }
    uint64_t Length() const override { return sound_.Frames(); }
    bool Seek(uint64_t frame) override {
        if (frame > sound_.Frames())
            return false;
        position_ = static_cast<size_t>(frame);
        return true;
    }

private:
    PcmSound sound_;
    size_t position_ = 0;
};

bool DecodeVorbis(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    VorbisStreamDecoder decoder(data, size);
    if (!decoder.Open(error))
        return false;
    const size_t maxFrames = static_cast<size_t>(decoder.Rate()) * kMaxDecodedSeconds;
    out.channels = decoder.Channels();
    out.rate = decoder.Rate();
    out.samples.clear();
    for (;;) {
        const size_t before = out.samples.size();
        out.samples.resize(before + kDecodeBlockFrames * out.channels);
        const size_t got = decoder.Read(out.samples.data() + before, kDecodeBlockFrames);
        out.samples.resize(before + got * out.channels);
        if (got == 0)
            break;
        if (out.Frames() > maxFrames) {
            error = "Ogg Vorbis data longer than a sound may be";
            return false;
        }
    }
    if (out.samples.empty()) {
        error = "Ogg Vorbis data without sound";
        return false;
    }
    return true;
}

} // namespace

SoundFormat DetectSoundFormat(const uint8_t* data, size_t size) {
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return SoundFormat::Wav;
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return SoundFormat::OggVorbis;
    return SoundFormat::Unknown;
}

bool DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    out = PcmSound{};
    bool ok = false;
    switch (DetectSoundFormat(data, size)) {
    case SoundFormat::Wav:
        ok = DecodeWav(data, size, out, error);
        break;
    case SoundFormat::OggVorbis:
        ok = DecodeVorbis(data, size, out, error);
        break;
    case SoundFormat::Unknown:
        error = "neither WAV nor Ogg Vorbis data";
        break;
    }
    if (ok && out.samples.empty()) {
        error = "sound data without samples";
        ok = false;
    }
    if (!ok)
        out = PcmSound{};
    return ok;
}

std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t* data, size_t size, std::string& error) {
    switch (DetectSoundFormat(data, size)) {
    case SoundFormat::OggVorbis: {
        auto decoder = std::make_unique<VorbisStreamDecoder>(data, size);
        if (!decoder->Open(error))
            return nullptr;
        return decoder;
    }
    case SoundFormat::Wav: {
        PcmSound sound;
        if (!DecodeSound(data, size, sound, error))
            return nullptr;
        return std::make_unique<PcmMemoryDecoder>(std::move(sound));
    }
    case SoundFormat::Unknown:
        break;
    }
    error = "neither WAV nor Ogg Vorbis data";
    return nullptr;
}
