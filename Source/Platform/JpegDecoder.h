#pragma once
// Decodes a JPEG stream held in memory, one row of 8-bit RGB at a time (libjpeg-turbo). A
// corrupt stream ends decoding with a log line; it never ends the process.
#include <cstdint>
#include <memory>
#include <span>

class JpegDecoder {
public:
    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Most memory one stream may take while decoding (a progressive stream holds its whole
    // picture); an image of the game's 1024 x 768 screen needs a fraction of it.
    static constexpr long kMemoryLimit = 64L * 1024 * 1024;

    // Reads the header and starts decompressing to RGB. A stream whose own size is not the
    // expected one is refused before anything is decompressed, as is one that would need more
    // than the memory limit. The bytes must outlive the decoder.
    bool Open(std::span<const uint8_t> bytes, int32_t expectedWidth, int32_t expectedHeight);
    int32_t Width() const;
    int32_t Height() const;
    // Decodes the next row into Width() x 3 bytes; false when no row follows or the stream
    // turned out to be corrupt.
    bool ReadRow(uint8_t* rgb);

private:
    struct State;
    std::unique_ptr<State> state_;
};
