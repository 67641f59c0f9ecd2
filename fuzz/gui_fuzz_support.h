#pragma once
// A drawing port for the layout fuzzers: sprites 100 to 131 and fonts 140 to 149 exist with sizes
// taken from their ids, so the bytes can reach every control's layout and drawing code. Outlines
// and fills go to the real software display (on the null device), where layout data decides the
// rectangles.
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMgr.h"
#include "media_fuzz_support.h"

#include <initializer_list>

class FuzzGUIGraphics final : public GUIGraphics {
public:
    bool HasSprite(uint32_t id) override { return id >= 100 && id < 132; }
    bool HasFont(uint32_t id) override { return id >= 140 && id < 150; }
    GUISize SpriteSize(uint32_t id) override {
        return HasSprite(id) ? GUISize{static_cast<int32_t>(id % 7) * 9, static_cast<int32_t>(id % 5) * 11}
                             : GUISize{};
    }
    std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t id) override {
        return HasSprite(id) ? std::make_unique<Animation>(SpriteSize(id)) : nullptr;
    }
    int32_t FontHeight(uint32_t id) override { return HasFont(id) ? static_cast<int32_t>(id % 10) * 3 : 0; }
    int32_t MeasureWidth(uint32_t id, std::u16string_view text) override {
        return HasFont(id) ? static_cast<int32_t>(text.size()) * 7 : 0;
    }
    std::u16string WrapText(uint32_t, const std::u16string& text, Rect) override { return text; }
    std::unique_ptr<GUITextLayout> LayoutText(uint32_t id, const std::u16string& text, Rect) override {
        if (!HasFont(id))
            return nullptr;
        return std::make_unique<Text>(GUISize{MeasureWidth(id, text), FontHeight(id)});
    }
    void DrawSprite(Point, uint32_t) override {}
    void DrawText(uint32_t, const std::u16string&, Point) override {}
    void DrawTextInRect(uint32_t, std::u16string_view, Rect) override {}
    void DrawRectOutline(Rect rect, uint32_t colour) override {
        GraphicsMgr::Get().DrawRectOutline(rect, colour);
    }
    void FillRect(Rect rect, uint32_t colour) override { GraphicsMgr::Get().FillRect(rect, colour); }
    bool SetRenderTargetToSpriteImage(uint32_t id) override { return HasSprite(id); }
    void ResetRenderTarget() override {}
    void ReloadSpriteImage(uint32_t) override {}

private:
    struct Animation final : GUIAnimation {
        explicit Animation(GUISize s) : size(s) {}
        void Update(float) override {}
        void Restart() override {}
        float SecondsToNextFrame() const override { return 0.1f; }
        Rect CurrentFrameRect() const override { return {0, 0, size.width, size.height}; }
        bool HasImage() const override { return true; }
        void Draw(Point) const override {}
        void DrawMirrored(Point) const override {}
        GUISize size;
    };
    struct Text final : GUITextLayout {
        explicit Text(GUISize s) : size(s) {}
        GUISize GetSize() const override { return size; }
        void Draw() const override {}
        GUISize size;
    };
};

inline void StartFuzzGUI() {
    static FuzzGUIGraphics graphics;
    static bool started = [] {
        StartNullGraphics();
        SetGUIGraphics(&graphics);
        return GUIMgr::Get().Initialize(nullptr);
    }();
    (void)started;
}

// Runs a screen for a few frames with a click, a key and typing, as a player would.
inline void ExerciseLayout(GUILayout& layout) {
    layout.HookUpControls();
    layout.Enter();
    GUIMgr::Get().SetMousePos(512, 384);
    layout.TrackHover();
    layout.Update(0.3f);
    layout.CacheStaticControls();
    GUIMessageMouseDown down(kGUIMouseLeft, 512, 384);
    GUIMessageMouseUp up(kGUIMouseLeft, 100, 100);
    GUIMessageKeyChar typed(u'a');
    GUIMessageKeyDown back(vk::kBack);
    for (const GUIMessage* message : std::initializer_list<const GUIMessage*>{&down, &typed, &back, &up})
        layout.HandleMessage(message);
    layout.Draw();
    GraphicsMgr::Get().Present(false); // composes what was drawn
    layout.ReleaseBackground();
}
