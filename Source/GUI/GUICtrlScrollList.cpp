#include "GUI/GUICtrlScrollList.h"

#include "GUI/GUICtrlButton.h"

#include <algorithm>

namespace {
constexpr uint32_t kFrameColour = 0xAAAAAA;
constexpr uint32_t kRowColour = 0xCCCCCC;
constexpr uint32_t kSelectedColour = 0x00FF00;
constexpr uint32_t kSelectedInnerColour = 0x000000;

void ScrollUp(GUICtrlButton* button) {
    if (auto* list = static_cast<GUICtrlScrollList*>(button->userData))
        list->Scroll(-1);
}
void ScrollDown(GUICtrlButton* button) {
    if (auto* list = static_cast<GUICtrlScrollList*>(button->userData))
        list->Scroll(1);
}
} // namespace

void GUICtrlScrollList::AfterLoad() {
    GUICtrlListBase::AfterLoad();
    int32_t pitch = RowPitch();
    visibleRows = pitch > 0 ? height / pitch : 0;
    if (GetItemCount() < visibleRows)
        firstVisible = 0;
    PlaceShownRows();
}

void GUICtrlScrollList::PlaceShownRows() {
    int32_t fontHeight = FontHeight();
    int32_t pitch = RowPitch();
    int32_t bottom = y + height;
    int32_t rowTop = y;
    int32_t placed = 0;
    for (int32_t i = firstVisible; i < GetItemCount() && placed <= visibleRows; ++i, ++placed) {
        Rect area{x + 1, rowTop + fontHeight / 4, width - 2, fontHeight};
        if (area.y + area.height > bottom)
            area.height = std::max(0, bottom - area.y);
        LayOutItem(items[i], area);
        rowTop += pitch;
    }
}

void GUICtrlScrollList::Scroll(int32_t deltaRows) {
    if (deltaRows < 0 && -deltaRows > firstVisible)
        firstVisible = 0;
    else
        firstVisible += deltaRows;
    if (firstVisible + visibleRows >= GetItemCount())
        firstVisible = GetItemCount() < visibleRows ? 0 : GetItemCount() - visibleRows;
    PlaceShownRows();
}

void GUICtrlScrollList::ConnectScrollButtons(GUICtrlScrollList* list, GUICtrlButton* up,
                                             GUICtrlButton* down) {
    for (auto [button, action] : {std::pair{up, &ScrollUp}, std::pair{down, &ScrollDown}}) {
        if (!button)
            continue;
        button->userData = list;
        button->clickAction = action;
        button->autoRepeat = true;
    }
}

int32_t GUICtrlScrollList::ItemAt(int32_t px, int32_t py) const {
    if (!font)
        return -1;
    int32_t pitch = RowPitch();
    int32_t dx = px - x;
    int32_t dy = py + FontHeight() / 4 - y;
    if (dx < 0 || dy < 0 || dx > width || dy > height || pitch <= 0)
        return -1;
    int32_t item = firstVisible + dy / pitch;
    return item < GetItemCount() ? item : -1;
}

Rect GUICtrlScrollList::RowRect(int32_t index) const {
    const int32_t pitch = RowPitch();
    const int32_t row = index - firstVisible;
    if (!font || pitch <= 0 || row < 0 || row >= visibleRows || index >= GetItemCount())
        return {};
    return {x, y - FontHeight() / 4 + row * pitch, width, pitch};
}

void GUICtrlScrollList::ScrollIntoView(int32_t index) {
    if (index < firstVisible)
        Scroll(index - firstVisible);
    else if (visibleRows > 0 && index >= firstVisible + visibleRows)
        Scroll(index - (firstVisible + visibleRows) + 1);
}

bool GUICtrlScrollList::OnMouseDown(uint32_t, int32_t px, int32_t py) {
    selectedIndex = ItemAt(px, py);
    return true;
}

void GUICtrlScrollList::RemoveItem(int32_t index) {
    if (index == selectedIndex)
        selectedIndex = -1;
    GUICtrlListBase::RemoveItem(index);
}

void GUICtrlScrollList::ClearItems() {
    items.clear();
    firstVisible = 0;
    selectedIndex = -1;
    visibleRows = 0;
}

void GUICtrlScrollList::Draw() {
    if (!font)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    gfx.DrawRectOutline({x, y, width, height}, kFrameColour);

    int32_t pitch = RowPitch();
    int32_t bottom = y + height;
    int32_t rowTop = y + 1;
    int32_t drawn = 0;
    for (int32_t i = firstVisible; i < GetItemCount() && drawn <= visibleRows; ++i, ++drawn) {
        Rect box{x + 1, rowTop, width - 2, pitch - 2};
        if (box.y + box.height >= bottom)
            box.height = bottom - box.y;
        bool selected = i == selectedIndex;
        uint32_t colour = selected ? kSelectedColour : kRowColour;
        gfx.DrawRectOutline(box, colour);
        gfx.DrawRectOutline({box.x + 1, box.y + 1, box.width - 2, box.height - 2},
                            selected ? kSelectedInnerColour : colour);
        gfx.DrawRectOutline({box.x + 2, box.y + 2, box.width - 4, box.height - 4}, colour);
        if (items[i].laidOut)
            items[i].laidOut->Draw();
        rowTop += pitch;
    }
}

ControlData GUICtrlScrollList::SaveData() const {
    return ScrollListData{ItemTexts(), font, highlightFont, width, height};
}

void GUICtrlScrollList::LoadData(const ControlData& data) {
    const auto& d = std::get<ScrollListData>(data);
    SetItemTexts(d.items);
    font = FontOrNone(d.font);
    highlightFont = FontOrNone(d.highlightFont);
    width = d.width;
    height = d.height;
    selectedIndex = 0; // the first row starts selected
}
