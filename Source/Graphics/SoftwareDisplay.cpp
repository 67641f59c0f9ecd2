#include "Graphics/SoftwareDisplay.h"

#include "App/Logger.h"
#include "Graphics/ImageSources.h"
#include "Graphics/SurfaceRaster.h"
#include "Graphics/TCImage.h"

#include <bit>

namespace {
int32_t ByteOfMask(uint32_t mask) { return std::countr_zero(mask) / 8; }
}  // namespace

MemorySurface* SurfaceOf(TCImage* image) {
    if (!image)
        return nullptr;
    auto* surface = dynamic_cast<MemorySurface*>(image->Surface());
    return surface && !surface->IsReleased() ? surface : nullptr;
}

SoftwareDisplay::SoftwareDisplay(int bitsPerPixel)
    : format_(bitsPerPixel == 16 ? PixelFormat::Rgb565() : PixelFormat::Xrgb8888()) {}

SoftwareDisplay::~SoftwareDisplay() { LetGoOfPending(); }

bool SoftwareDisplay::SetUpBackBuffer(ImageSize size, bool fullScreen) {
    ClearFrames();
    backBuffer_ = MemorySurface::Create(size, format_);
    if (!backBuffer_)
        return false;
    screen_ = {size.width, size.height, format_.ColourKey()};
    fullScreen_ = fullScreen;
    target_ = nullptr;
    return true;
}

void SoftwareDisplay::DropBackBuffer() {
    ClearFrames();
    backBuffer_.reset();
    target_ = nullptr;
}

void SoftwareDisplay::ClearFrames() {
    LetGoOfPending();
    pending_.clear();
    composed_ = 0;
    partlyComposed_ = false;
    last_.clear();
    lastValid_ = false;
}

void SoftwareDisplay::LetGoOfPending() const {
    for (size_t i = composed_; i < pending_.size(); ++i) {
        if (pending_[i].source)
            pending_[i].source->StopWatching(this);
    }
}

const MemorySurface* SoftwareDisplay::BackBuffer() const {
    ComposePending();
    return backBuffer_.get();
}

MemorySurface* SoftwareDisplay::Target() {
    if (target_)
        return SurfaceOf(target_);
    return backBuffer_.get();
}

void SoftwareDisplay::Draw(MemorySurface& to, const DrawOp& op) {
    if (&to != backBuffer_.get()) {
        Apply(to, op);
        return;
    }
    pending_.push_back(op);
    if (op.source)
        op.source->WatchChanges(this);
    if (pending_.size() - composed_ >= kMaxPendingOps) {
        ComposePending();
        pending_.clear();
        composed_ = 0;
    }
}

void SoftwareDisplay::Apply(MemorySurface& to, const DrawOp& op) const {
    // Clipped to the screen, and to the target too, which is smaller than the
    // screen when an image is the render target.
    const Rect bounds = SurfaceRaster::Intersect({0, 0, screen_.width, screen_.height}, {0, 0, to.Width(), to.Height()});
    switch (op.kind) {
    case DrawOp::Kind::Blit: {
        int32_t x = op.dest.x, y = op.dest.y;
        Rect clipped = op.sourceRect;
        if (SurfaceRaster::ClipBlit(bounds, x, y, clipped))
            SurfaceRaster::CopyKeyed(to, x, y, *op.source, clipped, screen_.colourKey);
        break;
    }
    case DrawOp::Kind::Stretch:
        SurfaceRaster::StretchKeyed(to, bounds, op.dest, *op.source, op.sourceRect, op.value, screen_.colourKey);
        break;
    case DrawOp::Kind::Fill:
        SurfaceRaster::Fill(to, op.dest, op.value);
        break;
    case DrawOp::Kind::Outline: {
        // One pixel wide; the right and bottom edges lie on x + width and y + height, so the
        // outline covers (width + 1) x (height + 1) pixels.
        const Rect& r = op.dest;
        SurfaceRaster::Fill(to, {r.x, r.y, r.width, 1}, op.value);
        SurfaceRaster::Fill(to, {r.x + r.width, r.y, 1, r.height + 1}, op.value);
        SurfaceRaster::Fill(to, {r.x, r.y + r.height, r.width, 1}, op.value);
        SurfaceRaster::Fill(to, {r.x, r.y, 1, r.height}, op.value);
        break;
    }
    }
}

void SoftwareDisplay::ComposePending() const {
    if (composed_ == pending_.size())
        return;
    // Let go first: a surface told twice would play the list again from inside the play.
    LetGoOfPending();
    for (size_t i = composed_; i < pending_.size(); ++i)
        Apply(*backBuffer_, pending_[i]);
    composed_ = pending_.size();
    partlyComposed_ = true;
}

void SoftwareDisplay::BeforeSurfaceChange(const MemorySurface&) { ComposePending(); }

bool SoftwareDisplay::ComposeFrame() {
    const bool same = lastValid_ && !partlyComposed_ && pending_ == last_;
    if (same)
        LetGoOfPending();
    else
        ComposePending();
    last_.swap(pending_);
    pending_.clear();
    composed_ = 0;
    partlyComposed_ = false;
    lastValid_ = backBuffer_ != nullptr;
    if (!same)
        ++composedFrames_;
    return !same;
}

bool SoftwareDisplay::Blit(int32_t x, int32_t y, TCImage* image, const Rect& source) {
    MemorySurface* from = SurfaceOf(image);
    MemorySurface* to = Target();
    if (!from || !to || !SurfaceRaster::SourceInside(source, *from))
        return false;
    Draw(*to, {DrawOp::Kind::Blit, from, from->ContentStamp(), {x, y, 0, 0}, source, 0});
    return true;
}

bool SoftwareDisplay::BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) {
    MemorySurface* from = SurfaceOf(image);
    MemorySurface* to = Target();
    if (!from || !to || source.IsEmpty() || dest.IsEmpty() || !SurfaceRaster::SourceInside(source, *from))
        return false;
    Draw(*to, {DrawOp::Kind::Stretch, from, from->ContentStamp(), dest, source, effects});
    return true;
}

bool SoftwareDisplay::DrawRectOutline(const Rect& rect, uint32_t colour) {
    MemorySurface* to = Target();
    if (!to)
        return false;
    Draw(*to, {DrawOp::Kind::Outline, nullptr, 0, rect, {}, colour});
    return true;
}

bool SoftwareDisplay::FillRect(const Rect& rect, uint32_t colour) {
    MemorySurface* to = Target();
    if (!to)
        return false;
    Draw(*to, {DrawOp::Kind::Fill, nullptr, 0, rect, {}, colour});
    return true;
}

bool SoftwareDisplay::Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) {
    MemorySurface* surface = SurfaceOf(image);
    if (!surface || !function)
        return false;
    SurfaceRaster::Recolour(*surface, rect, function);
    return true;
}

bool SoftwareDisplay::SetRenderTarget(TCImage* image) {
    if (!SurfaceOf(image))
        return false;
    target_ = image;
    return true;
}

void SoftwareDisplay::ResetRenderTarget() { target_ = nullptr; }

std::unique_ptr<DDrawSurface> SoftwareDisplay::CreateSurface(ImageSize size, uint32_t format,
                                                             std::span<const uint8_t> encoded) {
    std::unique_ptr<MemorySurface> surface = MemorySurface::Create(size, format_);
    if (!surface) {
        Logger::Get().LogPlain(kLogError, u"Failed to create DirectDraw surface with the dimensions %dx%d.", size.width,
                               size.height);
        return nullptr;
    }
    WritePicture(*surface, format, encoded);
    return surface;
}

bool SoftwareDisplay::ReloadSurface(TCImage* image, ImageSize size, uint32_t format, std::span<const uint8_t> encoded) {
    auto* surface = image ? dynamic_cast<MemorySurface*>(image->Surface()) : nullptr;
    // The picture is written in the surface's own raster, so it must have the surface's size.
    if (!surface || size.width < 1 || size.height < 1 || encoded.empty() || size != surface->Size())
        return false;
    surface->Restore();
    WritePicture(*surface, format, encoded);
    return true;
}

void SoftwareDisplay::WritePicture(MemorySurface& surface, uint32_t format, std::span<const uint8_t> encoded) const {
    const PixelFormat& pixels = surface.Format();
    if (pixels.bitsPerPixel == 32) {
        DestImageData dest{surface.Pixels(), surface.Pitch(), 4, ByteOfMask(pixels.redMask),
                           ByteOfMask(pixels.greenMask), ByteOfMask(pixels.blueMask), surface.Width(),
                           surface.Height()};
        DecodeImage(format, encoded, dest);
        return;
    }
    // Narrower displays: decode into a 24-bit bitmap (blue, green, red; rows padded to four
    // bytes), then convert every pixel to the display format.
    const int32_t pitch = (surface.Width() * 3 + 3) & ~3;
    std::vector<uint8_t> bitmap(size_t(pitch) * size_t(surface.Height()), 0);
    DestImageData dest{bitmap.data(), pitch, 3, 2, 1, 0, surface.Width(), surface.Height()};
    DecodeImage(format, encoded, dest);
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint8_t* in = bitmap.data() + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < surface.Width(); ++x, in += 3)
            surface.SetPixel(x, y, pixels.FromRgb(in[2], in[1], in[0]));
    }
}
