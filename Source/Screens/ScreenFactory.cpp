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
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/GUILayoutTutorials.h"

#include <map>

namespace {

std::map<uint32_t, ScreenMaker>& Makers() {
    static std::map<uint32_t, ScreenMaker> makers;
    return makers;
}
} // namespace

void RegisterScreenMaker(uint32_t id, ScreenMaker maker) {
    Makers()[id] = std::move(maker);
}

std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData) {
    if (auto it = Makers().find(id); it != Makers().end())
        return it->second();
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
    default:
        return withData ? std::make_unique<GameGUILayout>(id) : nullptr;
    }
}
