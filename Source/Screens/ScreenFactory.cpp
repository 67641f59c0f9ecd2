#include "Screens/ScreenFactory.h"

#include "Screens/GUILayoutDemoExit.h"
#include "Screens/GUILayoutTitleScreen.h"

std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData) {
    switch (id) {
    case GUILayoutTitleScreen::kLayoutId:
        return std::make_unique<GUILayoutTitleScreen>();
    case GUILayoutDemoExit::kLayoutId:
        return std::make_unique<GUILayoutDemoExit>();
    default:
        return withData ? std::make_unique<GameGUILayout>(id) : nullptr;
    }
}
