#include "Screens/GUILayoutPlayMode.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutModeOptions.h"

const std::array<std::u16string_view, 3> GUILayoutPlayMode::kHelpTexts = {
    u"The standard play style where you select prime number blocks (the white blocks) then select the block "
    u"that contains the product of the selected primes (the black blocks).",
    u"Similar to Kelvado mode, but there are crates at the top of the playfield.  You must clear pieces to "
    u"try "
    u"and fit the playfield into the top of the screen perfectly.",
    u"This game mode challenges your addition skills at insane speeds.  You must select blocks on the field "
    u"that add up to the sum block alongside the field.  Clear as many sums as you can before time runs out!",
};

GUILayoutPlayMode::GUILayoutPlayMode() : GameGUILayout(kLayoutId) {
    HookUp(modeList_, u"mode_list");
    HookUp(backButton_, u"back_button");
    HookUp(helpLabel_, u"help_label");
}

std::u16string_view GUILayoutPlayMode::HelpText(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kHelpTexts.size()))
        return {};
    return kHelpTexts[static_cast<size_t>(index)];
}

GameType GUILayoutPlayMode::ModeForIndex(int32_t index) {
    switch (index) {
    case 0:
        return kModeKelvado;
    case 1:
        return kModeCeiling;
    case 2:
        return kModeAddition;
    default:
        return kModeNone;
    }
}

void GUILayoutPlayMode::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (modeList_)
        modeList_->selectionAction = &OnModeSelected;
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (helpLabel_ && backButton_) {
        helpLabel_->SetPosition(kHelpPosition.x, kHelpPosition.y);
        helpArea_ = {kHelpPosition.x, kHelpPosition.y, kScreenWidth / 5 * 2 - 30,
                     backButton_->y - kHelpPosition.y};
    }
}

void GUILayoutPlayMode::Enter() {
    GameGUILayout::Enter();
    if (helpLabel_)
        helpLabel_->SetText(u"");
}

void GUILayoutPlayMode::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (!modeList_)
        return;
    const int32_t hovered = modeList_->GetHoveredIndex();
    if (hovered == lastHovered_)
        return;
    lastHovered_ = hovered;
    if (!helpLabel_)
        return;
    if (hovered < 0) {
        helpLabel_->SetText(u"");
        return;
    }
    const std::u16string text(HelpText(hovered));
    helpLabel_->SetText(GetGUIGraphics().WrapText(helpLabel_->GetFont(), text, helpArea_));
}

void GUILayoutPlayMode::OnModeSelected(int32_t index, GUICtrlList*) {
    const GameType type = ModeForIndex(index);
    if (type == kModeNone)
        return;
    GUIMgr& gui = GUIMgr::Get();
    if (auto* options = dynamic_cast<GUILayoutModeOptions*>(gui.GetLayout(GUILayoutModeOptions::kLayoutId))) {
        options->SetGameType(type);
        gui.SwitchToLayout(GUILayoutModeOptions::kLayoutId);
        return;
    }
    gui.SwitchToLayout(kInGameLayoutId);
    GameMgr::Get().StartGame(type);
}

void GUILayoutPlayMode::OnBack(GUICtrlButton*) {
    GUIMgr::Get().SwitchToLayout(0);
}
