#pragma once
// The help-me-learn menu: the tutorials, learning assistance (for a logged-in player only) and
// the practice set-up. The help for the row under the pointer appears below the list.
#include "Core/Translate.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <memory>
#include <string_view>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlList;
class MsgBox;

class GUILayoutHelpMeLearn : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 13;
    static constexpr uint32_t kTitleLayoutId = 0;
    static constexpr uint32_t kTutorialsLayoutId = 5;
    static constexpr uint32_t kLearningLayoutId = 3;
    static constexpr uint32_t kPracticeLayoutId = 14;
    // The help's height when the screen has no back button to stop above.
    static constexpr int32_t kHelpHeightWithoutBack = 60;
    static const std::array<std::u16string_view, 3> kHelpTexts;
    static constexpr const char16_t* kLoggedOutText =
        TrMark(u"You must be logged in to use \"Learning Assistance\".");

    GUILayoutHelpMeLearn();
    ~GUILayoutHelpMeLearn() override;

    void HookUpControls() override;
    void Enter() override;
    void Leave() override;
    void Update(float elapsedSeconds) override;

    // What a row leads to; the learning row asks for a logged-in player first.
    void ChooseRow(int32_t row);
    // The help for a row; empty for any other index.
    static std::u16string_view HelpText(int32_t row);
    Rect HelpArea() const { return helpArea_; }
    MsgBox* LoggedOutBox() const { return loggedOutBox_.get(); }

private:
    void CloseBox();

    GUICtrlList* mainList_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlLabel* helpLabel_ = nullptr;
    Rect helpArea_{};
    int32_t lastHovered_ = -1;
    std::unique_ptr<MsgBox> loggedOutBox_;
};
