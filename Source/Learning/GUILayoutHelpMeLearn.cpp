#include "Learning/GUILayoutHelpMeLearn.h"

#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Screens/CurrentPlayer.h"

#include <string>

const std::array<std::u16string_view, 3> GUILayoutHelpMeLearn::kHelpTexts = {
    TrMark(u"Quickly and effortlessly learn how to play Kelvado's various modes."),
    TrMark(u"Based on your previous gameplay, you will be given a specially setup game field that focuses on "
           u"your "
           u"weakest points."),
    TrMark(u"Play a game of Kelvado mode gameplay, but configure what numbers are generated. Also the "
           u"product of "
           u"your current selection is displayed as an aid."),
};

namespace {
GUILayoutHelpMeLearn* ScreenOf(GUIControl* control) {
    return control ? dynamic_cast<GUILayoutHelpMeLearn*>(control->owner) : nullptr;
}
} // namespace

GUILayoutHelpMeLearn::GUILayoutHelpMeLearn() : GameGUILayout(kLayoutId) {
    HookUp(mainList_, u"main_list");
    HookUp(backButton_, u"back_button");
    HookUp(helpLabel_, u"help_label");
}

GUILayoutHelpMeLearn::~GUILayoutHelpMeLearn() {
    CloseBox();
}

std::u16string_view GUILayoutHelpMeLearn::HelpText(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kHelpTexts.size()))
        return {};
    return kHelpTexts[static_cast<size_t>(row)];
}

void GUILayoutHelpMeLearn::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton* button) {
            if (ScreenOf(button))
                GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
        };
    if (mainList_)
        mainList_->selectionAction = [](int32_t row, GUICtrlList* list) {
            if (auto* screen = ScreenOf(list))
                screen->ChooseRow(row);
        };
    if (helpLabel_) {
        // The help spans five sixths of the screen, centred, from where the layout puts it down
        // to the back button.
        const int32_t width = kScreenWidth * 5 / 6;
        const int32_t x = (kScreenWidth - width) / 2;
        const int32_t height = backButton_ ? backButton_->y - helpLabel_->y : kHelpHeightWithoutBack;
        helpLabel_->SetPosition(x, helpLabel_->y);
        helpArea_ = {x, helpLabel_->y, width, height};
    }
}

void GUILayoutHelpMeLearn::Enter() {
    GameGUILayout::Enter();
    lastHovered_ = -1;
    if (helpLabel_)
        helpLabel_->SetText(u"");
}

void GUILayoutHelpMeLearn::Leave() {
    CloseBox();
    GameGUILayout::Leave();
}

void GUILayoutHelpMeLearn::CloseBox() {
    if (!loggedOutBox_)
        return;
    GUIMgr::Get().CloseMsgBox(loggedOutBox_.get());
    loggedOutBox_.reset();
}

void GUILayoutHelpMeLearn::ChooseRow(int32_t row) {
    if (loggedOutBox_)
        return;
    switch (row) {
    case 0:
        GUIMgr::Get().SwitchToLayout(kTutorialsLayoutId);
        break;
    case 1:
        if (IsPlayerLoggedIn()) {
            GUIMgr::Get().SwitchToLayout(kLearningLayoutId);
            break;
        }
        loggedOutBox_ = MsgBox::CreateMsgBox(kLoggedOutText, kMsgBoxOk);
        if (loggedOutBox_)
            GUIMgr::Get().ShowMsgBox(loggedOutBox_.get());
        break;
    case 2:
        GUIMgr::Get().SwitchToLayout(kPracticeLayoutId);
        break;
    default:
        break;
    }
}

void GUILayoutHelpMeLearn::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (loggedOutBox_) {
        if (loggedOutBox_->GetResult() != kMsgBoxNoAnswer)
            CloseBox();
        return;
    }
    if (!mainList_)
        return;
    const int32_t hovered = mainList_->GetHoveredIndex();
    if (hovered == lastHovered_)
        return;
    lastHovered_ = hovered;
    if (!helpLabel_)
        return;
    const std::u16string text(HelpText(hovered));
    helpLabel_->SetText(text.empty() ? text
                                     : GetGUIGraphics().WrapText(helpLabel_->GetFont(), Tr(text), helpArea_));
}
