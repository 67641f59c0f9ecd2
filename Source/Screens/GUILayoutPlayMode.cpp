#include "Screens/GUILayoutPlayMode.h"

#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/GameModeScreens.h"

#include <algorithm>
#include <string>

GUILayoutPlayMode::GUILayoutPlayMode() : GameGUILayout(kLayoutId) {
    HookUp(modeList_, u"mode_list");
    HookUp(backButton_, u"back_button");
    HookUp(helpLabel_, u"help_label");
}

// The menu's rows are the modes, in the order of the mode table.
std::u16string_view GUILayoutPlayMode::HelpText(int32_t index) {
    const auto modes = GameModeScreens();
    if (index < 0 || index >= static_cast<int32_t>(modes.size()))
        return {};
    return modes[static_cast<size_t>(index)]->menuHelp;
}

GameType GUILayoutPlayMode::ModeForIndex(int32_t index) {
    const auto modes = GameModeScreens();
    if (index < 0 || index >= static_cast<int32_t>(modes.size()))
        return 0;
    return modes[static_cast<size_t>(index)]->mode;
}

void GUILayoutPlayMode::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (modeList_) {
        // The rows are the game's modes, whatever the layout data lists.
        while (modeList_->GetItemCount() > 0)
            modeList_->RemoveItem(0);
        for (const GameModeScreen* mode : GameModeScreens())
            modeList_->AddItem(std::u16string(mode->menuName));
        modeList_->AfterLoad();
        modeList_->selectionAction = &OnModeSelected;
    }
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
    const std::u16string text = Tr(HelpText(hovered));
    GUIGraphics& gfx = GetGUIGraphics();
    const uint32_t font = helpLabel_->GetFont();
    // A help longer than its place (a longer translation) grows upwards, as far as under the
    // heading.
    const std::u16string whole =
        gfx.WrapText(font, text, {helpArea_.x, helpArea_.y, helpArea_.width, kScreenHeight});
    const int32_t lineHeight = gfx.FontHeight(font);
    const auto lines = static_cast<int32_t>(std::count(whole.begin(), whole.end(), u'\n')) + 1;
    const int32_t bottom = helpArea_.y + helpArea_.height;
    const int32_t needed = lineHeight + (lines - 1) * (lineHeight + lineHeight / 2);
    const int32_t top = needed < helpArea_.height ? helpArea_.y : std::max(kHelpTop, bottom - needed - 1);
    helpLabel_->SetPosition(helpArea_.x, top);
    helpLabel_->SetText(gfx.WrapText(font, text, {helpArea_.x, top, helpArea_.width, bottom - top}));
}

void GUILayoutPlayMode::OnModeSelected(int32_t index, GUICtrlList*) {
    const GameType type = ModeForIndex(index);
    if (type == 0)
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
