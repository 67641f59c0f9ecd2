#pragma once
// Where a player logs in: the profiles found, picking one, creating one by name (with an offer of
// the one-minute tutorial afterwards), and logging out.
#include "Core/Translate.h"
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlScrollList;
class MsgBox;

class GUILayoutProfileSelection : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 1;
    static constexpr uint32_t kTitleLayoutId = 0;
    static constexpr int32_t kFirstNameLength = 14;
    static constexpr GameType kTutorialGame = 0x2001;

    static constexpr const char16_t* kNameText = TrMark(u"Enter Your Desired User Name");
    static constexpr const char16_t* kInvalidNameText = TrMark(
        u"The player name you entered is invalid.  It must be at least one character long, not start with a "
        u"space, and be no longer than 63 characters.");
    static constexpr const char16_t* kTutorialText =
        TrMark(u"Would you like to try the tutorial to learn how to "
               u"play? The 1-minute tutorials will have you playing "
               u"like a pro and it won't take more than 60 seconds!");

    GUILayoutProfileSelection();
    ~GUILayoutProfileSelection() override;

    void HookUpControls() override;
    void Enter() override;
    void Leave() override;
    void Update(float elapsedSeconds) override;

    void Create();
    void Select();
    void LogOut();

    MsgBox* NameBox() const { return nameBox_.get(); }
    MsgBox* InvalidNameBox() const { return invalidBox_.get(); }
    MsgBox* TutorialBox() const { return tutorialBox_.get(); }

private:
    static GUILayoutProfileSelection* ScreenOf(GUIControl* control);
    // Shows a new name box taking at most `maxLength` characters.
    void AskForName(int32_t maxLength);
    void ShowBox(std::unique_ptr<MsgBox>& slot, std::unique_ptr<MsgBox> box);
    static void CloseBox(std::unique_ptr<MsgBox>& slot);
    // Each acts once its box has been answered.
    void UpdateNameBox();
    void UpdateInvalidNameBox();
    void UpdateTutorialBox();

    GUICtrlScrollList* profileList_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* createButton_ = nullptr;
    GUICtrlButton* selectButton_ = nullptr;
    std::unique_ptr<MsgBox> nameBox_;
    std::unique_ptr<MsgBox> invalidBox_;
    std::unique_ptr<MsgBox> tutorialBox_;
};
