#include "Learning/GUILayoutLearningAssistance.h"

#include "Core/Logger.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Rules/GameMgr.h"

#include <ctime>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayoutLearningAssistance";

GUILayoutLearningAssistance* ScreenOf(GUIControl* control) {
    return control ? dynamic_cast<GUILayoutLearningAssistance*>(control->owner) : nullptr;
}
} // namespace

GUILayoutLearningAssistance::GUILayoutLearningAssistance() : GameGUILayout(kLayoutId) {
    HookUp(instLabel_, u"inst_label");
    HookUp(playButton_, u"play_button");
    HookUp(backButton_, u"back_button");
}

void GUILayoutLearningAssistance::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton* button) {
            if (ScreenOf(button))
                GUIMgr::Get().SwitchToLayout(kHelpMeLearnLayoutId);
        };
    if (playButton_)
        playButton_->clickAction = [](GUICtrlButton* button) {
            if (auto* screen = ScreenOf(button))
                screen->Play();
        };
}

void GUILayoutLearningAssistance::Enter() {
    GameGUILayout::Enter();
    decision_ = LearningDecision{};
    PlayerProfile* profile = LoggedInProfile();
    ProfileSubsetMultiplication* history = profile ? profile->Multiplication() : nullptr;
    if (!history) {
        GUIMgr::Get().SwitchToLayout(kHelpMeLearnLayoutId);
        return;
    }
    LearningAnalysis analysis;
    analysis.Gather(history->Records(), std::time(nullptr));
    decision_ = DecideLearning(analysis);
    LOG_NOTE(u"Learning assistance read %u recent games, %.0f seconds of play.", analysis.sessionCount,
             static_cast<double>(analysis.playTime));
    if (decision_.kind == LearningDecision::Kind::FocusedFactor)
        LOG_NOTE(u"Learning assistance: the weakest prime is %d.", decision_.focusPrime);
    if (playButton_)
        playButton_->visible = decision_.HasGame();
    if (!instLabel_)
        return;
    // The advice runs from the label down to the bottom of the screen and keeps the label's left
    // margin on the right too: the television's frame covers the screen's edges.
    textArea_ = {instLabel_->x, instLabel_->y, kScreenWidth - 2 * instLabel_->x,
                 kScreenHeight - instLabel_->y};
    instLabel_->SetText(GetGUIGraphics().WrapText(instLabel_->GetFont(), decision_.text, textArea_));
}

bool GUILayoutLearningAssistance::Play() {
    if (!decision_.HasGame())
        return false;
    LOG_NOTE(u"Learning assistance starts a game of products up to %d with the primes 0x%02X.",
             decision_.params.maxProduct, static_cast<unsigned>(decision_.params.allowedPrimes));
    GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
    return GameMgr::Get().StartGame(kGameType, decision_.params, {decision_.focusMark, decision_.note}) != 0;
}
