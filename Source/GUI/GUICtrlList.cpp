#include "GUI/GUICtrlList.h"

#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMgr.h"

#include <algorithm>

Rect GUICtrlList::ComputeRect() const {
    Rect rect{x, y, 0, 0};
    if (!font || items.empty())
        return rect;
    auto widest =
        std::max_element(items.begin(), items.end(), [](const GUIListItem& a, const GUIListItem& b) {
            return a.size.width < b.size.width;
        });
    rect.x = widest->at.x;
    rect.width = widest->size.width;
    rect.y = items.front().at.y;
    rect.height = items.back().at.y + items.back().size.height - rect.y;
    return rect;
}

Rect GUICtrlList::GetRect() const {
    if (cachedRect.width * cachedRect.height != 0)
        return cachedRect;
    return ComputeRect();
}

void GUICtrlList::AfterLoad() {
    GUICtrlListBase::AfterLoad();
    selector = selectorSprite ? GetGUIGraphics().CreateAnimation(selectorSprite) : nullptr;
    if (selector)
        selector->Restart();

    int32_t widest = 0;
    for (const auto& item : items)
        widest = std::max(widest, item.size.width);
    // A translation whose widest entry would run past the right edge of the screen's texts moves
    // the list left as far as it needs.
    int32_t left = x;
    if (owner && CurrentLanguage() != "en") {
        const Rect texts = owner->TextArea();
        left = std::max(texts.x, std::min(x, texts.x + texts.width - widest));
    }
    int32_t pitch = RowPitch();
    for (size_t i = 0; i < items.size(); ++i) {
        Rect area{left + (widest - items[i].size.width) / 2, y + static_cast<int32_t>(i) * pitch,
                  kScreenWidth, kScreenHeight};
        LayOutItem(items[i], area);
    }
    cachedRect = ComputeRect();
}

int32_t GUICtrlList::RowAt(int32_t px, int32_t py) const {
    if (!font)
        return -1;
    Rect rect = GetRect();
    int32_t dx = px - rect.x;
    int32_t dy = py - rect.y;
    if (dx < 0 || dy < 0 || dx > rect.width || dy > rect.height)
        return -1;
    int32_t pitch = RowPitch();
    if (pitch <= 0)
        return -1;
    int32_t row = dy / pitch;
    return row < GetItemCount() ? row : -1;
}

Rect GUICtrlList::RowRect(int32_t row) const {
    const Rect rect = GetRect();
    const int32_t pitch = RowPitch();
    const int32_t top = rect.y + row * pitch;
    return {rect.x, top, rect.width, std::max(0, std::min(pitch, rect.y + rect.height - top))};
}

void GUICtrlList::Update(float) {
    Point mouse = GUIMgr::Get().GetMousePos();
    hoveredIndex = RowAt(mouse.x, mouse.y);
}

bool GUICtrlList::OnMouseDown(uint32_t, int32_t px, int32_t py) {
    int32_t row = RowAt(px, py);
    if (row < 0)
        return false;
    if (selectionAction)
        selectionAction(row, this);
    return true;
}

void GUICtrlList::Draw() {
    if (!font)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    if (selector)
        selector->Update(GUIMgr::Get().GetFrameTime());

    // The row under the pointer, else the row the keyboard marks.
    const int32_t highlighted = hoveredIndex >= 0 ? hoveredIndex : keyRow;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const GUIListItem& item = items[i];
        if (i == highlighted && highlightFont)
            gfx.DrawText(highlightFont, LooksUpItems() ? Tr(item.text) : item.text, item.at);
        else if (item.laidOut)
            item.laidOut->Draw();
    }

    const int32_t shown = hoveredIndex >= 0 ? (mouseInside ? hoveredIndex : -1) : keyRow;
    if (!selector || shown < 0 || shown >= GetItemCount())
        return;
    const GUIListItem& hovered = items[shown];
    GUISize selectorSize = gfx.SpriteSize(selectorSprite);
    int32_t pitch = RowPitch();
    int32_t left = x + (GetRect().width - hovered.size.width) / 2;
    int32_t top = y + shown * pitch + pitch / 2 - FontHeight() / 4 - selectorSize.height / 2;
    selector->Draw({left - selectorSize.width, top});
    selector->DrawMirrored({left + hovered.size.width, top});
    // The selector moves only where it shows.
    FrameSchedule::Get().FrameIn(selector->SecondsToNextFrame());
}

ControlData GUICtrlList::SaveData() const {
    return ListData{ItemTexts(), font, highlightFont, selectorSprite};
}

void GUICtrlList::LoadData(const ControlData& data) {
    const auto& d = std::get<ListData>(data);
    SetItemTexts(d.items);
    font = FontOrNone(d.font);
    highlightFont = FontOrNone(d.highlightFont);
    selectorSprite = SpriteOrNone(d.selectorSprite);
    cachedRect = {};
    hoveredIndex = -1;
}
