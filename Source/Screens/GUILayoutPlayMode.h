#pragma once
// Choosing a game mode. The help for the mode under the pointer appears on the left; choosing a
// mode leads on to its options.
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

#include <string_view>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlList;

class GUILayoutPlayMode : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 4;
    static constexpr Point kHelpPosition{97, 380};
    // A long help may grow up to here, under the heading.
    static constexpr int32_t kHelpTop = 140;

    GUILayoutPlayMode();

    void Update(float elapsedSeconds) override;
    void HookUpControls() override;
    void Enter() override;

    // The help for a mode index; empty for any index without one.
    static std::u16string_view HelpText(int32_t index);
    // The game type a list index chooses, 0 for an index that chooses nothing.
    static GameType ModeForIndex(int32_t index);
    Rect HelpArea() const { return helpArea_; }

private:
    static void OnModeSelected(int32_t index, GUICtrlList* list);
    static void OnBack(GUICtrlButton* button);

    GUICtrlList* modeList_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlLabel* helpLabel_ = nullptr;
    Rect helpArea_{};
    int32_t lastHovered_ = -1;
};
