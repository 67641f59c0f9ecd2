#pragma once
// What the field painter draws on: sprites by resource id (a clip rectangle, when given, limits
// what is drawn), texts, filled rectangles, the measures of a font, and where the mouse points.
// ScreenFieldCanvas draws through the resource and graphics managers; tests record instead.
#include "Core/Geometry.h"

#include <cstdint>
#include <string_view>

class FieldCanvas {
public:
    virtual ~FieldCanvas() = default;
    virtual bool HasSprite(int spriteId) = 0;
    // The frame a looping sprite shows after `seconds` of animation.
    virtual int SpriteFrameAt(int spriteId, float seconds) = 0;
    virtual void DrawSprite(int spriteId, int frame, Point at, const Rect* clip) = 0;
    virtual void DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) = 0;
    virtual void FillRect(const Rect& rect, uint32_t colour) = 0;
    virtual int TextWidth(int fontId, std::u16string_view text) = 0;
    virtual int FontHeight(int fontId) = 0;
    virtual Point MousePosition() = 0;
    // The whole screen, at the size the display has now.
    virtual Rect ScreenRect() = 0;
};

class ScreenFieldCanvas : public FieldCanvas {
public:
    // The one the in-game screen paints on.
    static ScreenFieldCanvas& Get();

    bool HasSprite(int spriteId) override;
    int SpriteFrameAt(int spriteId, float seconds) override;
    void DrawSprite(int spriteId, int frame, Point at, const Rect* clip) override;
    void DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) override;
    void FillRect(const Rect& rect, uint32_t colour) override;
    int TextWidth(int fontId, std::u16string_view text) override;
    int FontHeight(int fontId) override;
    Point MousePosition() override;
    Rect ScreenRect() override;

    // The part of a frame of the given size at `at` that lies inside `clip`, as the source
    // rectangle within the frame and the point it is drawn at; false when nothing is inside.
    static bool ClipFrame(Rect frame, Point at, const Rect& clip, Rect& source, Point& to);
};

// Paints nothing: folds every drawing call into a number, so that two paintings of a field
// that would put the same pixels on screen give the same number and (all but certainly) two
// that would not give different ones. Measures and the mouse come from the canvas it stands for.
class FingerprintCanvas : public FieldCanvas {
public:
    explicit FingerprintCanvas(FieldCanvas& measures) : measures_(measures) {}

    uint64_t Value() const { return value_; }

    bool HasSprite(int spriteId) override { return measures_.HasSprite(spriteId); }
    int SpriteFrameAt(int spriteId, float seconds) override {
        return measures_.SpriteFrameAt(spriteId, seconds);
    }
    void DrawSprite(int spriteId, int frame, Point at, const Rect* clip) override;
    void DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) override;
    void FillRect(const Rect& rect, uint32_t colour) override;
    int TextWidth(int fontId, std::u16string_view text) override { return measures_.TextWidth(fontId, text); }
    int FontHeight(int fontId) override { return measures_.FontHeight(fontId); }
    Point MousePosition() override { return measures_.MousePosition(); }
    Rect ScreenRect() override { return measures_.ScreenRect(); }

    // Folds one more value in (FNV-1a over its bytes).
    void Add(uint64_t value);
    void Add(const Rect* clip);

private:
    FieldCanvas& measures_;
    uint64_t value_ = 14695981039346656037ull;
};
