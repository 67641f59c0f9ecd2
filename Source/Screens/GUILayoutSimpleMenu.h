#pragma once
// A screen whose behaviour is its way back and, when it has a "main_list", the screens its rows
// lead to. The screens still without their own class (profiles, two players,
// statistics, help me learn, practice, learning assistance) are made of this, so every title
// menu entry leads somewhere and back.
#include "Screens/GameGUILayout.h"

#include <vector>

class GUICtrlButton;
class GUICtrlList;

class GUILayoutSimpleMenu : public GameGUILayout {
public:
    GUILayoutSimpleMenu(uint32_t layoutId, uint32_t backLayout, std::vector<uint32_t> rowLayouts = {});

    void HookUpControls() override;

    uint32_t BackLayout() const { return backLayout_; }
    // The layout a row of the list leads to; -1 for a row that leads nowhere.
    int64_t RowTarget(int32_t row) const;

private:
    static void OnBack(GUICtrlButton* button);
    static void OnRow(int32_t row, GUICtrlList* list);

    uint32_t backLayout_;
    std::vector<uint32_t> rowLayouts_;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlList* mainList_ = nullptr;
};
