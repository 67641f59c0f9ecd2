#include "Graphics/MemorySurface.h"

#include <cstring>

std::unique_ptr<MemorySurface> MemorySurface::Create(ImageSize size, const PixelFormat& format) {
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxDimension || size.height > kMaxDimension)
        return nullptr;
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)
        return nullptr;
    return std::unique_ptr<MemorySurface>(new MemorySurface(size, format));
}

MemorySurface::MemorySurface(ImageSize size, const PixelFormat& format)
    : DDrawSurface(size, format.bitsPerPixel), format_(format) {
    Restore();
}

void MemorySurface::Release() { std::vector<uint8_t>().swap(pixels_); }

void MemorySurface::Restore() {
    if (pixels_.empty())
        pixels_.assign(size_t(Pitch()) * size_t(Height()), 0);
}

uint32_t MemorySurface::PixelAt(int32_t x, int32_t y) const {
    if (IsReleased() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    const uint8_t* at = Row(y) + size_t(x) * format_.BytesPerPixel();
    if (format_.bitsPerPixel == 16) {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void MemorySurface::SetPixel(int32_t x, int32_t y, uint32_t value) {
    if (IsReleased() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    uint8_t* at = Row(y) + size_t(x) * format_.BytesPerPixel();
    if (format_.bitsPerPixel == 16) {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(at, &narrow, 2);
    } else {
        std::memcpy(at, &value, 4);
    }
}
