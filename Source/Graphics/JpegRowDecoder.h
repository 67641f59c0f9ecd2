#pragma once
// What the image sources need to read a JPEG stream: its size, then one row of 8-bit RGB at a
// time. The platform layer provides the real decoder and the application installs it; without
// one, JPEG images decode to nothing (with a log line) and every other image format still works.
#include <cstdint>
#include <memory>
#include <span>

class JpegRowDecoder {
public:
    virtual ~JpegRowDecoder() = default;
    // Reads the header and starts decompressing to RGB. A stream whose own size is not the
    // expected one is refused before anything is decompressed, as is one that would need more
    // memory than the decoder allows. The bytes must outlive the decoder.
    virtual bool Open(std::span<const uint8_t> bytes, int32_t expectedWidth, int32_t expectedHeight) = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Decodes the next row into Width() x 3 bytes; false when no row follows or the stream
    // turned out to be corrupt.
    virtual bool ReadRow(uint8_t* rgb) = 0;
};

using JpegDecoderFactory = std::unique_ptr<JpegRowDecoder> (*)();

// Installs the decoder JPEG images are read with (null: none).
void SetJpegDecoderFactory(JpegDecoderFactory factory);
// A new decoder, or null (logged) when none is installed.
std::unique_ptr<JpegRowDecoder> MakeJpegDecoder();
