#include "Graphics/GraphicsTypes.h"

#include <bit>

namespace {
// Places an 8-bit channel into a mask by keeping its top bits.
uint32_t PackChannel(uint8_t value, uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    return (uint32_t(value) >> (8 - bits) << shift) & mask;
}

// Widens a channel back to 8 bits, repeating its top bits into the low ones.
uint8_t UnpackChannel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t value = (pixel & mask) >> shift;
    uint32_t wide = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        wide |= value << (8 - bits) >> filled;
    return uint8_t(wide);
}
} // namespace

uint32_t PixelFormat::FromRgb(uint8_t red, uint8_t green, uint8_t blue) const {
    return PackChannel(red, redMask) | PackChannel(green, greenMask) | PackChannel(blue, blueMask);
}

void PixelFormat::ToRgb(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    red = UnpackChannel(pixel, redMask);
    green = UnpackChannel(pixel, greenMask);
    blue = UnpackChannel(pixel, blueMask);
}
