#include "Screens/GUILayoutTitleScreen.h"

#include "Core/Format.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIMgr.h"
#include "Profiles/PlayerProfile.h"

const GUILayoutTitleScreen::MenuEntry GUILayoutTitleScreen::kMenu[7] = {
    {u"Player Profiles", 1}, {u"Play", 4},        {u"Play A Friend", 2}, {u"Statistics", 10},
    {u"Help Me Learn", 13},  {u"How To Play", 5}, {u"Exit", 15},
};

GUILayoutTitleScreen::GUILayoutTitleScreen() : GameGUILayout(kLayoutId) {
    HookUp(menuList_, u"main_list");
    HookUp(loggedInLabel_, u"logged_in_label");
    HookUp(customTextLabel_, u"custom_text_label");
    HookUp(versionLabel_, u"version_label");
}

void GUILayoutTitleScreen::Enter() {
    GameGUILayout::Enter();
    if (menuList_) {
        while (menuList_->GetItemCount() > 0)
            menuList_->RemoveItem(0);
        for (const MenuEntry& entry : kMenu)
            menuList_->AddItem(entry.text);
        menuList_->selectionAction = &OnMenuSelection;
        CenterHorizontally(menuList_);
        menuList_->AfterLoad();
    }
    // The player's name stands where the layout puts the label; nobody logged in shows nothing.
    if (loggedInLabel_) {
        const PlayerProfile* player = LoggedInProfile();
        loggedInLabel_->visible = player != nullptr;
        if (player)
            loggedInLabel_->SetText(kLoggedInText + player->Name());
    }
}

void GUILayoutTitleScreen::OnMenuSelection(int32_t index, GUICtrlList*) {
    if (index >= 0 && index < static_cast<int32_t>(std::size(kMenu)))
        GUIMgr::Get().SwitchToLayout(kMenu[index].layout);
}

void GUILayoutTitleScreen::SetCustomText(const std::u16string* text) {
    if (!customTextLabel_)
        return;
    if (!text) {
        customTextLabel_->visible = false;
        return;
    }
    customTextLabel_->visible = true;
    customTextLabel_->SetText(*text);
    CenterHorizontally(customTextLabel_);
}

void GUILayoutTitleScreen::SetVersion(int version) {
    if (versionLabel_)
        versionLabel_->SetText(FormatText(u"v%d.%d", version / 10, version % 10));
}
