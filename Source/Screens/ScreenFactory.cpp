#include "Screens/ScreenFactory.h"

#include "Screens/GUILayoutDemoExit.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/GUILayoutPlayMode.h"
#include "Screens/GUILayoutProfileSelection.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/GUILayoutTutorials.h"
#include "Screens/GUILayoutVersus.h"

#include <map>

namespace {
template <class Screen> std::unique_ptr<GUILayout> Make() {
    return std::make_unique<Screen>();
}

// Every screen class by layout id: this layer's own to begin with, then those registered from above.
std::map<uint32_t, ScreenMaker>& Makers() {
    static std::map<uint32_t, ScreenMaker> makers = {
        {GUILayoutTitleScreen::kLayoutId, &Make<GUILayoutTitleScreen>},
        {GUILayoutPlayMode::kLayoutId, &Make<GUILayoutPlayMode>},
        {GUILayoutModeOptions::kLayoutId, &Make<GUILayoutModeOptions>},
        {GUILayoutGameResults::kLayoutId, &Make<GUILayoutGameResults>},
        {GUILayoutInGame::kLayoutId, &Make<GUILayoutInGame>},
        {GUILayoutDemoExit::kLayoutId, &Make<GUILayoutDemoExit>},
        {GUILayoutTutorials::kLayoutId, &Make<GUILayoutTutorials>},
        {GUILayoutProfileSelection::kLayoutId, &Make<GUILayoutProfileSelection>},
        {GUILayoutVersus::kLayoutId, &Make<GUILayoutVersus>},
    };
    return makers;
}
} // namespace

void RegisterScreenMaker(uint32_t id, ScreenMaker maker) {
    Makers()[id] = std::move(maker);
}

std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData) {
    if (auto it = Makers().find(id); it != Makers().end())
        return it->second();
    return withData ? std::make_unique<GameGUILayout>(id) : nullptr;
}
