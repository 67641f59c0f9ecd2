// The keyboard's way around a screen: the stops, stepping between them, clicking the marked one
// and the frame that shows it.
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"

#include <algorithm>

namespace {
constexpr uint32_t kMarkColour = 0xFFD000;
constexpr uint32_t kMarkInnerColour = 0x000000;
// Stops whose middles lie this close in height count as one line of the reading order.
constexpr int32_t kLineTolerance = 8;

bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

Point Middle(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

std::vector<GUILayout::KeyStop> GUILayout::KeyStops() const {
    std::vector<KeyStop> stops;
    for (GUIControl* control : drawList) {
        if (!control->visible)
            continue;
        switch (control->GetType()) {
        case kCtrlButton:
            if (static_cast<const GUICtrlButton*>(control)->clickAction)
                stops.push_back({control, -1, control->GetHitRect()});
            break;
        case kCtrlCheckBox:
            stops.push_back({control, -1, control->GetHitRect()});
            break;
        case kCtrlList: {
            const auto* list = static_cast<const GUICtrlList*>(control);
            for (int32_t row = 0; row < list->GetItemCount(); ++row)
                if (Rect r = list->RowRect(row); !Empty(r))
                    stops.push_back({control, row, r});
            break;
        }
        case kCtrlScrollList: {
            // Every item is a stop; one scrolled away is scrolled to when the mark reaches it.
            const auto* list = static_cast<const GUICtrlScrollList*>(control);
            for (int32_t item = 0; item < list->GetItemCount(); ++item)
                stops.push_back({control, item, list->RowRect(item)});
            break;
        }
        default:
            break;
        }
    }
    // Reading order: lines from the top, left to right within a line. Rows of one list keep
    // their order; a scroll list's hidden items sort with its shown ones.
    auto line = [](const KeyStop& s) {
        return s.row >= 0 && s.control->GetType() == kCtrlScrollList ? s.control->GetHitRect().y
                                                                     : Middle(s.rect).y;
    };
    std::stable_sort(stops.begin(), stops.end(), [&](const KeyStop& a, const KeyStop& b) {
        if (a.control == b.control)
            return a.row < b.row;
        const int32_t la = line(a), lb = line(b);
        if (std::abs(la - lb) > kLineTolerance)
            return la < lb;
        return Middle(a.rect).x < Middle(b.rect).x;
    });
    return stops;
}

// A menu list shows its marked row as it shows the row under the pointer.
void GUILayout::MarkKeyStop(GUIControl* control, int32_t row) {
    if (keyControl && keyControl->GetType() == kCtrlList)
        static_cast<GUICtrlList*>(keyControl)->keyRow = -1;
    keyControl = control;
    keyRow = control ? row : -1;
    if (keyControl && keyControl->GetType() == kCtrlList)
        static_cast<GUICtrlList*>(keyControl)->keyRow = keyRow;
}

void GUILayout::ClearKeyStop() {
    MarkKeyStop(nullptr, -1);
}

std::optional<GUILayout::KeyStop> GUILayout::MarkedKeyStop() const {
    if (!keyControl)
        return std::nullopt;
    for (const KeyStop& stop : KeyStops())
        if (stop.control == keyControl && stop.row == keyRow)
            return stop;
    return std::nullopt;
}

bool GUILayout::StepKeyStop(int direction) {
    const std::vector<KeyStop> stops = KeyStops();
    if (stops.empty())
        return false;
    auto at = std::find_if(stops.begin(), stops.end(),
                           [&](const KeyStop& s) { return s.control == keyControl && s.row == keyRow; });
    size_t index;
    if (at == stops.end())
        index = direction > 0 ? 0 : stops.size() - 1;
    else if (direction > 0)
        index = std::min(static_cast<size_t>(at - stops.begin()) + 1, stops.size() - 1);
    else
        index = at == stops.begin() ? 0 : static_cast<size_t>(at - stops.begin()) - 1;
    MarkKeyStop(stops[index].control, stops[index].row);
    if (keyControl->GetType() == kCtrlScrollList)
        static_cast<GUICtrlScrollList*>(keyControl)->ScrollIntoView(keyRow);
    return true;
}

bool GUILayout::ClickKeyStop() {
    const std::optional<KeyStop> stop = MarkedKeyStop();
    if (!stop || Empty(stop->rect))
        return false;
    const Point at = Middle(stop->rect);
    const GUIMessageMouseDown down(kGUIMouseLeft, at.x, at.y);
    const GUIMessageMouseUp up(kGUIMouseLeft, at.x, at.y);
    // Through the screen's own handling, as the mouse's messages go: the same sounds and actions.
    HandleMessage(&down);
    HandleMessage(&up);
    return true;
}

bool GUILayout::HandleWalkKey(uint32_t key) {
    switch (key) {
    case vk::kDown:
    case vk::kRight:
        return StepKeyStop(1);
    case vk::kUp:
    case vk::kLeft:
        return StepKeyStop(-1);
    case vk::kReturn:
    case vk::kSpace:
        return ClickKeyStop();
    default:
        return false;
    }
}

void GUILayout::DrawKeyMark() const {
    const std::optional<KeyStop> stop = MarkedKeyStop();
    if (!stop || Empty(stop->rect))
        return;
    const Rect& r = stop->rect;
    GUIGraphics& gfx = GetGUIGraphics();
    // Two bright frames around a dark one, so the mark shows on light and dark screens alike.
    gfx.DrawRectOutline({r.x - 4, r.y - 4, r.width + 8, r.height + 8}, kMarkColour);
    gfx.DrawRectOutline({r.x - 3, r.y - 3, r.width + 6, r.height + 6}, kMarkInnerColour);
    gfx.DrawRectOutline({r.x - 2, r.y - 2, r.width + 4, r.height + 4}, kMarkColour);
}
