#pragma once
// Decodes a JPEG stream held in memory, one row of 8-bit RGB at a time (libjpeg-turbo). A
// corrupt stream ends decoding with a log line; it never ends the process.
#include "Graphics/JpegRowDecoder.h"

#include <cstdint>
#include <memory>
#include <span>

class JpegDecoder final : public JpegRowDecoder {
public:
    JpegDecoder();
    ~JpegDecoder() override;
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // The factory the application installs for the image sources.
    static std::unique_ptr<JpegRowDecoder> Create() { return std::make_unique<JpegDecoder>(); }

    // Most memory one stream may take while decoding (a progressive stream holds its whole
    // picture); an image of the game's 1024 x 768 screen needs a fraction of it.
    static constexpr long kMemoryLimit = 64L * 1024 * 1024;

    bool Open(std::span<const uint8_t> bytes, int32_t expectedWidth, int32_t expectedHeight) override;
    int32_t Width() const override;
    int32_t Height() const override;
    bool ReadRow(uint8_t* rgb) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
