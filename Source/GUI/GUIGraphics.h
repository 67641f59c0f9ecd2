#pragma once
// The drawing and resource services the GUI uses, in the GUI's own terms. Controls keep resource
// identifiers (0 = none) and ask this port for sizes, text metrics and drawing. The game installs
// the port that forwards to the graphics and resource managers; without one, a null port knows no
// resources and draws nothing, so the whole GUI runs headless.
#include "Core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct GUISize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const GUISize&, const GUISize&) = default;
};

// Text laid out once and drawn many times.
class GUITextLayout {
public:
    virtual ~GUITextLayout() = default;
    virtual GUISize GetSize() const = 0;
    virtual void Draw() const = 0;
};

// The frame and time state of one sprite.
class GUIAnimation {
public:
    virtual ~GUIAnimation() = default;
    virtual void Update(float elapsedSeconds) = 0;
    virtual void Restart() = 0;
    // Seconds until the picture next changes; infinite for a still one.
    virtual float SecondsToNextFrame() const = 0;
    virtual Rect CurrentFrameRect() const = 0; // all zero without a sprite
    virtual bool HasImage() const = 0;
    virtual void Draw(Point at) const = 0;         // the current frame at its own size
    virtual void DrawMirrored(Point at) const = 0; // the same, mirrored left to right
};

class GUIGraphics {
public:
    virtual ~GUIGraphics() = default;

    // Whether the id names a resource of that kind.
    virtual bool HasSprite(uint32_t spriteId) = 0;
    virtual bool HasFont(uint32_t fontId) = 0;

    // Size of a sprite's first frame; 0 by 0 for a missing sprite.
    virtual GUISize SpriteSize(uint32_t spriteId) = 0;
    virtual std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t spriteId) = 0;

    virtual int32_t FontHeight(uint32_t fontId) = 0;
    virtual int32_t MeasureWidth(uint32_t fontId, std::u16string_view text) = 0;
    virtual std::u16string WrapText(uint32_t fontId, const std::u16string& text, Rect area) = 0;
    // Null for a missing font.
    virtual std::unique_ptr<GUITextLayout> LayoutText(uint32_t fontId, const std::u16string& text,
                                                      Rect area) = 0;

    virtual void DrawSprite(Point at, uint32_t spriteId) = 0;
    // The sprite's first frame stretched over `area`; a port that cannot stretch draws it at the
    // corner at its own size.
    virtual void DrawSpriteStretched(Rect area, uint32_t spriteId) { DrawSprite({area.x, area.y}, spriteId); }
    virtual void DrawText(uint32_t fontId, const std::u16string& text, Point at) = 0;
    virtual void DrawTextInRect(uint32_t fontId, std::u16string_view text, Rect area) = 0;
    virtual void DrawRectOutline(Rect rect, uint32_t colour) = 0;
    virtual void FillRect(Rect rect, uint32_t colour) = 0;

    // Drawing goes into the image behind the sprite until ResetRenderTarget.
    virtual bool SetRenderTargetToSpriteImage(uint32_t spriteId) = 0;
    virtual void ResetRenderTarget() = 0;
    // Gives the image behind the sprite its picture from the data file back, wiping what was
    // painted on it (at the latest when it is next drawn).
    virtual void ReloadSpriteImage(uint32_t spriteId) = 0;

    // Drops whatever the port holds of the resources (called before the resources go away).
    virtual void ReleaseResources() {}
};

// The installed port, or the null port. The GUI does not own an installed port.
GUIGraphics& GetGUIGraphics();
void SetGUIGraphics(GUIGraphics* graphics);

// The id when it names a resource of that kind, else 0 (the control then goes without it).
inline uint32_t SpriteOrNone(uint32_t spriteId) {
    return GetGUIGraphics().HasSprite(spriteId) ? spriteId : 0;
}
inline uint32_t FontOrNone(uint32_t fontId) {
    return GetGUIGraphics().HasFont(fontId) ? fontId : 0;
}
