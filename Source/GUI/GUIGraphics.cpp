#include "GUI/GUIGraphics.h"

namespace {

// Knows no resources and draws nothing.
class NullGUIGraphics final : public GUIGraphics {
public:
    bool HasSprite(uint32_t) override { return false; }
    bool HasFont(uint32_t) override { return false; }
    GUISize SpriteSize(uint32_t) override { return {}; }
    std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t) override { return nullptr; }
    int32_t FontHeight(uint32_t) override { return 0; }
    int32_t MeasureWidth(uint32_t, std::u16string_view) override { return 0; }
    std::u16string WrapText(uint32_t, const std::u16string& text, Rect) override { return text; }
    std::unique_ptr<GUITextLayout> LayoutText(uint32_t, const std::u16string&, Rect) override {
        return nullptr;
    }
    void DrawSprite(Point, uint32_t) override {}
    void DrawText(uint32_t, const std::u16string&, Point) override {}
    void DrawTextInRect(uint32_t, std::u16string_view, Rect) override {}
    void DrawRectOutline(Rect, uint32_t) override {}
    void FillRect(Rect, uint32_t) override {}
    bool SetRenderTargetToSpriteImage(uint32_t) override { return false; }
    void ResetRenderTarget() override {}
    void ReloadSpriteImage(uint32_t) override {}
};

NullGUIGraphics nullGraphics;
GUIGraphics* installed = nullptr;

} // namespace

GUIGraphics& GetGUIGraphics() {
    return installed ? *installed : nullGraphics;
}

void SetGUIGraphics(GUIGraphics* graphics) {
    installed = graphics;
}
