#include "Graphics/GraphicsMgr.h"

#include "Graphics/GraphicsPayloads.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/RefSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Graphics/TCFont.h"
#include "Graphics/TCImage.h"

#include <algorithm>
#include <utility>

namespace {
struct ImageInfo {
    ImageSize size;
    uint32_t format = 0;
};

// Width, height and format code; the encoded picture follows up to the end of the data.
bool ReadImageHeader(MemoryInBuffer& data, ImageInfo& info) {
    if (data.Remaining() < ImageHeader::kSize)
        return false;
    BinaryStream stream(data);
    ImageHeader header;
    TransferImageHeader(stream, header);
    // Sizes beyond the signed range can only come from damaged data; they become sizes that no
    // surface accepts.
    info.size = {int32_t(std::min<uint32_t>(header.width, INT32_MAX)),
                 int32_t(std::min<uint32_t>(header.height, INT32_MAX))};
    info.format = header.format;
    return true;
}

std::span<const uint8_t> RestOf(const MemoryInBuffer& data) {
    return {data.bytes + data.position, data.Remaining()};
}
} // namespace

GraphicsMgr& GraphicsMgr::Get() {
    static GraphicsMgr instance;
    return instance;
}

GraphicsMgr::GraphicsMgr() {
    SetBackEndFactory(nullptr);
}

GraphicsMgr::~GraphicsMgr() {
    Terminate();
}

void GraphicsMgr::SetDefaultBackEnd(DepthBackEndFactory factory) {
    defaultFactory_ = factory;
}

void GraphicsMgr::SetBackEndFactory(BackEndFactory factory) {
    if (factory)
        factory_ = std::move(factory);
    else
        factory_ = [this]() -> std::unique_ptr<DisplayBackEnd> {
            if (defaultFactory_)
                return defaultFactory_(displayDepth_);
            return std::make_unique<NullDisplay>(displayDepth_);
        };
}

bool GraphicsMgr::Init(PlatformWindow* window, bool fullScreen) {
    backEnd_.reset();
    initFailure_.clear();
    std::unique_ptr<DisplayBackEnd> backEnd = factory_();
    if (!backEnd) {
        initFailure_ = u"no display back end could be made";
        return false;
    }
    if (!backEnd->Init(window, fullScreen)) {
        initFailure_ = backEnd->InitFailure();
        backEnd->Shutdown();
        return false;
    }
    backEnd_ = std::move(backEnd);
    return true;
}

void GraphicsMgr::Terminate() {
    target_ = nullptr;
    releaseAfterFrame_ = false;
    releasedBytes_ = 0;
    if (!backEnd_)
        return;
    backEnd_->Shutdown();
    backEnd_.reset();
}

void GraphicsMgr::Prepare(TCImage* image) {
    DecodeIfReleased(image);
    if (!target_)
        image->SetLastShownFrame(frame_);
}

void GraphicsMgr::DecodeIfReleased(TCImage* image) {
    if (DisplaySurface* surface = image->Surface(); surface && surface->IsReleased())
        ReloadImage(image, false);
}

void GraphicsMgr::ReleaseImage(TCImage* image) {
    DisplaySurface* surface = image ? image->Surface() : nullptr;
    if (!surface || image == target_)
        return;
    if (!surface->IsReleased()) {
        const ImageSize size = surface->Size();
        releasedBytes_ += size_t(size.width) * size_t(size.height) * size_t(surface->BitsPerPixel() / 8);
        surface->Release();
    }
    image->SetPixelsAsDecoded(true);
}

void GraphicsMgr::ReleaseUnshownImages() {
    for (TCImage* image : LoadedImages()) {
        if (image->PixelsAsDecoded() && image->LastShownFrame() != frame_)
            ReleaseImage(image);
    }
}

bool GraphicsMgr::DrawCachedText(const CachedFontDraw* text) {
    if (!backEnd_ || !text || !text->Font())
        return false;
    TCImage* image = text->Font()->Image();
    if (!image)
        return false;
    Prepare(image);
    for (const CachedFontDraw::Entry& entry : text->Entries())
        backEnd_->Blit(entry.dest.x, entry.dest.y, image, entry.source);
    return true;
}

bool GraphicsMgr::DrawText(TCFont* font, std::u16string_view text, Point point) {
    if (!backEnd_ || !font || !font->Image())
        return false;
    TCImage* image = font->Image();
    Prepare(image);
    WalkText(*font, text, point,
             [&](Point dest, const Rect& source) { backEnd_->Blit(dest.x, dest.y, image, source); });
    return true;
}

bool GraphicsMgr::DrawTextClipped(TCFont* font, std::u16string_view text, Point point, const Rect& clip) {
    if (!backEnd_ || !font || !font->Image())
        return false;
    TCImage* image = font->Image();
    Prepare(image);
    WalkTextClipped(*font, text, point, clip,
                    [&](Point dest, const Rect& source) { backEnd_->Blit(dest.x, dest.y, image, source); });
    return true;
}

bool GraphicsMgr::DrawTextInRect(TCFont* font, std::u16string_view text, const Rect& rect) {
    return DrawTextClipped(font, text, {rect.x, rect.y}, rect);
}

std::unique_ptr<CachedFontDraw> GraphicsMgr::LayoutText(TCFont* font, std::u16string_view text,
                                                        const Rect& rect) {
    if (!backEnd_ || !font)
        return nullptr;
    auto layout = std::make_unique<CachedFontDraw>();
    if (!font->Image())
        return layout;
    const ImageSize size =
        WalkTextClipped(*font, text, {rect.x, rect.y}, rect, [&](Point dest, const Rect& source) {
            layout->AddEntry({dest, source});
        });
    layout->SetSize(size);
    layout->SetFont(FontHandle(font));
    return layout;
}

bool GraphicsMgr::BlitStretched(const Rect& dest, TCImage* image, const Rect& source, uint32_t effects) {
    if (!backEnd_ || !image)
        return false;
    Prepare(image);
    return backEnd_->BlitStretched(dest, image, source, effects);
}

bool GraphicsMgr::Blit(Point point, TCImage* image, const Rect& source) {
    if (!backEnd_ || !image)
        return false;
    Prepare(image);
    return backEnd_->Blit(point.x, point.y, image, source);
}

bool GraphicsMgr::DrawSpriteWithEffects(Point point, RefSprite* sprite, uint32_t effects) {
    if (!backEnd_ || !sprite || !sprite->Image())
        return false;
    Prepare(sprite->Image());
    const Rect frame = sprite->FrameRect(0);
    return backEnd_->BlitStretched({point.x, point.y, frame.width, frame.height}, sprite->Image(), frame,
                                   effects);
}

bool GraphicsMgr::DrawSprite(Point point, RefSprite* sprite) {
    if (!backEnd_ || !sprite || !sprite->Image())
        return false;
    Prepare(sprite->Image());
    return backEnd_->Blit(point.x, point.y, sprite->Image(), sprite->FrameRect(0));
}

bool GraphicsMgr::DrawSpriteFrameStretched(const Rect& dest, RefSprite* sprite, uint32_t frame) {
    if (!backEnd_ || !sprite || !sprite->Image())
        return false;
    Prepare(sprite->Image());
    return backEnd_->BlitStretched(dest, sprite->Image(), sprite->FrameRect(frame), 0);
}

bool GraphicsMgr::DrawSpriteCropped(const Rect& rect, RefSprite* sprite) {
    if (!backEnd_ || !sprite || !sprite->Image())
        return false;
    Prepare(sprite->Image());
    Rect frame = sprite->FrameRect(0);
    frame.width = std::min(frame.width, rect.width);
    frame.height = std::min(frame.height, rect.height);
    return backEnd_->Blit(rect.x, rect.y, sprite->Image(), frame);
}

bool GraphicsMgr::DrawRectOutline(const Rect& rect, uint32_t colour) {
    return backEnd_ && backEnd_->DrawRectOutline(rect, colour);
}

bool GraphicsMgr::FillRect(const Rect& rect, uint32_t colour) {
    return backEnd_ && backEnd_->FillRect(rect, colour);
}

bool GraphicsMgr::Recolour(TCImage* image, const Rect& rect, const RecolourFunction& function) {
    if (!backEnd_ || !image)
        return false;
    DecodeIfReleased(image);
    if (!backEnd_->Recolour(image, rect, function))
        return false;
    image->SetPixelsAsDecoded(false);
    return true;
}

bool GraphicsMgr::SetRenderTarget(TCImage* image) {
    if (!backEnd_ || !image)
        return false;
    DecodeIfReleased(image);
    if (!backEnd_->SetRenderTarget(image))
        return false;
    image->SetPixelsAsDecoded(false);
    target_ = image;
    return true;
}

void GraphicsMgr::ResetRenderTarget() {
    target_ = nullptr;
    if (backEnd_)
        backEnd_->ResetRenderTarget();
}

std::unique_ptr<TCImage> GraphicsMgr::CreateImage(uint32_t id, MemoryInBuffer& data) {
    ImageInfo info;
    if (!backEnd_ || !ReadImageHeader(data, info))
        return nullptr;
    auto image = std::make_unique<TCImageImpl>(id);
    // The image exists even when no surface could be made for it; drawing it does nothing.
    image->SetSurface(backEnd_->CreateSurface(info.size, info.format, RestOf(data)));
    return image;
}

std::unique_ptr<TCFont> GraphicsMgr::CreateFont(uint32_t id, MemoryInBuffer& data) {
    if (!backEnd_)
        return nullptr;
    return ParseFont(id, data);
}

std::unique_ptr<RefSprite> GraphicsMgr::CreateSprite(uint32_t id, MemoryInBuffer& data) {
    if (!backEnd_)
        return nullptr;
    return ParseSprite(id, data);
}

bool GraphicsMgr::ReloadImageData(TCImage* image, MemoryInBuffer& data) {
    ImageInfo info;
    if (!backEnd_ || !image || !ReadImageHeader(data, info))
        return false;
    if (!backEnd_->ReloadSurface(image, info.size, info.format, RestOf(data)))
        return false;
    image->SetPixelsAsDecoded(true);
    return true;
}

bool GraphicsMgr::RecreateImage(TCImage* image, MemoryInBuffer& data) {
    ImageInfo info;
    // The whole 12-byte header is needed; anything shorter leaves the image as it was.
    if (!backEnd_ || !image || !ReadImageHeader(data, info))
        return false;
    image->TakeSurface();
    image->SetSurface(backEnd_->CreateSurface(info.size, info.format, RestOf(data)));
    image->SetPixelsAsDecoded(true);
    return image->Surface() != nullptr;
}

void GraphicsMgr::ReleaseImageSurfaces(const std::vector<TCImage*>& images) {
    for (TCImage* image : images) {
        if (image && image->Surface())
            image->Surface()->Release();
    }
}

bool GraphicsMgr::Present(bool clearAfter) {
    if (!backEnd_)
        return true;
    if (!backEnd_->Present())
        return false;
    if (std::exchange(releaseAfterFrame_, false))
        ReleaseUnshownImages();
    ++frame_;
    if (clearAfter) {
        const ScreenInfo screen = backEnd_->GetScreenInfo();
        backEnd_->FillRect({0, 0, screen.width, screen.height}, 0xFF);
    }
    return true;
}

ScreenInfo GraphicsMgr::GetScreenInfo() const {
    return backEnd_ ? backEnd_->GetScreenInfo() : ScreenInfo{};
}

bool GraphicsMgr::IsFullScreen() const {
    return backEnd_ && backEnd_->IsFullScreen();
}

bool GraphicsMgr::SurfacesLost() const {
    return backEnd_ && backEnd_->SurfacesLost();
}

void GraphicsMgr::ClearSurfacesLost() {
    if (backEnd_)
        backEnd_->ClearSurfacesLost();
}
