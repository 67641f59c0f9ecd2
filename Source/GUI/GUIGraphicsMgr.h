#pragma once
// The GUI's drawing port over the game's graphics and resource managers. Resources are fetched by
// id on first use and their handles kept until ReleaseResources (the GUI manager's shutdown).
#include "GUI/GUIGraphics.h"

#include <memory>

class GUIGraphicsMgr final : public GUIGraphics {
public:
    GUIGraphicsMgr();
    ~GUIGraphicsMgr() override;

    bool HasSprite(uint32_t spriteId) override;
    bool HasFont(uint32_t fontId) override;
    GUISize SpriteSize(uint32_t spriteId) override;
    std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t spriteId) override;
    int32_t FontHeight(uint32_t fontId) override;
    int32_t MeasureWidth(uint32_t fontId, std::u16string_view text) override;
    std::u16string WrapText(uint32_t fontId, const std::u16string& text, Rect area) override;
    std::unique_ptr<GUITextLayout> LayoutText(uint32_t fontId, const std::u16string& text,
                                              Rect area) override;
    void DrawSprite(Point at, uint32_t spriteId) override;
    void DrawSpriteStretched(Rect area, uint32_t spriteId) override;
    void DrawText(uint32_t fontId, const std::u16string& text, Point at) override;
    void DrawTextInRect(uint32_t fontId, std::u16string_view text, Rect area) override;
    void DrawRectOutline(Rect rect, uint32_t colour) override;
    void FillRect(Rect rect, uint32_t colour) override;
    bool SetRenderTargetToSpriteImage(uint32_t spriteId) override;
    void ResetRenderTarget() override;
    void ReloadSpriteImage(uint32_t spriteId) override;
    void ReleaseResources() override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache;
};
