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
    void AfterLoad() override;
    void SetPosition(int32_t px, int32_t py) override;
    ControlData SaveData() const override { return LabelData{text, font}; }
    void LoadData(const ControlData& data) override;

    void SetText(const std::u16string& newText);
    void SetFont(uint32_t fontId);
    void SetTextAndFont(const std::u16string& newText, uint32_t fontId);
    // Centres the text across the screen, and keeps it centred in every language until the label
    // is moved.
    void CentreAcrossScreen();
    // The text as set (English for a designed text) and as shown, in the player's language.
    const std::u16string& GetText() const { return text; }
    const std::u16string& GetShownText() const { return shown; }
    void OnLanguageChanged() override { LayOut(); }
    uint32_t GetFont() const { return font; }
    // The font and the left edge the shown text is drawn with: a translation with no room for
    // itself in the label's font takes the smaller font of the same face, and a label centred
    // across the screen stays centred on its shown text.
    uint32_t GetShownFont() const { return shownFont_; }
    int32_t GetShownX() const { return x + shift_; }

private:
    // Lays the text out in the rectangle from the label's corner the size of the screen.
    void LayOut();
    // The font and left edge for a translated text.
    void FitTranslation();

    std::u16string text;
    std::u16string shown;
    uint32_t font = 0;
    uint32_t shownFont_ = 0;
    int32_t shift_ = 0;    // of the shown text from x
    bool centred_ = false; // placed centred across the screen for its text in its font
    std::unique_ptr<GUITextLayout> laidOut;
};
