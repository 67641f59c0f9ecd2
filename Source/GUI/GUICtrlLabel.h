#pragma once
// A piece of text laid out with a font. Labels take no input.
#include "GUI/GUIControl.h"
#include "GUI/GUIGraphics.h"

#include <memory>

class GUICtrlLabel : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlLabel;

    Rect GetRect() const override;
    void Draw() override;
    bool IsInteractive() const override { return false; }
    uint32_t GetType() const override { return kCtrlLabel; }
    void AfterLoad() override { LayOut(); }
    void SetPosition(int32_t px, int32_t py) override;
    ControlData SaveData() const override { return LabelData{text, font}; }
    void LoadData(const ControlData& data) override;

    void SetText(const std::u16string& newText);
    void SetFont(uint32_t fontId);
    void SetTextAndFont(const std::u16string& newText, uint32_t fontId);
    // The text as set (English for a designed text) and as shown, in the player's language.
    const std::u16string& GetText() const { return text; }
    const std::u16string& GetShownText() const { return shown; }
    void OnLanguageChanged() override { LayOut(); }
    uint32_t GetFont() const { return font; }

private:
    // Lays the text out in the rectangle from the label's corner the size of the screen.
    void LayOut();

    std::u16string text;
    std::u16string shown;
    uint32_t font = 0;
    std::unique_ptr<GUITextLayout> laidOut;
};
