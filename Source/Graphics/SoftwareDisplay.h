#pragma once
// The drawing half of every display back end: the back buffer in memory, the render target,
// blits, fills, outlines, recolouring and image surfaces. A back end adds the device: how it
// starts, stops and shows the back buffer.
#include "Graphics/DDrawInterface.h"
#include "Graphics/MemorySurface.h"

#include <memory>

class SoftwareDisplay : public DDrawInterface {
public:
    explicit SoftwareDisplay(int bitsPerPixel);

    bool BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) override;
    bool Blit(int32_t x, int32_t y, TCImage* image, const Rect& source) override;
    bool DrawRectOutline(const Rect& rect, uint32_t colour) override;
    bool FillRect(const Rect& rect, uint32_t colour) override;
    bool Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) override;
    bool SetRenderTarget(TCImage* image) override;
    void ResetRenderTarget() override;
    std::unique_ptr<DDrawSurface> CreateSurface(ImageSize size, uint32_t format,
                                                std::span<const uint8_t> encoded) override;
    bool ReloadSurface(TCImage* image, ImageSize size, uint32_t format, std::span<const uint8_t> encoded) override;
    ScreenInfo GetScreenInfo() const override { return screen_; }
    bool IsFullScreen() const override { return fullScreen_; }

    const PixelFormat& Format() const { return format_; }
    // The frame being composed (null before Init).
    const MemorySurface* BackBuffer() const { return backBuffer_.get(); }

protected:
    // Makes the back buffer and the screen description; false when no buffer can be made.
    bool SetUpBackBuffer(ImageSize size, bool fullScreen);
    void DropBackBuffer();
    MemorySurface* MutableBackBuffer() { return backBuffer_.get(); }

private:
    // The surface drawing goes to: the render target image's, or the back buffer.
    MemorySurface* Target();
    // Writes a decoded picture into a surface in its byte order.
    void WritePicture(MemorySurface& surface, uint32_t format, std::span<const uint8_t> encoded) const;

    PixelFormat format_;
    std::unique_ptr<MemorySurface> backBuffer_;
    TCImage* target_ = nullptr;
    ScreenInfo screen_{0, 0, kMagentaRgb};
    bool fullScreen_ = false;
};

// The surface of an image when it is one of ours and holds memory, else null.
MemorySurface* SurfaceOf(TCImage* image);
