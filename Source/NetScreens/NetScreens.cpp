#include "NetScreens/NetScreens.h"

#include "NetScreens/GUILayoutLANLobby.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "NetScreens/NetMatchDriver.h"
#include "Screens/ScreenFactory.h"

void RegisterNetScreens() {
    RegisterScreenMaker(GUILayoutMultiplayType::kLayoutId,
                        [] { return std::make_unique<GUILayoutMultiplayType>(); });
    RegisterScreenMaker(GUILayoutLANLobby::kLayoutId, [] { return std::make_unique<GUILayoutLANLobby>(); });
    RegisterScreenMaker(GUILayoutPreNetGame::kLayoutId,
                        [] { return std::make_unique<GUILayoutPreNetGame>(); });
    // The room's ready answer starts the match on the versus screen.
    GUILayoutPreNetGame::SetVersusGameStarter(&PlayNetworkMatch);
}
