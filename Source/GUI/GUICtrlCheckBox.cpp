#include "GUI/GUICtrlCheckBox.h"

#include "GUI/GUIGraphics.h"
#include "GUI/GUIMessage.h"

Rect GUICtrlCheckBox::GetRect() const {
    GUISize size = GetGUIGraphics().SpriteSize(hover && hoverSprite ? hoverSprite : normalSprite);
    return {x, y, size.width, size.height};
}

bool GUICtrlCheckBox::OnMouseDown(uint32_t button, int32_t, int32_t) {
    if (button == kGUIMouseLeft) {
        checked = !checked;
        if (toggleAction)
            toggleAction(this);
    }
    return true;
}

bool GUICtrlCheckBox::OnMouseEnter() {
    hover = true;
    return true;
}

bool GUICtrlCheckBox::OnMouseLeave() {
    hover = false;
    return true;
}

void GUICtrlCheckBox::Draw() {
    GUIGraphics& gfx = GetGUIGraphics();
    gfx.DrawSprite({x, y}, hover && hoverSprite ? hoverSprite : normalSprite);
    if (checked && markSprite)
        gfx.DrawSprite({x + markOffsetX, y + markOffsetY}, markSprite);
}

void GUICtrlCheckBox::AfterLoad() {
    markOffsetX = 0;
    markOffsetY = 0;
    if (!normalSprite || !markSprite)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    GUISize box = gfx.SpriteSize(normalSprite);
    GUISize mark = gfx.SpriteSize(markSprite);
    markOffsetX = static_cast<int32_t>((box.width - mark.width) * 0.5f);
    markOffsetY = static_cast<int32_t>((box.height - mark.height) * 0.5f);
}

void GUICtrlCheckBox::LoadData(const ControlData& data) {
    const auto& d = std::get<CheckBoxData>(data);
    hover = false;
    checked = false;
    toggleAction = nullptr;
    normalSprite = SpriteOrNone(d.normalSprite);
    hoverSprite = SpriteOrNone(d.hoverSprite);
    markSprite = SpriteOrNone(d.markSprite);
}
