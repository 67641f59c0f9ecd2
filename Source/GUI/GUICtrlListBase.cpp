#include "GUI/GUICtrlListBase.h"

#include "Core/Translate.h"

bool GUICtrlListBase::OnMouseEnter() {
    mouseInside = true;
    return true;
}

bool GUICtrlListBase::OnMouseLeave() {
    mouseInside = false;
    return true;
}

void GUICtrlListBase::AfterLoad() {
    for (auto& item : items)
        LayOutItem(item, {0, 0, kScreenWidth, kScreenHeight});
}

void GUICtrlListBase::RemoveItem(int32_t index) {
    if (index < 0 || index >= GetItemCount())
        return;
    items.erase(items.begin() + index);
}

int32_t GUICtrlListBase::AddItem(const std::u16string& text) {
    GUIListItem item;
    item.text = text;
    LayOutItem(item, {0, 0, kScreenWidth, kScreenHeight});
    items.push_back(std::move(item));
    return GetItemCount() - 1;
}

std::u16string GUICtrlListBase::GetItemText(int32_t index) const {
    if (index < 0 || index >= GetItemCount())
        return {};
    return items[index].text;
}

int32_t GUICtrlListBase::FontHeight() const {
    return font ? GetGUIGraphics().FontHeight(font) : 0;
}

int32_t GUICtrlListBase::RowPitch() const {
    int32_t height = FontHeight();
    return height + height / 2;
}

void GUICtrlListBase::LayOutItem(GUIListItem& item, Rect area) const {
    item.at = {area.x, area.y};
    item.laidOut =
        font ? GetGUIGraphics().LayoutText(font, LooksUpItems() ? Tr(item.text) : item.text, area) : nullptr;
    item.size = item.laidOut ? item.laidOut->GetSize() : GUISize{};
}

std::vector<std::u16string> GUICtrlListBase::ItemTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& item : items)
        texts.push_back(item.text);
    return texts;
}

void GUICtrlListBase::SetItemTexts(const std::vector<std::u16string>& texts) {
    items.clear();
    for (const auto& text : texts)
        items.push_back(GUIListItem{text, nullptr, {}, {}});
}
