#include "Screens/GUILayoutTutorials.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIMgr.h"
#include "Rules/GameMgr.h"
#include "Screens/GameModeScreens.h"

#include <string>

GUILayoutTutorials::GUILayoutTutorials() : GameGUILayout(kLayoutId) {
    HookUp(lessonList_, u"tutorials_list");
    HookUp(backButton_, u"back_button");
}

void GUILayoutTutorials::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (!lessonList_)
        return;
    // The entries are the game's, whatever the layout data lists.
    while (lessonList_->GetItemCount() > 0)
        lessonList_->RemoveItem(0);
    for (const GameModeScreen* mode : GameModeScreens())
        for (const TutorialLesson& lesson : mode->lessons)
            lessonList_->AddItem(std::u16string(lesson.name));
    // Laid out once to know its width, then again where it is centred.
    lessonList_->AfterLoad();
    CenterHorizontally(lessonList_);
    lessonList_->AfterLoad();
    lessonList_->selectionAction = &OnLessonSelected;
}

// The lessons of every mode, the modes in the order of the mode table.
GameType GUILayoutTutorials::LessonForIndex(int32_t index) {
    if (index < 0)
        return 0;
    for (const GameModeScreen* mode : GameModeScreens()) {
        if (static_cast<size_t>(index) < mode->lessons.size())
            return mode->lessons[static_cast<size_t>(index)].type;
        index -= static_cast<int32_t>(mode->lessons.size());
    }
    return 0;
}

void GUILayoutTutorials::OnLessonSelected(int32_t index, GUICtrlList*) {
    const GameType type = LessonForIndex(index);
    if (type == 0)
        return;
    GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
    GameMgr::Get().StartGame(type);
}

void GUILayoutTutorials::OnBack(GUICtrlButton*) {
    GUIMgr::Get().SwitchToLayout(0);
}
