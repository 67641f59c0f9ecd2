#include "Graphics/MemorySurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

std::unique_ptr<MemorySurface> MemorySurface::Create(ImageSize size, const PixelFormat& format) {
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxDimension || size.height > kMaxDimension)
        return nullptr;
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)
        return nullptr;
    return std::unique_ptr<MemorySurface>(new MemorySurface(size, format));
}

MemorySurface::MemorySurface(ImageSize size, const PixelFormat& format)
    : DisplaySurface(size, format.bitsPerPixel), format_(format) {
    Restore();
}

MemorySurface::~MemorySurface() {
    if (reader_)
        TellReader();
}

uint64_t MemorySurface::NextStamp() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void MemorySurface::RenewStamp() const {
    priorStamp_ = stamp_;
    stamp_ = NextStamp();
    lastChange_ = pendingChange_;
    pendingChange_ = {};
    stampStale_ = false;
}

Rect MemorySurface::ChangeBetween(uint64_t before, uint64_t after) const {
    if (before == priorStamp_ && after == stamp_ && before != 0)
        return lastChange_;
    return WholeArea();
}

void MemorySurface::TellReader() const {
    SurfaceReader* reader = reader_;
    reader_ = nullptr;
    reader->BeforeSurfaceChange(*this);
}

void MemorySurface::WatchChanges(SurfaceReader* reader) const {
    if (reader_ && reader_ != reader)
        TellReader();
    reader_ = reader;
}

void MemorySurface::Release() {
    Touch(WholeArea());
    std::vector<uint8_t>().swap(pixels_);
}

bool MemorySurface::HasColourKey(uint32_t colourKey) const {
    if (keyKnown_ && knownKey_ == colourKey)
        return hasKey_;
    bool found = false;
    const size_t count = pixels_.size() / size_t(format_.BytesPerPixel());
    if (format_.bitsPerPixel == 16) {
        const auto* p = reinterpret_cast<const uint16_t*>(pixels_.data());
        found = std::find(p, p + count, uint16_t(colourKey)) != p + count;
    } else {
        const auto* p = reinterpret_cast<const uint32_t*>(pixels_.data());
        found = std::find(p, p + count, colourKey) != p + count;
    }
    keyKnown_ = true;
    knownKey_ = colourKey;
    hasKey_ = found;
    return found;
}

void MemorySurface::Restore() {
    Touch(WholeArea());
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
    // One pixel is cheap to account for exactly, so a picture touched pixel by pixel (recoloured)
    // keeps what is known about its key pixels and tells where it changed.
    if (keyKnown_) {
        const uint32_t mask = format_.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if ((value & mask) == (knownKey_ & mask))
            hasKey_ = true;
        else if (PixelAt(x, y) == (knownKey_ & mask))
            keyKnown_ = false; // that may have been the last one
    }
    NoteWrite({x, y, 1, 1});
    uint8_t* at = pixels_.data() + size_t(y) * size_t(Pitch()) + size_t(x) * format_.BytesPerPixel();
    if (format_.bitsPerPixel == 16) {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(at, &narrow, 2);
    } else {
        std::memcpy(at, &value, 4);
    }
}
