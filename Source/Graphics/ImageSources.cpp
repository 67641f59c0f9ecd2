#include "Graphics/ImageSources.h"

#include "Core/LittleEndian.h"
#include "Core/Logger.h"
#include "Graphics/GraphicsTypes.h"
#include "Graphics/JpegRowDecoder.h"

#include <algorithm>
#include <cstring>

BmpSrcData::BmpSrcData(std::span<const uint8_t> bytes, uint64_t pixelCount)
    : bytes_(bytes), pixelCount_(pixelCount) {
    hasPixel_ = pixelCount_ > 0 && bytes_.size() >= 3;
}

bool BmpSrcData::Next() {
    if (!hasPixel_)
        return false;
    if (index_ + 1 >= pixelCount_ || position_ + 6 > bytes_.size()) {
        hasPixel_ = false;
        return false;
    }
    ++index_;
    position_ += 3;
    return true;
}

namespace {
constexpr const char16_t* kLogSource = u"Source/JpegDecoder";
JpegDecoderFactory gJpegFactory = nullptr;
} // namespace

void SetJpegDecoderFactory(JpegDecoderFactory factory) {
    gJpegFactory = factory;
}

std::unique_ptr<JpegRowDecoder> MakeJpegDecoder() {
    if (!gJpegFactory) {
        LOG_ERROR(u"No JPEG decoder is installed: the image cannot be decoded");
        return nullptr;
    }
    return gJpegFactory();
}

JPEGSrcData::JPEGSrcData(std::span<const uint8_t> bytes, int32_t width, int32_t height)
    : decoder_(MakeJpegDecoder()), row_(size_t(std::max(width, 0)) * 3, 0), width_(width) {
    if (width_ <= 0 || !decoder_ || !decoder_->Open(bytes, width, height))
        return;
    streamRow_.assign(size_t(decoder_->Width()) * 3, 0);
    hasPixel_ = DecodeRow();
}

JPEGSrcData::~JPEGSrcData() = default;

bool JPEGSrcData::DecodeRow() {
    if (!decoder_->ReadRow(streamRow_.data()))
        return false;
    const size_t copied = std::min(streamRow_.size(), row_.size());
    std::memcpy(row_.data(), streamRow_.data(), copied);
    std::fill(row_.begin() + std::ptrdiff_t(copied), row_.end(), uint8_t(0));
    column_ = 0;
    return true;
}

bool JPEGSrcData::Next() {
    if (!hasPixel_)
        return false;
    if (++column_ < width_)
        return true;
    return hasPixel_ = DecodeRow();
}

void DestImageData::Pull(SrcImgData& source) const {
    if (!base || width <= 0 || height <= 0 || !source.HasPixel())
        return;
    uint8_t* pixel = base;
    int32_t column = 0;
    int32_t row = 0;
    for (;;) {
        pixel[redOffset] = source.Red();
        pixel[greenOffset] = source.Green();
        pixel[blueOffset] = source.Blue();
        pixel += bytesPerPixel;
        if (++column == width) {
            column = 0;
            if (++row == height)
                return;
            pixel = base + size_t(row) * size_t(pitch);
        }
        if (!source.Next())
            return;
    }
}

std::unique_ptr<SrcImgData> MakeImageSource(uint32_t format, std::span<const uint8_t> encoded, int32_t width,
                                            int32_t height) {
    switch (format) {
    case kImageRawRgb:
        return std::make_unique<BmpSrcData>(encoded,
                                            uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)));
    case kImageJpeg:
        return std::make_unique<JPEGSrcData>(encoded, width, height);
    default:
        return nullptr;
    }
}

namespace {
// Run-length encoded 32-bit pixels (blue in the low byte): repeat runs and literal runs, written
// a run at a time (pictures are decoded again whenever a screen shows them after they were let go).
void DecodeRunLength(std::span<const uint8_t> encoded, const DestImageData& dest) {
    if (!dest.base || dest.width <= 0 || dest.height <= 0)
        return;
    size_t at = 0;
    auto readWord = [&](uint32_t& word) {
        if (encoded.size() - at < 4)
            return false;
        word = LittleEndian::ReadU32(encoded.subspan(at, 4));
        at += 4;
        return true;
    };
    int32_t column = 0, row = 0;
    uint8_t* pixel = dest.base;
    // Writes one pixel; false once the picture is full.
    auto put = [&](uint32_t value) {
        pixel[dest.redOffset] = uint8_t(value >> 16);
        pixel[dest.greenOffset] = uint8_t(value >> 8);
        pixel[dest.blueOffset] = uint8_t(value);
        pixel += dest.bytesPerPixel;
        if (++column < dest.width)
            return true;
        column = 0;
        if (++row == dest.height)
            return false;
        pixel = dest.base + size_t(row) * size_t(dest.pitch);
        return true;
    };
    for (;;) {
        uint32_t header = 0, value = 0;
        if (!readWord(header))
            return;
        const bool literal = (header & 0x80000000u) != 0;
        // A run of count 0 still delivers its one pixel.
        const uint32_t count = std::max<uint32_t>(header & 0x7FFFFFFFu, 1);
        if (!literal && !readWord(value))
            return;
        for (uint32_t i = 0; i < count; ++i) {
            if (literal && !readWord(value))
                return;
            if (!put(value))
                return;
        }
    }
}
} // namespace

void DecodeImage(uint32_t format, std::span<const uint8_t> encoded, const DestImageData& dest) {
    if (format == kImageRunLength) {
        DecodeRunLength(encoded, dest);
        return;
    }
    std::unique_ptr<SrcImgData> source = MakeImageSource(format, encoded, dest.width, dest.height);
    if (source)
        dest.Pull(*source);
}
