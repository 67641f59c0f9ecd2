#include "GUI/GUIGraphicsMgr.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "Resources/ResourceMgr.h"

#include <unordered_map>

namespace {

class CachedTextLayout final : public GUITextLayout {
public:
    explicit CachedTextLayout(std::unique_ptr<CachedFontDraw> text) : laidOut(std::move(text)) {}
    GUISize GetSize() const override {
        ImageSize size = laidOut->Size();
        return {size.width, size.height};
    }
    void Draw() const override { GraphicsMgr::Get().DrawCachedText(laidOut.get()); }

private:
    std::unique_ptr<CachedFontDraw> laidOut;
};

class SpriteAnimation final : public GUIAnimation {
public:
    explicit SpriteAnimation(SpriteHandle sprite) : animation(std::move(sprite)) {}
    void Update(float elapsedSeconds) override { animation.Update(elapsedSeconds); }
    void Restart() override { animation.Restart(); }
    float SecondsToNextFrame() const override { return animation.SecondsToNextFrame(); }
    Rect CurrentFrameRect() const override { return animation.CurrentFrameRect(); }
    bool HasImage() const override { return animation.Image() != nullptr; }
    void Draw(Point at) const override {
        GraphicsMgr::Get().Blit(at, animation.Image(), animation.CurrentFrameRect());
    }
    void DrawMirrored(Point at) const override {
        Rect frame = animation.CurrentFrameRect();
        GraphicsMgr::Get().BlitStretched({at.x, at.y, frame.width, frame.height}, animation.Image(), frame,
                                         kEffectMirrorLeftRight);
    }

private:
    AnimSprite animation;
};

} // namespace

// Handles by id; an empty handle records that the id names no resource of that kind, so a missing
// resource is not looked up in the data files again every frame.
struct GUIGraphicsMgr::Cache {
    std::unordered_map<uint32_t, SpriteHandle> sprites;
    std::unordered_map<uint32_t, FontHandle> fonts;

    RefSprite* Sprite(uint32_t id) {
        if (id == 0)
            return nullptr;
        auto it = sprites.find(id);
        if (it == sprites.end())
            it = sprites.emplace(id, ResourceMgr::Get().GetSprite(id)).first;
        return it->second.Get();
    }
    TCFont* Font(uint32_t id) {
        if (id == 0)
            return nullptr;
        auto it = fonts.find(id);
        if (it == fonts.end())
            it = fonts.emplace(id, ResourceMgr::Get().GetFont(id)).first;
        return it->second.Get();
    }
};

GUIGraphicsMgr::GUIGraphicsMgr() : cache(std::make_unique<Cache>()) {}
GUIGraphicsMgr::~GUIGraphicsMgr() = default;

bool GUIGraphicsMgr::HasSprite(uint32_t spriteId) {
    return cache->Sprite(spriteId) != nullptr;
}
bool GUIGraphicsMgr::HasFont(uint32_t fontId) {
    return cache->Font(fontId) != nullptr;
}

GUISize GUIGraphicsMgr::SpriteSize(uint32_t spriteId) {
    RefSprite* sprite = cache->Sprite(spriteId);
    if (!sprite)
        return {};
    Rect frame = sprite->FrameRect(0);
    return {frame.width, frame.height};
}

std::unique_ptr<GUIAnimation> GUIGraphicsMgr::CreateAnimation(uint32_t spriteId) {
    if (!cache->Sprite(spriteId))
        return nullptr;
    return std::make_unique<SpriteAnimation>(cache->sprites[spriteId]);
}

int32_t GUIGraphicsMgr::FontHeight(uint32_t fontId) {
    TCFont* font = cache->Font(fontId);
    return font ? font->Height() : 0;
}

int32_t GUIGraphicsMgr::MeasureWidth(uint32_t fontId, std::u16string_view text) {
    TCFont* font = cache->Font(fontId);
    return font ? font->MeasureWidth(text) : 0;
}

std::u16string GUIGraphicsMgr::WrapText(uint32_t fontId, const std::u16string& text, Rect area) {
    TCFont* font = cache->Font(fontId);
    return font ? font->WrapText(text, area) : text;
}

std::unique_ptr<GUITextLayout> GUIGraphicsMgr::LayoutText(uint32_t fontId, const std::u16string& text,
                                                          Rect area) {
    TCFont* font = cache->Font(fontId);
    if (!font)
        return nullptr;
    std::unique_ptr<CachedFontDraw> laidOut = GraphicsMgr::Get().LayoutText(font, text, area);
    if (!laidOut)
        return nullptr;
    return std::make_unique<CachedTextLayout>(std::move(laidOut));
}

void GUIGraphicsMgr::DrawSprite(Point at, uint32_t spriteId) {
    if (RefSprite* sprite = cache->Sprite(spriteId))
        GraphicsMgr::Get().DrawSprite(at, sprite);
}

void GUIGraphicsMgr::DrawSpriteStretched(Rect area, uint32_t spriteId) {
    if (RefSprite* sprite = cache->Sprite(spriteId))
        GraphicsMgr::Get().DrawSpriteFrameStretched(area, sprite, 0);
}

void GUIGraphicsMgr::DrawText(uint32_t fontId, const std::u16string& text, Point at) {
    if (TCFont* font = cache->Font(fontId))
        GraphicsMgr::Get().DrawText(font, text, at);
}

void GUIGraphicsMgr::DrawTextInRect(uint32_t fontId, std::u16string_view text, Rect area) {
    if (TCFont* font = cache->Font(fontId))
        GraphicsMgr::Get().DrawTextInRect(font, text, area);
}

void GUIGraphicsMgr::DrawRectOutline(Rect rect, uint32_t colour) {
    GraphicsMgr::Get().DrawRectOutline(rect, colour);
}

void GUIGraphicsMgr::FillRect(Rect rect, uint32_t colour) {
    GraphicsMgr::Get().FillRect(rect, colour);
}

bool GUIGraphicsMgr::SetRenderTargetToSpriteImage(uint32_t spriteId) {
    RefSprite* sprite = cache->Sprite(spriteId);
    return sprite && sprite->Image() && GraphicsMgr::Get().SetRenderTarget(sprite->Image());
}

void GUIGraphicsMgr::ResetRenderTarget() {
    GraphicsMgr::Get().ResetRenderTarget();
}

void GUIGraphicsMgr::ReloadSpriteImage(uint32_t spriteId) {
    RefSprite* sprite = cache->Sprite(spriteId);
    if (!sprite)
        return;
    // Decoding waits until the picture is drawn again: a screen that is left may not be shown
    // again for a long time.
    GraphicsMgr::Get().ReleaseImage(sprite->Image());
}

void GUIGraphicsMgr::ReleaseResources() {
    cache->sprites.clear();
    cache->fonts.clear();
}
