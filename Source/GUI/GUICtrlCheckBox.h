#pragma once
// A box that flips its check mark on a left click and tells its screen through the toggle action.
#include "GUI/GUIControl.h"

class GUICtrlCheckBox : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlCheckBox;

    using ToggleAction = void (*)(GUICtrlCheckBox* box);

    Rect GetRect() const override;
    bool OnMouseDown(uint32_t button, int32_t x, int32_t y) override;
    bool OnMouseEnter() override;
    bool OnMouseLeave() override;
    void Draw() override;
    bool IsInteractive() const override { return true; }
    uint32_t GetType() const override { return kCtrlCheckBox; }
    // Centres the mark on the box.
    void AfterLoad() override;
    ControlData SaveData() const override { return CheckBoxData{normalSprite, hoverSprite, markSprite}; }
    void LoadData(const ControlData& data) override;

    uint32_t normalSprite = 0;
    uint32_t hoverSprite = 0;
    uint32_t markSprite = 0;
    int32_t markOffsetX = 0;
    int32_t markOffsetY = 0;
    bool hover = false;
    bool checked = false;
    ToggleAction toggleAction = nullptr;
};
