#include "Screens/ScreenFactory.h"

#include "Screens/GUILayoutDemoExit.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/GUILayoutLANLobby.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/GUILayoutMultiplayType.h"
#include "Screens/GUILayoutPlayMode.h"
#include "Screens/GUILayoutPreNetGame.h"
#include "Screens/GUILayoutProfileSelection.h"
#include "Screens/GUILayoutSimpleMenu.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/GUILayoutTutorials.h"

namespace {
constexpr uint32_t kTitle = GUILayoutTitleScreen::kLayoutId;
constexpr uint32_t kHelpMeLearn = 13;
} // namespace

std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData) {
    switch (id) {
    case GUILayoutTitleScreen::kLayoutId:
        return std::make_unique<GUILayoutTitleScreen>();
    case GUILayoutPlayMode::kLayoutId:
        return std::make_unique<GUILayoutPlayMode>();
    case GUILayoutModeOptions::kLayoutId:
        return std::make_unique<GUILayoutModeOptions>();
    case GUILayoutGameResults::kLayoutId:
        return std::make_unique<GUILayoutGameResults>();
    case GUILayoutInGame::kLayoutId:
        return std::make_unique<GUILayoutInGame>();
    case GUILayoutDemoExit::kLayoutId:
        return std::make_unique<GUILayoutDemoExit>();
    case GUILayoutTutorials::kLayoutId:
        return std::make_unique<GUILayoutTutorials>();
    case GUILayoutProfileSelection::kLayoutId:
        return std::make_unique<GUILayoutProfileSelection>();
    case GUILayoutMultiplayType::kLayoutId:
        return std::make_unique<GUILayoutMultiplayType>();
    case GUILayoutLANLobby::kLayoutId:
        return std::make_unique<GUILayoutLANLobby>();
    case GUILayoutPreNetGame::kLayoutId:
        return std::make_unique<GUILayoutPreNetGame>();
    // Statistics: back to the title screen.
    case 10:
        return std::make_unique<GUILayoutSimpleMenu>(id, kTitle);
    // Help me learn leads to the tutorials, learning assistance and practice.
    case kHelpMeLearn:
        return std::make_unique<GUILayoutSimpleMenu>(id, kTitle, std::vector<uint32_t>{5, 3, 14});
    case 3:
    case 14:
        return std::make_unique<GUILayoutSimpleMenu>(id, kHelpMeLearn);
    default:
        return withData ? std::make_unique<GameGUILayout>(id) : nullptr;
    }
}
