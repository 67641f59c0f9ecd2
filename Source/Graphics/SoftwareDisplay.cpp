#include "Graphics/SoftwareDisplay.h"

#include "Core/Logger.h"
#include "Graphics/ImageSources.h"
#include "Graphics/SurfaceRaster.h"
#include "Graphics/TCImage.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {
int32_t ByteOfMask(uint32_t mask) {
    return std::countr_zero(mask) / 8;
}
} // namespace

MemorySurface* SurfaceOf(TCImage* image) {
    if (!image)
        return nullptr;
    auto* surface = dynamic_cast<MemorySurface*>(image->Surface());
    return surface && !surface->IsReleased() ? surface : nullptr;
}

SoftwareDisplay::SoftwareDisplay(int bitsPerPixel)
    : format_(bitsPerPixel == 16 ? PixelFormat::Rgb565() : PixelFormat::Xrgb8888()) {}

SoftwareDisplay::~SoftwareDisplay() {
    LetGoOfPending();
}

bool SoftwareDisplay::SetUpBackBuffer(ImageSize size, bool fullScreen) {
    ClearFrames();
    backBuffer_ = MemorySurface::Create(size, format_);
    if (!backBuffer_) {
        SetInitFailure(u"there is not enough memory for the picture");
        return false;
    }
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

void SoftwareDisplay::Apply(MemorySurface& to, const DrawOp& op, const Rect* scissor) const {
    // Clipped to the screen, and to the target too, which is smaller than the
    // screen when an image is the render target.
    const Rect bounds =
        SurfaceRaster::Intersect({0, 0, screen_.width, screen_.height}, {0, 0, to.Width(), to.Height()});
    // Unscaled drawings are cut pixel for pixel, so the scissor simply narrows their bounds.
    const Rect within = scissor ? SurfaceRaster::Intersect(bounds, *scissor) : bounds;
    // Fills are clipped to their target only (an image may be larger than the screen).
    auto fill = [&](const Rect& rect) {
        SurfaceRaster::Fill(to, scissor ? SurfaceRaster::Intersect(rect, *scissor) : rect, op.value);
    };
    switch (op.kind) {
    case DrawOp::Kind::Blit: {
        int32_t x = op.dest.x, y = op.dest.y;
        Rect clipped = op.sourceRect;
        if (SurfaceRaster::ClipBlit(within, x, y, clipped))
            SurfaceRaster::CopyKeyed(to, x, y, *op.source, clipped, screen_.colourKey);
        break;
    }
    case DrawOp::Kind::Stretch:
        // The stretch rule depends on where the screen cuts the picture: the scissor only masks.
        SurfaceRaster::StretchKeyed(to, bounds, op.dest, *op.source, op.sourceRect, op.value,
                                    screen_.colourKey, scissor);
        break;
    case DrawOp::Kind::Fill:
        fill(op.dest);
        break;
    case DrawOp::Kind::Outline: {
        // One pixel wide; the right and bottom edges lie on x + width and y + height, so the
        // outline covers (width + 1) x (height + 1) pixels. The edges are worked out in 64 bits
        // and cut to the target before they become rectangles again: layout data may place an
        // outline anywhere.
        const int64_t x = op.dest.x, y = op.dest.y, w = op.dest.width, h = op.dest.height;
        const auto edge = [&](int64_t left, int64_t top, int64_t width, int64_t height) {
            const int64_t l = std::max<int64_t>(left, 0);
            const int64_t t = std::max<int64_t>(top, 0);
            const int64_t r = std::min<int64_t>(left + width, to.Width());
            const int64_t b = std::min<int64_t>(top + height, to.Height());
            if (r > l && b > t)
                fill({int32_t(l), int32_t(t), int32_t(r - l), int32_t(b - t)});
        };
        edge(x, y, w, 1);
        edge(x + w, y, 1, h + 1);
        edge(x, y + h, w, 1);
        edge(x, y, 1, h);
        break;
    }
    }
}

Rect SoftwareDisplay::Cover(const DrawOp& op) const {
    int64_t width = op.dest.width, height = op.dest.height;
    if (op.kind == DrawOp::Kind::Blit) {
        width = op.sourceRect.width;
        height = op.sourceRect.height;
    } else if (op.kind == DrawOp::Kind::Outline) {
        ++width;
        ++height;
    }
    // Far-off drawings must not overflow on the way to the screen's rectangle.
    const int64_t left = std::clamp<int64_t>(op.dest.x, -1, screen_.width + 1);
    const int64_t top = std::clamp<int64_t>(op.dest.y, -1, screen_.height + 1);
    const int64_t right = std::clamp<int64_t>(int64_t(op.dest.x) + width, -1, screen_.width + 1);
    const int64_t bottom = std::clamp<int64_t>(int64_t(op.dest.y) + height, -1, screen_.height + 1);
    return SurfaceRaster::Intersect(
        {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)},
        {0, 0, screen_.width, screen_.height});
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

void SoftwareDisplay::BeforeSurfaceChange(const MemorySurface&) {
    ComposePending();
}

bool SoftwareDisplay::OnlyThePictureChanged(const DrawOp& before, const DrawOp& now) {
    DrawOp same = before;
    same.stamp = now.stamp;
    return now.kind == DrawOp::Kind::Blit && same == now;
}

Rect SoftwareDisplay::ChangedPartOfBlit(const DrawOp& before, const DrawOp& now) const {
    // The same picture drawn at the same place: only what changed in it, where it lands.
    // (`now` is this frame's drawing, so its picture is alive.)
    const Rect inPicture =
        SurfaceRaster::Intersect(now.source->ChangeBetween(before.stamp, now.stamp), now.sourceRect);
    if (inPicture.IsEmpty())
        return {};
    DrawOp part = now;
    part.dest.x = int32_t(
        std::clamp<int64_t>(int64_t(now.dest.x) + inPicture.x - now.sourceRect.x, INT32_MIN, INT32_MAX));
    part.dest.y = int32_t(
        std::clamp<int64_t>(int64_t(now.dest.y) + inPicture.y - now.sourceRect.y, INT32_MIN, INT32_MAX));
    part.sourceRect = inPicture;
    return Cover(part);
}

bool SoftwareDisplay::ComposeChangedAreas() {
    const size_t newCount = pending_.size(), oldCount = last_.size();
    const size_t shorter = std::min(newCount, oldCount);
    size_t prefix = 0;
    while (prefix < shorter && pending_[prefix] == last_[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && pending_[newCount - 1 - suffix] == last_[oldCount - 1 - suffix])
        ++suffix;

    std::vector<Rect> areas;
    int64_t total = 0;
    auto add = [&](const Rect& area) {
        // An animation frame swapped in place gives the same area twice.
        if (area.IsEmpty() || (!areas.empty() && areas.back() == area))
            return;
        areas.push_back(area);
        total += int64_t(area.width) * area.height;
    };
    // Middles of the same length are compared drawing by drawing: a pixel that no differing
    // drawing touches sees the same drawings in the same order in both lists.
    const bool sameLength = newCount - suffix - prefix == oldCount - suffix - prefix;
    for (size_t i = prefix; i < oldCount - suffix; ++i) {
        const bool changed = !sameLength || !(pending_[i] == last_[i]);
        if (!changed)
            continue;
        if (sameLength && OnlyThePictureChanged(last_[i], pending_[i])) {
            add(ChangedPartOfBlit(last_[i], pending_[i]));
            continue;
        }
        add(Cover(last_[i]));
        if (sameLength)
            add(Cover(pending_[i]));
    }
    if (!sameLength) {
        for (size_t i = prefix; i < newCount - suffix; ++i)
            add(Cover(pending_[i]));
    }
    if (areas.size() > kMaxChangedAreas) {
        Rect joined{};
        for (const Rect& area : areas)
            joined = Union(joined, area);
        areas.assign(1, joined);
        total = int64_t(joined.width) * joined.height;
    }
    if (total * kMaxPartialShare > int64_t(screen_.width) * screen_.height)
        return false;

    LetGoOfPending();
    for (const Rect& area : areas) {
        for (const DrawOp& op : pending_) {
            if (!SurfaceRaster::Intersect(Cover(op), area).IsEmpty())
                Apply(*backBuffer_, op, &area);
        }
    }
    composed_ = pending_.size();
    changedAreas_ = std::move(areas);
    return true;
}

bool SoftwareDisplay::ComposeFrame() {
    const bool comparable = lastValid_ && !partlyComposed_;
    const bool same = comparable && pending_ == last_;
    changedAreas_.clear();
    if (same) {
        LetGoOfPending();
    } else if (!comparable || !ComposeChangedAreas()) {
        ComposePending();
        changedAreas_.assign(1, Rect{0, 0, screen_.width, screen_.height});
    }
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

void SoftwareDisplay::ResetRenderTarget() {
    target_ = nullptr;
}

std::unique_ptr<DisplaySurface> SoftwareDisplay::CreateSurface(ImageSize size, uint32_t format,
                                                               std::span<const uint8_t> encoded) {
    std::unique_ptr<MemorySurface> surface = MemorySurface::Create(size, format_);
    if (!surface) {
        Logger::Get().LogPlain(kLogError, u"Failed to create a display surface with the dimensions %dx%d.",
                               size.width, size.height);
        return nullptr;
    }
    WritePicture(*surface, format, encoded);
    return surface;
}

bool SoftwareDisplay::ReloadSurface(TCImage* image, ImageSize size, uint32_t format,
                                    std::span<const uint8_t> encoded) {
    auto* surface = image ? dynamic_cast<MemorySurface*>(image->Surface()) : nullptr;
    // The picture is written in the surface's own raster, so it must have the surface's size.
    if (!surface || size.width < 1 || size.height < 1 || encoded.empty() || size != surface->Size())
        return false;
    surface->Restore();
    WritePicture(*surface, format, encoded);
    return true;
}

void SoftwareDisplay::WritePicture(MemorySurface& surface, uint32_t format,
                                   std::span<const uint8_t> encoded) const {
    const PixelFormat& pixels = surface.Format();
    if (pixels.bitsPerPixel == 32) {
        DestImageData dest{surface.Pixels(),
                           surface.Pitch(),
                           4,
                           ByteOfMask(pixels.redMask),
                           ByteOfMask(pixels.greenMask),
                           ByteOfMask(pixels.blueMask),
                           surface.Width(),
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
