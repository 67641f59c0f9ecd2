#include "Screens/GUILayoutProfileSelection.h"

#include "Core/Logger.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Profiles/ProfileStore.h"
#include "Screens/CurrentPlayer.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayoutProfileSelection";
}

GUILayoutProfileSelection::GUILayoutProfileSelection() : GameGUILayout(kLayoutId) {
    HookUp(profileList_, u"profile_list");
    HookUp(backButton_, u"back_button");
    HookUp(createButton_, u"create_button");
    HookUp(selectButton_, u"select_prof_button");
}

GUILayoutProfileSelection::~GUILayoutProfileSelection() {
    CloseBox(nameBox_);
    CloseBox(invalidBox_);
    CloseBox(tutorialBox_);
}

GUILayoutProfileSelection* GUILayoutProfileSelection::ScreenOf(GUIControl* control) {
    // Each action acts only for a button of this screen.
    if (!control || !control->owner || control->owner->GetId() != kLayoutId)
        return nullptr;
    return dynamic_cast<GUILayoutProfileSelection*>(control->owner);
}

void GUILayoutProfileSelection::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton* b) {
            if (ScreenOf(b))
                GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
        };
    if (createButton_)
        createButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Create();
        };
    if (selectButton_)
        selectButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Select();
        };
    if (profileList_)
        GUICtrlScrollList::ConnectScrollButtons(
            profileList_, dynamic_cast<GUICtrlButton*>(FindControl(u"profile_list_scroll_up")),
            dynamic_cast<GUICtrlButton*>(FindControl(u"profile_list_scroll_down")));
}

void GUILayoutProfileSelection::Enter() {
    GameGUILayout::Enter();
    if (profileList_) {
        profileList_->ClearItems();
        for (const std::u16string& name : ListProfiles())
            profileList_->AddItem(name);
        profileList_->AfterLoad();
        profileList_->selectedIndex = -1;
    }
    if (auto* logout = dynamic_cast<GUICtrlButton*>(FindControl(u"logout_button"))) {
        logout->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->LogOut();
        };
        logout->visible = IsPlayerLoggedIn();
    }
}

void GUILayoutProfileSelection::Leave() {
    CloseBox(nameBox_);
    CloseBox(invalidBox_);
    CloseBox(tutorialBox_);
    GameGUILayout::Leave();
}

void GUILayoutProfileSelection::Create() {
    AskForName(kFirstNameLength);
}

void GUILayoutProfileSelection::Select() {
    if (!profileList_ || profileList_->selectedIndex < 0)
        return;
    // A player who could not be logged in (playing in another window, say) is told so and stays
    // here to pick again.
    if (LogInPlayer(profileList_->GetItemText(profileList_->selectedIndex)))
        GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
}

void GUILayoutProfileSelection::LogOut() {
    if (IsPlayerLoggedIn())
        LogOutPlayer(); // saves the player first
    GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
}

void GUILayoutProfileSelection::ShowBox(std::unique_ptr<MsgBox>& slot, std::unique_ptr<MsgBox> box) {
    slot = std::move(box);
    if (slot)
        GUIMgr::Get().ShowMsgBox(slot.get());
}

void GUILayoutProfileSelection::CloseBox(std::unique_ptr<MsgBox>& slot) {
    if (!slot)
        return;
    GUIMgr::Get().CloseMsgBox(slot.get());
    slot.reset();
}

void GUILayoutProfileSelection::AskForName(int32_t maxLength) {
    std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(kNameText, kMsgBoxTextEntry);
    if (box && box->GetTextBox())
        box->GetTextBox()->SetMaxLength(maxLength);
    ShowBox(nameBox_, std::move(box));
}

void GUILayoutProfileSelection::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (nameBox_) {
        UpdateNameBox();
        return;
    }
    if (invalidBox_) {
        UpdateInvalidNameBox();
        return;
    }
    if (tutorialBox_)
        UpdateTutorialBox();
}

void GUILayoutProfileSelection::UpdateNameBox() {
    const int32_t result = nameBox_->GetResult();
    if (result == kMsgBoxNoAnswer)
        return;
    const std::u16string name = nameBox_->GetTextResult();
    CloseBox(nameBox_);
    if (result != kMsgBoxResultOk)
        return;
    if (!IsValidProfileName(name)) {
        ShowBox(invalidBox_, MsgBox::CreateMsgBox(kInvalidNameText, kMsgBoxOk));
        return;
    }
    // A profile that cannot be opened leaves the player as they were, with nothing to offer.
    if (!LogInPlayer(name))
        return;
    ShowBox(tutorialBox_, MsgBox::CreateMsgBox(kTutorialText, kMsgBoxYesNo));
}

void GUILayoutProfileSelection::UpdateInvalidNameBox() {
    if (invalidBox_->GetResult() == kMsgBoxNoAnswer)
        return;
    CloseBox(invalidBox_);
    // The second chance takes the text box's full length; the name rule then refuses too long a name.
    AskForName(GUICtrlTextBox::kDefaultMaxLength);
}

void GUILayoutProfileSelection::UpdateTutorialBox() {
    const int32_t result = tutorialBox_->GetResult();
    if (result == kMsgBoxNoAnswer)
        return;
    CloseBox(tutorialBox_);
    if (result != kMsgBoxResultYes) {
        GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
        return;
    }
    GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
    if (!StartGameOfType(kTutorialGame)) {
        LOG_WARNING(u"The tutorial could not be started; back to the title screen.");
        GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
    }
}
