#pragma once
// The way out of the game (layout 15): it holds the player for five seconds with a countdown,
// then shows its exit button; clicking it quits. Without an exit button it quits by itself.
#include "Screens/GameGUILayout.h"

class GUICtrlButton;
class GUICtrlLabel;

class GUILayoutDemoExit : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 15;
    static constexpr float kFrozenSeconds = 5.0f;

    GUILayoutDemoExit();

    void HookUpControls() override;
    void Enter() override;
    void Update(float elapsedSeconds) override;

    bool IsCounting() const { return counting; }

private:
    static void OnExitClicked(GUICtrlButton* button);

    GUICtrlLabel* timeLeftLabel = nullptr;
    GUICtrlButton* exitButton = nullptr;
    bool counting = true;
};
