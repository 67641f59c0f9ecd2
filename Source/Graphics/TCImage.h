#pragma once
// An image resource: a rectangle of pixels held in a display surface.
#include "Graphics/DisplayBackEnd.h"
#include "Resources/Resource.h"

#include <memory>

class TCImage : public Resource {
public:
    using Resource::Resource;
    uint32_t TypeCode() const override { return kResourceImage; }

    // The surface's size, or {0, 0} without a surface.
    virtual ImageSize Size() const = 0;
    virtual DisplaySurface* Surface() const = 0;
    virtual void SetSurface(std::unique_ptr<DisplaySurface> surface) = 0;
    // Hands the surface object over (the image is left without one).
    virtual std::unique_ptr<DisplaySurface> TakeSurface() = 0;

    // Whether the pixels are still the picture decoded from the image's data, nothing painted
    // into them since. Only such an image may give its pixels back while it is not shown: they
    // are decoded again when it is next drawn.
    bool PixelsAsDecoded() const { return asDecoded_; }
    void SetPixelsAsDecoded(bool asDecoded) { asDecoded_ = asDecoded; }
    // The last frame the image was drawn on the screen in, as the graphics manager counts them.
    uint64_t LastShownFrame() const { return lastShown_; }
    void SetLastShownFrame(uint64_t frame) { lastShown_ = frame; }

private:
    bool asDecoded_ = true;
    uint64_t lastShown_ = 0;
};

class TCImageImpl final : public TCImage {
public:
    using TCImage::TCImage;

    ImageSize Size() const override { return surface_ ? surface_->Size() : ImageSize{}; }
    DisplaySurface* Surface() const override { return surface_.get(); }
    void SetSurface(std::unique_ptr<DisplaySurface> surface) override { surface_ = std::move(surface); }
    std::unique_ptr<DisplaySurface> TakeSurface() override { return std::move(surface_); }

private:
    std::unique_ptr<DisplaySurface> surface_;
};
