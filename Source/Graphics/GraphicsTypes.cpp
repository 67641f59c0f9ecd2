#include "Graphics/GraphicsTypes.h"

uint32_t PixelFormat::FromRgb(uint8_t red, uint8_t green, uint8_t blue) const {
    return PixelChannel(redMask).Pack(red) | PixelChannel(greenMask).Pack(green) |
           PixelChannel(blueMask).Pack(blue);
}

void PixelFormat::ToRgb(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    red = PixelChannel(redMask).Unpack(pixel);
    green = PixelChannel(greenMask).Unpack(pixel);
    blue = PixelChannel(blueMask).Unpack(pixel);
}
