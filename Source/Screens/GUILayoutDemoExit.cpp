#include "Screens/GUILayoutDemoExit.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/AppHooks.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"

#include <algorithm>
#include <cmath>

GUILayoutDemoExit::GUILayoutDemoExit() : GameGUILayout(kLayoutId) {
    HookUp(timeLeftLabel, u"time_left_label");
    HookUp(exitButton, u"exit_button");
}

void GUILayoutDemoExit::OnExitClicked(GUICtrlButton*) {
    RequestQuit();
}

void GUILayoutDemoExit::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (exitButton)
        exitButton->clickAction = &GUILayoutDemoExit::OnExitClicked;
}

void GUILayoutDemoExit::Enter() {
    GameGUILayout::Enter();
    if (exitButton)
        exitButton->visible = false; // neither drawn nor clickable while counting
    counting = true;
}

void GUILayoutDemoExit::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (!counting)
        return;
    // The count of seconds left changes once a second.
    FrameSchedule::Get().FrameIn(1.0f - (TimeOnScreen() - std::floor(TimeOnScreen())));
    if (timeLeftLabel) {
        int secondsLeft = static_cast<int>(kFrozenSeconds) - static_cast<int>(TimeOnScreen());
        timeLeftLabel->SetText(FormatText(TrPlural(u"This screen is frozen for %d more second...",
                                                   u"This screen is frozen for %d more seconds...",
                                                   static_cast<unsigned long>(std::max(secondsLeft, 0))),
                                          secondsLeft));
        CenterHorizontally(timeLeftLabel);
    }
    if (TimeOnScreen() > kFrozenSeconds) {
        if (timeLeftLabel) {
            timeLeftLabel->SetText(TrMark(u"Press the exit button to quit"));
            CenterHorizontally(timeLeftLabel);
        }
        counting = false;
        if (exitButton)
            exitButton->visible = true;
        else
            RequestQuit();
    }
}
