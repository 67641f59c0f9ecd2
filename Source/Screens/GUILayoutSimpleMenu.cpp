#include "Screens/GUILayoutSimpleMenu.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIMgr.h"

GUILayoutSimpleMenu::GUILayoutSimpleMenu(uint32_t layoutId, uint32_t backLayout,
                                         std::vector<uint32_t> rowLayouts)
    : GameGUILayout(layoutId), backLayout_(backLayout), rowLayouts_(std::move(rowLayouts)) {
    HookUp(backButton_, u"back_button");
    if (!rowLayouts_.empty())
        HookUp(mainList_, u"main_list");
}

void GUILayoutSimpleMenu::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (mainList_)
        mainList_->selectionAction = &OnRow;
}

int64_t GUILayoutSimpleMenu::RowTarget(int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(rowLayouts_.size()))
        return -1;
    return rowLayouts_[static_cast<size_t>(row)];
}

void GUILayoutSimpleMenu::OnBack(GUICtrlButton* button) {
    if (auto* screen = button ? dynamic_cast<GUILayoutSimpleMenu*>(button->owner) : nullptr)
        GUIMgr::Get().SwitchToLayout(screen->backLayout_);
}

void GUILayoutSimpleMenu::OnRow(int32_t row, GUICtrlList* list) {
    auto* screen = list ? dynamic_cast<GUILayoutSimpleMenu*>(list->owner) : nullptr;
    if (!screen)
        return;
    const int64_t target = screen->RowTarget(row);
    if (target >= 0)
        GUIMgr::Get().SwitchToLayout(static_cast<uint32_t>(target));
}
