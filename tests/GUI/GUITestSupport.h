#pragma once
// Shared fixtures of the GUI tests: a drawing port with made-up sprites and fonts that records
// what is drawn, a log sink that keeps the lines, and a fixture that starts the GUI manager afresh.
#include "Core/Logger.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/LayoutData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Sprites are rectangles of a given size; a font's glyphs are all `glyphWidth` wide and the font
// is `height` high. Every drawing call is recorded as text; while a render target is set the
// record starts with "target <sprite>: ".
class FakeGUIGraphics : public GUIGraphics {
public:
    struct Font {
        int32_t height = 20;
        int32_t glyphWidth = 10;
    };

    std::map<uint32_t, GUISize> sprites;
    std::map<uint32_t, Font> fonts;
    std::vector<std::string> drawn;
    std::vector<uint32_t> reloaded;
    uint32_t target = 0;

    void AddSprite(uint32_t id, int32_t width, int32_t height) { sprites[id] = {width, height}; }
    void AddFont(uint32_t id, int32_t height, int32_t glyphWidth = 10) { fonts[id] = {height, glyphWidth}; }
    // Number of records that contain the text.
    int CountDrawn(const std::string& text) const;

    bool HasSprite(uint32_t id) override { return sprites.contains(id); }
    bool HasFont(uint32_t id) override { return fonts.contains(id); }
    GUISize SpriteSize(uint32_t id) override { return sprites.contains(id) ? sprites[id] : GUISize{}; }
    std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t spriteId) override;
    int32_t FontHeight(uint32_t id) override { return fonts.contains(id) ? fonts[id].height : 0; }
    int32_t MeasureWidth(uint32_t id, std::u16string_view text) override;
    std::u16string WrapText(uint32_t id, const std::u16string& text, Rect area) override;
    std::unique_ptr<GUITextLayout> LayoutText(uint32_t id, const std::u16string& text, Rect area) override;
    void DrawSprite(Point at, uint32_t id) override;
    void DrawText(uint32_t id, const std::u16string& text, Point at) override;
    void DrawTextInRect(uint32_t id, std::u16string_view text, Rect area) override;
    void DrawRectOutline(Rect rect, uint32_t colour) override;
    void FillRect(Rect rect, uint32_t colour) override;
    bool SetRenderTargetToSpriteImage(uint32_t id) override;
    void ResetRenderTarget() override { target = 0; }
    void ReloadSpriteImage(uint32_t id) override { reloaded.push_back(id); }

    void Record(const std::string& what);
};

// Keeps every log line written while it is installed (installed once per process).
class LogCapture {
public:
    static LogCapture& Get();
    void Clear() { lines.clear(); }
    bool Contains(std::u16string_view text) const;
    std::vector<std::u16string> lines;
};

// Starts every test with an initialised, empty GUI manager and the fake drawing port.
class GUITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GUIMgr& gui = GUIMgr::Get();
    FakeGUIGraphics gfx;
};

std::string Narrow8(std::u16string_view text);

// Record builders for small fixtures.
ControlRecord ButtonRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite = 0,
                           bool isStatic = false);
ControlRecord SpriteRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite, bool isStatic = false);
ControlRecord LabelRecord(std::u16string name, int32_t x, int32_t y, std::u16string text, uint32_t font);
ControlRecord TextBoxRecord(std::u16string name, int32_t x, int32_t y, uint32_t font, int32_t width);
