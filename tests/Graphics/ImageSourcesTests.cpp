#include "Graphics/ImageSources.h"

#include "Graphics/GraphicsTypes.h"
#include "Graphics/JpegRowDecoder.h"
#include "GraphicsTestSupport.h"
#include "Platform/JpegDecoder.h"

#include <gtest/gtest.h>

using testsupport::PutU32;
using testsupport::RawRgb;

namespace {

// A 32-bit XRGB destination of w x h, pre-filled with a marker so unwritten pixels show.
struct Canvas {
    static constexpr uint32_t kMarker = 0xA5A5A5A5;
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w * h), kMarker) {}
    DestImageData Dest() {
        return {reinterpret_cast<uint8_t*>(pixels.data()), width * 4, 4, 2, 1, 0, width, height};
    }
    uint32_t Rgb(int x, int y) const { return pixels[size_t(y * width + x)] & 0xFFFFFF; }
    uint32_t Raw(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// The run-length format read a pixel at a time, as a plain model of it: a header word (top bit
// set for a literal run, the rest the count; a run of count 0 still gives its one pixel), then one
// colour word for a repeat run or a word per pixel for a literal one; data that ends early ends the
// picture.
class RunLengthModel final : public SrcImgData {
public:
    explicit RunLengthModel(MemoryInBuffer data) : data_(data) { hasPixel_ = Next(); }
    uint8_t Red() const override { return uint8_t(value_ >> 16); }
    uint8_t Green() const override { return uint8_t(value_ >> 8); }
    uint8_t Blue() const override { return uint8_t(value_); }
    bool HasPixel() const override { return hasPixel_; }
    bool Next() override {
        if (started_)
            ++index_;
        started_ = true;
        if (index_ >= count_ || !hasPixel_) {
            uint32_t header;
            if (!ReadWord(header))
                return hasPixel_ = false;
            literal_ = (header & 0x80000000u) != 0;
            count_ = header & 0x7FFFFFFFu;
            index_ = 0;
            if (!literal_ && !ReadWord(value_))
                return hasPixel_ = false;
        }
        if (literal_ && !ReadWord(value_))
            return hasPixel_ = false;
        return hasPixel_ = true;
    }

private:
    bool ReadWord(uint32_t& word) {
        if (data_.Remaining() < 4)
            return false;
        word = LittleEndian::ReadU32({data_.Read(4), 4});
        return true;
    }

    MemoryInBuffer data_;
    uint32_t count_ = 0;
    uint64_t index_ = 0;
    bool literal_ = false;
    uint32_t value_ = 0;
    bool hasPixel_ = false;
    bool started_ = false;
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        PutU32(out, w);
    return out;
}

TEST(ImageSources, RawRgbKeepsMagentaCornersAndLeavesOtherBytes) {
    Canvas canvas(2, 2);
    const std::vector<uint8_t> bytes = {0xFF, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0xFF};
    DecodeImage(kImageRawRgb, bytes, canvas.Dest());
    EXPECT_EQ(canvas.Rgb(0, 0), kMagentaRgb);
    EXPECT_EQ(canvas.Rgb(1, 0), 0u);
    EXPECT_EQ(canvas.Rgb(0, 1), 0u);
    EXPECT_EQ(canvas.Rgb(1, 1), kMagentaRgb);
    // The fourth byte of each pixel is not a colour byte and stays as it was.
    EXPECT_EQ(canvas.Raw(1, 0) >> 24, 0xA5u);
}

TEST(ImageSources, ShortRawPayloadLeavesTheRestOfThePicture) {
    Canvas canvas(2, 2);
    DecodeImage(kImageRawRgb, RawRgb({0x102030, 0x405060}), canvas.Dest());
    EXPECT_EQ(canvas.Rgb(0, 0), 0x102030u);
    EXPECT_EQ(canvas.Rgb(1, 0), 0x405060u);
    EXPECT_EQ(canvas.Raw(0, 1), Canvas::kMarker);
    EXPECT_EQ(canvas.Raw(1, 1), Canvas::kMarker);
}

TEST(ImageSources, RunLengthRepeatAndLiteralRuns) {
    Canvas canvas(2, 2);
    DecodeImage(kImageRunLength, Words({0x00000002, 0x00FF0000, 0x80000002, 0x0000FF00, 0x000000FF}),
                canvas.Dest());
    EXPECT_EQ(canvas.Rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(1, 0), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(0, 1), 0x00FF00u);
    EXPECT_EQ(canvas.Rgb(1, 1), 0x0000FFu);
}

TEST(ImageSources, RunLengthEdgeCases) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::vector<uint32_t> expected; // kMarker for an unwritten pixel
    };
    const uint32_t m = Canvas::kMarker;
    const std::vector<Case> cases = {
        {"stream ends after three pixels",
         Words({0x00000003, 0x00112233}),
         {0x112233, 0x112233, 0x112233, m}},
        {"run of zero delivers one pixel",
         Words({0x00000000, 0x00AABBCC, 0x00000003, 0x00010203}),
         {0xAABBCC, 0x010203, 0x010203, 0x010203}},
        {"top byte of a pixel is ignored",
         Words({0x00000004, 0xFF445566}),
         {0x445566, 0x445566, 0x445566, 0x445566}},
        {"literal run cut short", Words({0x80000004, 0x00000001, 0x00000002}), {0x000001, 0x000002, m, m}},
        {"header without its colour", Words({0x00000004}), {m, m, m, m}},
        {"empty data", {}, {m, m, m, m}},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 2);
        DecodeImage(kImageRunLength, c.data, canvas.Dest());
        for (int i = 0; i < 4; ++i) {
            const uint32_t got =
                c.expected[size_t(i)] == m ? canvas.Raw(i % 2, i / 2) : canvas.Rgb(i % 2, i / 2);
            EXPECT_EQ(got, c.expected[size_t(i)]) << c.name << " pixel " << i;
        }
    }
}

TEST(ImageSources, RunLengthDecodesAsThePixelByPixelModelDoes) {
    // Repeat runs (one of count 0, one longer than a row), a literal run and a run longer than
    // what is left, cut at every length: into a padded 24-bit bitmap of 3 x 3, decoding gives
    // the bytes pulling the same data through the pixel-at-a-time model gives.
    const std::vector<uint8_t> stream = Words({0x00000000, 0x00102030, 0x00000004, 0x00405060, 0x80000002,
                                               0x00708090, 0x00A0B0C0, 0x00000009, 0x00D0E0F0});
    for (size_t length = 0; length <= stream.size(); ++length) {
        const std::span<const uint8_t> cut(stream.data(), length);
        std::vector<uint8_t> decoded(3 * 12, 0xEE), pulled(3 * 12, 0xEE);
        DecodeImage(kImageRunLength, cut, {decoded.data(), 12, 3, 2, 1, 0, 3, 3});
        RunLengthModel source(MemoryInBuffer(cut.data(), cut.size()));
        DestImageData{pulled.data(), 12, 3, 2, 1, 0, 3, 3}.Pull(source);
        EXPECT_EQ(decoded, pulled) << "cut after " << length << " bytes";
    }
}

TEST(ImageSources, UnknownFormatWritesNothing) {
    Canvas canvas(2, 1);
    DecodeImage(7, RawRgb({0x123456, 0x123456}), canvas.Dest());
    EXPECT_EQ(canvas.Raw(0, 0), Canvas::kMarker);
    EXPECT_EQ(canvas.Raw(1, 0), Canvas::kMarker);
}

TEST(ImageSources, DestinationHonoursByteOffsetsAndRowPitch) {
    // A 24-bit bitmap: blue, green, red, rows padded to four bytes (2 pixels = 6 bytes -> 8).
    std::vector<uint8_t> bitmap(16, 0xEE);
    DestImageData dest{bitmap.data(), 8, 3, 2, 1, 0, 2, 2};
    DecodeImage(kImageRawRgb, RawRgb({0x010203, 0x040506, 0x070809, 0x0A0B0C}), dest);
    const std::vector<uint8_t> expected = {3, 2, 1, 6, 5, 4, 0xEE, 0xEE, 9, 8, 7, 0xC, 0xB, 0xA, 0xEE, 0xEE};
    EXPECT_EQ(bitmap, expected);
}

// 16 x 8, solid rgb(200, 40, 60), baseline JPEG at quality 100 without chroma subsampling.
const std::vector<uint8_t> kSolidJpeg = {
#include "solid_16x8.jpg.inc"
};

// JPEG payloads go through the libjpeg decoder, as the application installs it.
const bool kJpegDecoderInstalled = (SetJpegDecoderFactory(&JpegDecoder::Create), true);

TEST(ImageSources, JpegDecodesRowsOfRgb) {
    Canvas canvas(16, 8);
    DecodeImage(kImageJpeg, kSolidJpeg, canvas.Dest());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t c = canvas.Rgb(x, y);
            EXPECT_NEAR(int(c >> 16), 200, 2);
            EXPECT_NEAR(int((c >> 8) & 0xFF), 40, 2);
            EXPECT_NEAR(int(c & 0xFF), 60, 2);
        }
    }
}

TEST(ImageSources, JpegWhoseSizeDiffersFromTheImageIsNotDecoded) {
    testsupport::LogCapture log;
    struct Size {
        int32_t width, height;
    } sizes[] = {{20, 2}, {16, 9}, {15, 8}, {1, 1}};
    for (const Size& size : sizes) {
        Canvas canvas(size.width, size.height);
        DecodeImage(kImageJpeg, kSolidJpeg, canvas.Dest());
        EXPECT_EQ(canvas.Raw(0, 0), Canvas::kMarker) << size.width << "x" << size.height;
    }
    EXPECT_EQ(log.Count(u"JPEG stream of 16x8 in an image of"), 4);
}

TEST(ImageSources, CorruptJpegEndsWithoutCrashing) {
    testsupport::LogCapture log;
    std::vector<uint8_t> truncated(kSolidJpeg.begin(), kSolidJpeg.begin() + 40);
    std::vector<uint8_t> garbage(64, 0x5A);
    for (const auto& bytes : {truncated, garbage, std::vector<uint8_t>{}}) {
        Canvas canvas(16, 8);
        DecodeImage(kImageJpeg, bytes, canvas.Dest());
        EXPECT_EQ(canvas.Raw(0, 0), Canvas::kMarker);
    }
    EXPECT_GE(log.Count(u"Corrupt JPEG data"), 2);
}

} // namespace
