#pragma once
// Image decoding: sources deliver a picture pixel by pixel, DestImageData stores the pixels into
// surface memory in the display's byte order.
#include "Core/BinaryStream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class JpegRowDecoder;

// A source is positioned on its first pixel as soon as it is made; HasPixel is false when the
// data holds no pixel at all.
class SrcImgData {
public:
    virtual ~SrcImgData() = default;
    virtual uint8_t Red() const = 0;
    virtual uint8_t Green() const = 0;
    virtual uint8_t Blue() const = 0;
    // Moves to the next pixel; false when none follows.
    virtual bool Next() = 0;
    virtual bool HasPixel() const = 0;
};

// Raw RGB: three bytes per pixel, red first. Never reads past the bytes it was given.
class BmpSrcData final : public SrcImgData {
public:
    BmpSrcData(std::span<const uint8_t> bytes, uint64_t pixelCount);
    uint8_t Red() const override { return bytes_[position_]; }
    uint8_t Green() const override { return bytes_[position_ + 1]; }
    uint8_t Blue() const override { return bytes_[position_ + 2]; }
    bool Next() override;
    bool HasPixel() const override { return hasPixel_; }

private:
    std::span<const uint8_t> bytes_;
    uint64_t pixelCount_;
    uint64_t index_ = 0;
    size_t position_ = 0;
    bool hasPixel_ = false;
};

// A JPEG stream in memory, decoded a row at a time into 8-bit RGB. A stream whose own size
// differs from the image's delivers no pixels.
class JPEGSrcData final : public SrcImgData {
public:
    JPEGSrcData(std::span<const uint8_t> bytes, int32_t width, int32_t height);
    ~JPEGSrcData() override;
    uint8_t Red() const override { return row_[column_ * 3]; }
    uint8_t Green() const override { return row_[column_ * 3 + 1]; }
    uint8_t Blue() const override { return row_[column_ * 3 + 2]; }
    bool Next() override;
    bool HasPixel() const override { return hasPixel_; }

private:
    bool DecodeRow();

    std::unique_ptr<JpegRowDecoder> decoder_;
    std::vector<uint8_t> row_;
    std::vector<uint8_t> streamRow_;
    int32_t width_;
    int32_t column_ = 0;
    bool hasPixel_ = false;
};

// Where decoded pixels go: locked surface memory or a 24-bit bitmap.
struct DestImageData {
    uint8_t* base = nullptr;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 4;
    int32_t redOffset = 2;
    int32_t greenOffset = 1;
    int32_t blueOffset = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Pulls pixels in raster order until the picture is full or the source runs dry. Bytes
    // other than the three colour bytes of a pixel are left as they are.
    void Pull(SrcImgData& source) const;
};

// The source for a payload format code, or null for an unknown code.
std::unique_ptr<SrcImgData> MakeImageSource(uint32_t format, std::span<const uint8_t> encoded, int32_t width,
                                            int32_t height);
// Decodes into the destination; unknown formats write nothing.
void DecodeImage(uint32_t format, std::span<const uint8_t> encoded, const DestImageData& dest);
