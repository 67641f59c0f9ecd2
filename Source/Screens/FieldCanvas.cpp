#include "Screens/FieldCanvas.h"

#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "Resources/ResourceMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// The length of one round of a sprite's animation; 0 when it does not repeat.
float CycleSeconds(const RefSprite& sprite) {
    const std::vector<SpriteFrame>& frames = sprite.Frames();
    float total = 0;
    for (const SpriteFrame& frame : frames)
        total += std::max(frame.time, 0.0f);
    if (sprite.Mode() == kSpriteBackAndForth && frames.size() > 2) {
        for (size_t i = 1; i + 1 < frames.size(); ++i)
            total += std::max(frames[i].time, 0.0f);
    } else if (sprite.Mode() != kSpriteLoop && sprite.Mode() != kSpriteBackAndForth) {
        return 0;
    }
    return total;
}
} // namespace

ScreenFieldCanvas& ScreenFieldCanvas::Get() {
    static ScreenFieldCanvas canvas;
    return canvas;
}

bool ScreenFieldCanvas::HasSprite(int spriteId) {
    return static_cast<bool>(ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId)));
}

int ScreenFieldCanvas::SpriteFrameAt(int spriteId, float seconds) {
    SpriteHandle sprite = ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId));
    if (!sprite || sprite->FrameCount() <= 1 || seconds <= 0)
        return 0;
    // Only the position within the current round matters; a long-running animation is not
    // replayed from its start.
    const float cycle = CycleSeconds(*sprite);
    if (cycle > 0)
        seconds = std::fmod(seconds, cycle);
    AnimSprite animation(sprite);
    animation.Restart();
    animation.Update(seconds);
    return static_cast<int>(animation.Frame());
}

bool ScreenFieldCanvas::ClipFrame(Rect frame, Point at, const Rect& clip, Rect& source, Point& to) {
    const int32_t left = std::max(at.x, clip.x);
    const int32_t top = std::max(at.y, clip.y);
    const int32_t right = std::min(at.x + frame.width, clip.x + clip.width);
    const int32_t bottom = std::min(at.y + frame.height, clip.y + clip.height);
    if (right <= left || bottom <= top)
        return false;
    source = {frame.x + (left - at.x), frame.y + (top - at.y), right - left, bottom - top};
    to = {left, top};
    return true;
}

void ScreenFieldCanvas::DrawSprite(int spriteId, int frame, Point at, const Rect* clip) {
    SpriteHandle sprite = ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId));
    if (!sprite || !sprite->Image() || sprite->FrameCount() == 0)
        return;
    const uint32_t index = frame < 0 ? 0 : std::min(static_cast<uint32_t>(frame), sprite->FrameCount() - 1);
    Rect source = sprite->FrameRect(index);
    Point to = at;
    if (clip && !ClipFrame(source, at, *clip, source, to))
        return;
    GraphicsMgr::Get().Blit(to, sprite->Image(), source);
}

void ScreenFieldCanvas::DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    if (!font)
        return;
    if (clip)
        GraphicsMgr::Get().DrawTextClipped(font.Get(), text, at, *clip);
    else
        GraphicsMgr::Get().DrawText(font.Get(), text, at);
}

void ScreenFieldCanvas::FillRect(const Rect& rect, uint32_t colour) {
    GraphicsMgr::Get().FillRect(rect, colour);
}

int ScreenFieldCanvas::TextWidth(int fontId, std::u16string_view text) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    return font ? font->MeasureWidth(text) : 0;
}

int ScreenFieldCanvas::FontHeight(int fontId) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    return font ? font->Height() : 0;
}

Point ScreenFieldCanvas::MousePosition() {
    return GUIMgr::Get().GetMousePos();
}

Rect ScreenFieldCanvas::ScreenRect() {
    const ScreenInfo info = GraphicsMgr::Get().GetScreenInfo();
    if (info.width <= 0 || info.height <= 0)
        return {0, 0, kScreenWidth, kScreenHeight};
    return {0, 0, info.width, info.height};
}

void FingerprintCanvas::Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        value_ ^= (value >> (8 * i)) & 0xFFu;
        value_ *= 1099511628211ull;
    }
}

void FingerprintCanvas::Add(const Rect* clip) {
    if (!clip) {
        Add(uint64_t{0});
        return;
    }
    Add(uint64_t{1});
    Add(static_cast<uint32_t>(clip->x) | uint64_t{static_cast<uint32_t>(clip->y)} << 32);
    Add(static_cast<uint32_t>(clip->width) | uint64_t{static_cast<uint32_t>(clip->height)} << 32);
}

void FingerprintCanvas::DrawSprite(int spriteId, int frame, Point at, const Rect* clip) {
    Add(uint64_t{1} << 56 | static_cast<uint32_t>(spriteId));
    Add(static_cast<uint32_t>(frame));
    Add(static_cast<uint32_t>(at.x) | uint64_t{static_cast<uint32_t>(at.y)} << 32);
    Add(clip);
}

void FingerprintCanvas::DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) {
    Add(uint64_t{2} << 56 | static_cast<uint32_t>(fontId));
    Add(text.size());
    for (char16_t unit : text)
        Add(unit);
    Add(static_cast<uint32_t>(at.x) | uint64_t{static_cast<uint32_t>(at.y)} << 32);
    Add(clip);
}

void FingerprintCanvas::FillRect(const Rect& rect, uint32_t colour) {
    Add(uint64_t{3} << 56 | colour);
    Add(&rect);
}
