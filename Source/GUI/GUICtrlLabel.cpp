#include "GUI/GUICtrlLabel.h"

#include "Core/ResourceIds.h"
#include "Core/Translate.h"
#include "GUI/GUILayout.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A centred heading keeps this far from the sides of the text area.
constexpr int32_t kCentredMargin = 16;
} // namespace

Rect GUICtrlLabel::GetRect() const {
    if (!shownFont_ || !laidOut)
        return {GetShownX(), y, 0, 0};
    GUISize size = laidOut->GetSize();
    return {GetShownX(), y, size.width, size.height};
}

void GUICtrlLabel::Draw() {
    if (laidOut)
        laidOut->Draw();
}

void GUICtrlLabel::AfterLoad() {
    // The layout data keeps no mark of centring: a text that sits centred across the screen (to a
    // pixel of rounding) was placed so.
    centred_ = false;
    if (font && !text.empty()) {
        const int32_t width = GetGUIGraphics().MeasureWidth(font, text);
        centred_ = std::abs(x - (kScreenWidth - width) / 2) <= 1;
    }
    LayOut();
}

void GUICtrlLabel::SetPosition(int32_t px, int32_t py) {
    GUIControl::SetPosition(px, py);
    centred_ = false;
    LayOut();
}

void GUICtrlLabel::CentreAcrossScreen() {
    GUIControl::SetPosition((kScreenWidth - GetHitRect().width) / 2, y);
    centred_ = true;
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

void GUICtrlLabel::FitTranslation() {
    GUIGraphics& gfx = GetGUIGraphics();
    const uint32_t smaller = FontOrNone(ResourceIds::SmallerFontOf(font));
    const Rect area = owner ? owner->TextArea() : Rect{0, 0, kScreenWidth, kScreenHeight};
    if (centred_) {
        if (smaller && gfx.MeasureWidth(font, shown) > area.width - 2 * kCentredMargin)
            shownFont_ = smaller;
        shift_ = std::max(area.x, (kScreenWidth - gfx.MeasureWidth(shownFont_, shown)) / 2) - x;
        return;
    }
    if (!owner)
        return;
    // A text with no room to its right takes the smaller font, and when that is not enough it
    // moves left as far as it needs, up to the edge of the text area.
    int32_t lines = 1;
    for (size_t i = 0; i + 1 < shown.size(); ++i)
        lines += shown[i] == u'\n' ? 1 : 0;
    const int32_t h = gfx.FontHeight(font);
    const int32_t room = owner->RoomRightOf(this, {x, y}, h + (lines - 1) * (h + h / 2));
    if (smaller && gfx.MeasureWidth(font, shown) > room)
        shownFont_ = smaller;
    const int32_t width = gfx.MeasureWidth(shownFont_, shown);
    if (width > room)
        shift_ = std::min(0, std::max(area.x, x - (width - room)) - x);
}

void GUICtrlLabel::LayOut() {
    shown = Tr(text);
    shownFont_ = font;
    shift_ = 0;
    // English stays exactly where the screen put it; a translation, looked up here or by the
    // screen, is fitted.
    if (font && CurrentLanguage() != "en")
        FitTranslation();
    laidOut = shownFont_ ? GetGUIGraphics().LayoutText(shownFont_, shown,
                                                       {GetShownX(), y, kScreenWidth, kScreenHeight})
                         : nullptr;
}
