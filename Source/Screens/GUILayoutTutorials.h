#pragma once
// The tutorials menu: the scripted lessons of each game mode. Choosing one starts it on the
// in-game screen; a finished lesson returns to the title screen.
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

class GUICtrlButton;
class GUICtrlList;

class GUILayoutTutorials : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 5;

    GUILayoutTutorials();

    void HookUpControls() override;

    // The game type an entry starts, 0 for an index that starts nothing.
    static GameType LessonForIndex(int32_t index);

private:
    static void OnLessonSelected(int32_t index, GUICtrlList* list);
    static void OnBack(GUICtrlButton* button);

    GUICtrlList* lessonList_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
};
