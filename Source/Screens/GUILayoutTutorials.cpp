#include "Screens/GUILayoutTutorials.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUIMgr.h"
#include "Rules/GameMgr.h"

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
    for (const Lesson& lesson : kLessons)
        lessonList_->AddItem(std::u16string(lesson.name));
    // Laid out once to know its width, then again where it is centred.
    lessonList_->AfterLoad();
    CenterHorizontally(lessonList_);
    lessonList_->AfterLoad();
    lessonList_->selectionAction = &OnLessonSelected;
}

GameType GUILayoutTutorials::LessonForIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kLessons.size()))
        return kModeNone;
    return kLessons[static_cast<size_t>(index)].type;
}

void GUILayoutTutorials::OnLessonSelected(int32_t index, GUICtrlList*) {
    const GameType type = LessonForIndex(index);
    if (type == kModeNone)
        return;
    GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
    GameMgr::Get().StartGame(type);
}

void GUILayoutTutorials::OnBack(GUICtrlButton*) {
    GUIMgr::Get().SwitchToLayout(0);
}
