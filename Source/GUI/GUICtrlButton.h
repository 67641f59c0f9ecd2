#pragma once
// A push button with normal, hover and pressed sprites and an optional caption. It clicks when the
// left button is released over it after being pressed on it; with auto-repeat it clicks at the
// press and then repeatedly while held.
#include "GUI/GUIControl.h"

class GUICtrlButton : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlButton;

    using ClickAction = void (*)(GUICtrlButton* button);

    // Seconds between repeats of a held auto-repeat button; the first repeat waits twice as long.
    static constexpr float kRepeatInterval = 0.1875f;

    Rect GetRect() const override;
    bool OnMouseDown(uint32_t button, int32_t x, int32_t y) override;
    bool OnMouseUp(uint32_t button, int32_t x, int32_t y) override;
    bool OnMouseUpElsewhere(uint32_t button, int32_t x, int32_t y) override;
    bool OnMouseEnter() override;
    bool OnMouseLeave() override;
    void Draw() override;
    bool IsInteractive() const override { return true; }
    uint32_t GetType() const override { return kCtrlButton; }
    void Update(float elapsedSeconds) override;
    ControlData SaveData() const override;
    void LoadData(const ControlData& data) override;

    const std::u16string& GetCaption() const { return caption; }
    // The caption in the player's language.
    std::u16string GetShownCaption() const;
    // The font the caption is drawn in: the button's font, or the smaller font of the same face
    // for a translated caption too wide for the button.
    uint32_t GetCaptionFont() const;

    void* userData = nullptr; // screens keep what the action needs here (a scroll button's list)
    uint32_t normalSprite = 0;
    uint32_t hoverSprite = 0;
    uint32_t pressedSprite = 0;
    uint32_t font = 0;
    std::u16string caption;
    bool pressed = false;      // the left button went down here and has not come up
    bool shownPressed = false; // pressed and the pointer is on it
    bool hover = false;
    bool autoRepeat = false;
    float repeatTimer = 0;
    ClickAction clickAction = nullptr;

private:
    void Click();
};
