#pragma once
// A surface in ordinary memory, in the display's pixel format: the back buffer and every image.
// All drawing is done by our own code over these, so the null display and the SDL display draw
// exactly the same pixels.
#include "App/Geometry.h"
#include "Graphics/DDrawInterface.h"

#include <memory>
#include <vector>

class MemorySurface final : public DDrawSurface {
public:
    // Largest width or height of one surface.
    static constexpr int32_t kMaxDimension = 4096;

    // A cleared surface, or null when the size is empty or too large.
    static std::unique_ptr<MemorySurface> Create(ImageSize size, const PixelFormat& format);

    void Release() override;
    bool IsReleased() const override { return pixels_.empty(); }
    // Gives a released surface its (cleared) memory back.
    void Restore();

    const PixelFormat& Format() const { return format_; }
    int32_t Width() const { return Size().width; }
    int32_t Height() const { return Size().height; }
    int32_t Pitch() const { return Width() * format_.BytesPerPixel(); }
    // Writing access; it forgets what is known about the surface's colour-key pixels.
    uint8_t* Row(int32_t y) {
        keyKnown_ = false;
        return pixels_.data() + size_t(y) * size_t(Pitch());
    }
    const uint8_t* Row(int32_t y) const { return pixels_.data() + size_t(y) * size_t(Pitch()); }
    uint8_t* Pixels() {
        keyKnown_ = false;
        return pixels_.data();
    }
    const uint8_t* Pixels() const { return pixels_.data(); }

    uint32_t PixelAt(int32_t x, int32_t y) const;
    // Whether any pixel equals the colour key. Worked out on first use after a change, so a
    // picture without transparent pixels (a background) is copied as plain rows.
    bool HasColourKey(uint32_t colourKey) const;
    void SetPixel(int32_t x, int32_t y, uint32_t value);

private:
    MemorySurface(ImageSize size, const PixelFormat& format);

    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    mutable bool keyKnown_ = false;
    mutable bool hasKey_ = true;
    mutable uint32_t knownKey_ = 0;
};
