#pragma once
// Learning assistance: on entry the logged-in player's recent games are analysed and the advice
// shown; when the advice comes with a game, "Play" starts it on the in-game screen.
#include "Learning/LearningAnalysis.h"
#include "Screens/GameGUILayout.h"

class GUICtrlButton;
class GUICtrlLabel;

class GUILayoutLearningAssistance : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 3;
    static constexpr uint32_t kHelpMeLearnLayoutId = 13;
    // Kelvado mode, learning-assistance variant.
    static constexpr GameType kGameType = kVariantLearning | kModeKelvado;

    GUILayoutLearningAssistance();

    void HookUpControls() override;
    void Enter() override;

    // Starts the game the advice offers; false when it offers none or the game did not start.
    bool Play();
    const LearningDecision& Decision() const { return decision_; }
    Rect TextArea() const { return textArea_; }

private:
    GUICtrlLabel* instLabel_ = nullptr;
    GUICtrlButton* playButton_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    LearningDecision decision_;
    Rect textArea_{};
};
