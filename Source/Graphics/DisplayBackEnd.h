#pragma once
// The display back end behind the graphics manager: a 1024 x 768 back buffer, image surfaces,
// colour-keyed and stretched blits, fills, outlines, recolouring, render targets, presenting
// and the lost-surface signal.
#include "Core/Geometry.h"
#include "Graphics/GraphicsTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class PlatformWindow;
class TCImage;

// The display memory of one image. Release gives the memory back but keeps the object, so the
// image can be given its pixels again later.
class DisplaySurface {
public:
    DisplaySurface(ImageSize size, int bitsPerPixel) : size_(size), bitsPerPixel_(bitsPerPixel) {}
    virtual ~DisplaySurface() = default;
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    virtual void Release() = 0;
    virtual bool IsReleased() const = 0;

    ImageSize Size() const { return size_; }
    int BitsPerPixel() const { return bitsPerPixel_; }

private:
    ImageSize size_;
    int bitsPerPixel_;
};

class DisplayBackEnd {
public:
    virtual ~DisplayBackEnd() = default;

    virtual bool Init(PlatformWindow* window, bool fullScreen) = 0;
    virtual void Shutdown() = 0;
    // Shows the back buffer. False when the display could not take the frame; SurfacesLost then
    // tells whether the display memory was lost (and has been restored empty).
    virtual bool Present() = 0;
    virtual bool SurfacesLost() const { return surfacesLost_; }
    virtual void ClearSurfacesLost() { surfacesLost_ = false; }

    virtual bool BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) = 0;
    virtual bool Blit(int32_t x, int32_t y, TCImage* image, const Rect& source) = 0;
    virtual bool DrawRectOutline(const Rect& rect, uint32_t colour) = 0;
    virtual bool FillRect(const Rect& rect, uint32_t colour) = 0;
    virtual bool Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) = 0;
    virtual bool SetRenderTarget(TCImage* image) = 0;
    virtual void ResetRenderTarget() = 0;
    // A new image surface holding the decoded picture, or null (logged) when none can be made.
    virtual std::unique_ptr<DisplaySurface> CreateSurface(ImageSize size, uint32_t format,
                                                          std::span<const uint8_t> encoded) = 0;
    // Gives the image's surface its memory back if it was released and decodes the picture again.
    virtual bool ReloadSurface(TCImage* image, ImageSize size, uint32_t format,
                               std::span<const uint8_t> encoded) = 0;
    virtual ScreenInfo GetScreenInfo() const = 0;
    virtual bool IsFullScreen() const = 0;

    // For tests of the repair path: the next `count` presents fail as though the display memory
    // had been lost.
    void SimulateLostPresents(int count) { simulatedLosses_ = count; }

    // Why the last Init failed, in the words of the system underneath; empty when it did not say.
    const std::u16string& InitFailure() const { return initFailure_; }

protected:
    void SetInitFailure(std::u16string reason) { initFailure_ = std::move(reason); }
    void SetSurfacesLost() { surfacesLost_ = true; }
    bool TakeSimulatedLoss() {
        if (simulatedLosses_ <= 0)
            return false;
        --simulatedLosses_;
        return true;
    }

private:
    std::u16string initFailure_;
    bool surfacesLost_ = false;
    int simulatedLosses_ = 0;
};
