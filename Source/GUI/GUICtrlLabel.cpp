#include "GUI/GUICtrlLabel.h"

#include "Core/Translate.h"

Rect GUICtrlLabel::GetRect() const {
    if (!font || !laidOut)
        return {x, y, 0, 0};
    GUISize size = laidOut->GetSize();
    return {x, y, size.width, size.height};
}

void GUICtrlLabel::Draw() {
    if (laidOut)
        laidOut->Draw();
}

void GUICtrlLabel::SetPosition(int32_t px, int32_t py) {
    GUIControl::SetPosition(px, py);
    LayOut();
}

void GUICtrlLabel::LoadData(const ControlData& data) {
    const auto& d = std::get<LabelData>(data);
    text = d.text;
    font = FontOrNone(d.font);
}

void GUICtrlLabel::SetText(const std::u16string& newText) {
    text = newText;
    LayOut();
}

void GUICtrlLabel::SetFont(uint32_t fontId) {
    font = fontId;
    LayOut();
}

void GUICtrlLabel::SetTextAndFont(const std::u16string& newText, uint32_t fontId) {
    text = newText;
    font = fontId;
    LayOut();
}

void GUICtrlLabel::LayOut() {
    shown = Tr(text);
    laidOut = font ? GetGUIGraphics().LayoutText(font, shown, {x, y, kScreenWidth, kScreenHeight}) : nullptr;
}
