#include "Platform/SoundDecoder.h"

#include "SynthSounds.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

struct WavCase {
    const char* what;
    int channels;
    int rate;
    int format;
    int bits;
};

TEST(DecodeSound, WavFormatsBecomeSixteenBitWithTheirRateAndLength) {
    const WavCase cases[] = {
        {"8-bit mono", 1, 8000, 1, 8},
        {"16-bit stereo", 2, 22050, 1, 16},
        {"float mono", 1, 44100, 3, 32},
    };
    for (const WavCase& c : cases) {
        const std::vector<int16_t> tone = Tone(1000, c.channels, c.rate, 440.0, 0.5);
        const std::vector<uint8_t> wav = MakeWav(tone, c.channels, c.rate, c.format, c.bits);
        PcmSound sound;
        std::string error;
        ASSERT_TRUE(DecodeSound(wav.data(), wav.size(), sound, error)) << c.what << ": " << error;
        EXPECT_EQ(sound.channels, c.channels) << c.what;
        EXPECT_EQ(sound.rate, c.rate) << c.what;
        EXPECT_EQ(sound.Frames(), 1000u) << c.what;
        // The converted samples follow the tone (8-bit keeps only the high byte).
        const int tolerance = c.bits == 8 ? 256 : 2;
        for (size_t i = 0; i < tone.size(); i += 97)
            EXPECT_NEAR(sound.samples[i], tone[i], tolerance) << c.what << " sample " << i;
    }
}

TEST(DecodeSound, OggVorbisKeepsLengthAndShape) {
    const std::vector<int16_t> tone = Tone(11025, 1, 22050, 440.0, 0.5);
    const std::vector<uint8_t> ogg = MakeOgg(tone, 1, 22050);
    PcmSound sound;
    std::string error;
    ASSERT_TRUE(DecodeSound(ogg.data(), ogg.size(), sound, error)) << error;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.Frames(), 11025u);
    // Lossy, but the peak of a half-scale tone stays near half scale.
    int peak = 0;
    for (int16_t s : sound.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak, 16384, 2000);
}

TEST(DecodeSound, BadBytesFailWithAReason) {
    const std::vector<uint8_t> wav = MakeWav(Tone(500, 1, 8000, 300.0, 0.5), 1, 8000);
    const std::vector<uint8_t> ogg = MakeOgg(Tone(4000, 2, 22050, 300.0, 0.5), 2, 22050);
    std::vector<uint8_t> wavBadFormat = wav;
    wavBadFormat[20] = 0x55; // an audio format code no decoder knows
    std::vector<uint8_t> wavNoChannels = wav;
    wavNoChannels[22] = 0;
    std::vector<uint8_t> wavHugeData = wav; // a data chunk that claims 2 GB
    wavHugeData[40] = wavHugeData[41] = wavHugeData[42] = 0xFF;
    wavHugeData[43] = 0x7F;
    std::vector<uint8_t> oggBadHeader = ogg;
    oggBadHeader[40] ^= 0xFF; // inside the identification header
    const std::vector<uint8_t> cases[] = {
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
        wavBadFormat,
        wavNoChannels,
        wavHugeData,
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 20),
        oggBadHeader,
        std::vector<uint8_t>(200, 0x41),
    };
    int index = 0;
    for (const std::vector<uint8_t>& bytes : cases) {
        PcmSound sound;
        std::string error;
        EXPECT_FALSE(DecodeSound(bytes.data(), bytes.size(), sound, error)) << "case " << index;
        EXPECT_FALSE(error.empty()) << "case " << index;
        EXPECT_TRUE(sound.samples.empty()) << "case " << index;
        ++index;
    }
}

TEST(DecodeSound, TruncatedOggNeverReadsPastItsBytes) {
    const std::vector<uint8_t> ogg = MakeOgg(Tone(22050, 1, 22050, 500.0, 0.5), 1, 22050);
    for (size_t cut = 1; cut < ogg.size(); cut += ogg.size() / 23 + 1) {
        // A copy of exactly the cut length, so the address sanitizer sees any read beyond it.
        const std::vector<uint8_t> part(ogg.begin(), ogg.begin() + cut);
        PcmSound sound;
        std::string error;
        if (DecodeSound(part.data(), part.size(), sound, error))
            EXPECT_LT(sound.Frames(), 22050u) << "cut " << cut;
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(OpenSoundStream, DeliversTheWholeSoundAgainAfterRewind) {
    const std::vector<int16_t> tone = Tone(5000, 2, 22050, 440.0, 0.5);
    for (const std::vector<uint8_t>& payload : {MakeOgg(tone, 2, 22050), MakeWav(tone, 2, 22050)}) {
        std::string error;
        std::unique_ptr<PcmStreamDecoder> decoder = OpenSoundStream(payload.data(), payload.size(), error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->Channels(), 2);
        EXPECT_EQ(decoder->Rate(), 22050);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int16_t> block(700 * 2);
            size_t total = 0;
            while (size_t got = decoder->Read(block.data(), 700))
                total += got;
            EXPECT_EQ(total, 5000u) << "pass " << pass;
            ASSERT_TRUE(decoder->Rewind());
        }
    }
}

TEST(OpenSoundStream, RejectsWhatIsNotASound) {
    const std::vector<uint8_t> junk = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
    std::string error;
    EXPECT_EQ(OpenSoundStream(junk.data(), junk.size(), error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(OpenSoundStream(nullptr, 0, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Every sample of a stream, read in blocks of the given size.
std::vector<int16_t> ReadAll(PcmStreamDecoder& decoder, size_t block) {
    std::vector<int16_t> all;
    std::vector<int16_t> part(block * decoder.Channels());
    while (size_t got = decoder.Read(part.data(), block))
        all.insert(all.end(), part.begin(), part.begin() + static_cast<long>(got * decoder.Channels()));
    return all;
}

// The stream's 16-bit samples are exactly those of vorbisfile's own 16-bit reader, loud parts
// that clip included.
TEST(OpenSoundStream, VorbisSamplesMatchVorbisfilesOwn) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> loud = Tone(30000, channels, 44100, 3000.0, 1.0);
        const std::vector<int16_t> quiet = Tone(30000, channels, 44100, 220.0, 0.01);
        loud.insert(loud.end(), quiet.begin(), quiet.end());
        std::vector<uint8_t> ogg = MakeOgg(loud, channels, 44100);

        std::vector<int16_t> expected;
        {
            // Read straight through, without seeking.
            struct Source {
                const std::vector<uint8_t>* bytes;
                size_t at;
            } source{&ogg, 0};
            const ov_callbacks callbacks{[](void* out, size_t size, size_t count, void* from) -> size_t {
                                             auto* src = static_cast<Source*>(from);
                                             const size_t n =
                                                 std::min(size * count, src->bytes->size() - src->at);
                                             std::memcpy(out, src->bytes->data() + src->at, n);
                                             src->at += n;
                                             return size ? n / size : 0;
                                         },
                                         nullptr, nullptr, nullptr};
            OggVorbis_File file;
            ASSERT_EQ(ov_open_callbacks(&source, &file, nullptr, 0, callbacks), 0);
            std::vector<char> block(4096);
            int link = 0;
            long got = 0;
            while ((got = ov_read(&file, block.data(), static_cast<int>(block.size()), 0, 2, 1, &link)) > 0) {
                const size_t at = expected.size();
                expected.resize(at + static_cast<size_t>(got) / 2);
                std::memcpy(expected.data() + at, block.data(), static_cast<size_t>(got));
            }
            ov_clear(&file);
        }
        std::string error;
        std::unique_ptr<PcmStreamDecoder> decoder = OpenSoundStream(ogg.data(), ogg.size(), error);
        ASSERT_TRUE(decoder) << error;
        const std::vector<int16_t> got = ReadAll(*decoder, 1000);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        EXPECT_TRUE(std::count(got.begin(), got.end(), int16_t{32767}) > 0) << "the fixture never clips";
    }
}

// A stream moved to a frame reads on exactly as one read from the start would there.
TEST(OpenSoundStream, SeekReadsOnFromThatFrame) {
    const std::vector<int16_t> tone = Tone(20000, 2, 22050, 440.0, 0.5);
    for (const std::vector<uint8_t>& payload : {MakeOgg(tone, 2, 22050), MakeWav(tone, 2, 22050)}) {
        std::string error;
        std::unique_ptr<PcmStreamDecoder> decoder = OpenSoundStream(payload.data(), payload.size(), error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->Length(), 20000u);
        const std::vector<int16_t> whole = ReadAll(*decoder, 4096);
        ASSERT_EQ(whole.size(), 40000u);
        for (const uint64_t frame :
             {uint64_t{0}, uint64_t{1}, uint64_t{9999}, uint64_t{19999}, uint64_t{20000}}) {
            ASSERT_TRUE(decoder->Seek(frame)) << frame;
            const std::vector<int16_t> rest = ReadAll(*decoder, 777);
            EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + static_cast<long>(frame * 2),
                                   whole.end()))
                << "from " << frame;
            EXPECT_EQ(rest.size(), whole.size() - frame * 2) << "from " << frame;
        }
        EXPECT_FALSE(decoder->Seek(20001));
    }
}

} // namespace
