#pragma once
// Small value types shared by the graphics manager, its back ends and the image decoders.
#include <bit>
#include <cstdint>
#include <functional>

struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

struct ScreenInfo {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t colourKey = 0; // magenta in the display's pixel format
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// Effect flags of stretched blits. The rotations exclude each other: the first one set in this
// order wins. The picture is rotated (clockwise) first, then mirrored as it appears on screen.
enum BlitEffect : uint32_t {
    kEffectMirrorLeftRight = 1,
    kEffectMirrorTopBottom = 2,
    kEffectRotate90 = 4,
    kEffectRotate180 = 8,
    kEffectRotate270 = 16,
};

// Image payload format codes.
enum ImageFormat : uint32_t {
    kImageRawRgb = 0,
    kImageJpeg = 1,
    kImageRunLength = 2,
};

// Colours handed to a recolour function and returned by it: red in the low byte, green in the
// second, blue in the third.
using RecolourFunction = std::function<uint32_t(uint32_t)>;
constexpr uint32_t kMagentaRgb = 0xFF00FF;

constexpr uint32_t PackRgb(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Where one colour channel lies in a display pixel. Packing keeps an 8-bit value's top bits;
// unpacking widens them back to 8 bits by repeating them into the low ones.
struct PixelChannel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    constexpr explicit PixelChannel(uint32_t channelMask)
        : mask(channelMask), shift(channelMask ? std::countr_zero(channelMask) : 0),
          bits(std::popcount(channelMask)) {}

    constexpr uint32_t Pack(uint8_t value) const {
        return bits == 0 ? 0 : (uint32_t(value) >> (8 - bits) << shift) & mask;
    }
    constexpr uint8_t Unpack(uint32_t pixel) const {
        if (bits == 0)
            return 0;
        const uint32_t value = (pixel & mask) >> shift;
        uint32_t wide = value << (8 - bits);
        for (int filled = bits; filled < 8; filled += bits)
            wide |= value << (8 - bits) >> filled;
        return uint8_t(wide);
    }
};

// A display pixel layout: 32-bit XRGB8888 or 16-bit RGB565.
struct PixelFormat {
    int bitsPerPixel = 32;
    uint32_t redMask = 0xFF0000;
    uint32_t greenMask = 0x00FF00;
    uint32_t blueMask = 0x0000FF;

    static constexpr PixelFormat Xrgb8888() { return {32, 0xFF0000, 0x00FF00, 0x0000FF}; }
    static constexpr PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }

    int BytesPerPixel() const { return bitsPerPixel / 8; }
    // Magenta in this format: the red mask combined with the blue mask.
    uint32_t ColourKey() const { return redMask | blueMask; }
    // Display pixel value for 8-bit channels, and back (16-bit channels widen by replicating
    // their top bits, so the key converts to magenta exactly).
    uint32_t FromRgb(uint8_t red, uint8_t green, uint8_t blue) const;
    void ToRgb(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};
