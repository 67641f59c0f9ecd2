#include "Screens/GUILayoutTitleScreen.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Profiles/PlayerProfile.h"
#include "Screens/Language.h"

const GUILayoutTitleScreen::MenuEntry GUILayoutTitleScreen::kMenu[7] = {
    {TrMark(u"Player Profiles"), 1}, {TrMark(u"Play"), 4},           {TrMark(u"Play A Friend"), 2},
    {TrMark(u"Statistics"), 10},     {TrMark(u"Help Me Learn"), 13}, {TrMark(u"How To Play"), 5},
    {TrMark(u"Exit"), 15},
};

GUILayoutTitleScreen::GUILayoutTitleScreen() : GameGUILayout(kLayoutId) {
    HookUp(menuList_, u"main_list");
    HookUp(loggedInLabel_, u"logged_in_label");
    HookUp(customTextLabel_, u"custom_text_label");
    HookUp(versionLabel_, u"version_label");
}

void GUILayoutTitleScreen::Enter() {
    GameGUILayout::Enter();
    if (!languageButton_) {
        auto button = std::make_unique<GUICtrlButton>();
        button->name = u"language_button";
        button->normalSprite = SpriteOrNone(kMsgBoxButtonSprite);
        button->hoverSprite = SpriteOrNone(kMsgBoxButtonHoverSprite);
        button->pressedSprite = SpriteOrNone(kMsgBoxButtonPressedSprite);
        button->font = FontOrNone(kMsgBoxFont);
        button->caption = kLanguageCaption;
        button->clickAction = &OnLanguageButton;
        const Rect hit = button->GetHitRect();
        // The lower left corner of the picture is free: the menu, the player's name, the launcher's
        // text and the version keep their places.
        button->SetPosition(kPicture.x + kHeadingMargin,
                            kPicture.y + kPicture.height - hit.height - kHeadingMargin);
        languageButton_ = static_cast<GUICtrlButton*>(AddControl(std::move(button)));
    }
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
            loggedInLabel_->SetText(FormatText(Tr(kLoggedInText), player->Name()));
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

void GUILayoutTitleScreen::OnLanguageButton(GUICtrlButton* button) {
    if (auto* screen = button ? dynamic_cast<GUILayoutTitleScreen*>(button->owner) : nullptr)
        screen->OpenLanguagePanel();
}

void GUILayoutTitleScreen::OpenLanguagePanel() {
    if (languageBox_)
        return;
    offered_ = Language::Offered();
    std::vector<std::u16string> names;
    for (const std::string& code : offered_)
        names.push_back(Language::NameOf(code));
    languageBox_ = MsgBox::CreateListMsgBox(kLanguageHeading, names, TrMark(u"Back"));
    if (!GUIMgr::Get().ShowMsgBox(languageBox_.get()))
        languageBox_.reset();
}

void GUILayoutTitleScreen::CloseLanguagePanel() {
    if (languageBox_)
        GUIMgr::Get().CloseMsgBox(languageBox_.get());
    languageBox_.reset();
}

void GUILayoutTitleScreen::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (!languageBox_ || languageBox_->GetResult() == kMsgBoxNoAnswer)
        return;
    const int32_t chosen = languageBox_->GetResult() == kMsgBoxResultOk ? languageBox_->GetChosenItem() : -1;
    CloseLanguagePanel();
    if (chosen >= 0 && chosen < static_cast<int32_t>(offered_.size())) {
        Language::Choose(offered_[static_cast<size_t>(chosen)]);
        // The menu is centred on its widest entry, which the language changed.
        if (menuList_) {
            CenterHorizontally(menuList_);
            menuList_->AfterLoad();
        }
    }
}

void GUILayoutTitleScreen::Leave() {
    CloseLanguagePanel();
    GameGUILayout::Leave();
}
