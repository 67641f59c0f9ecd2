#include "Screens/CurrentPlayer.h"

#include "Core/Logger.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameMgr.h"
#include "Screens/Volumes.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/CurrentPlayer";
}

bool IsPlayerLoggedIn() {
    return GameMgr::Get().Profile() != nullptr;
}

bool LogInPlayer(std::u16string_view name) {
    std::unique_ptr<PlayerProfile> profile = LoadProfile(name);
    if (!profile) {
        LOG_ERROR(u"The profile could not be opened; nobody new is logged in.");
        return false;
    }
    GameMgr::Get().SetProfile(std::move(profile));
    Volumes::Get().ApplyPlayer();
    return true;
}

void LogOutPlayer() {
    GameMgr::Get().SetProfile(nullptr);
}

bool StartGameOfType(uint16_t type) {
    return GameMgr::Get().StartGame(type) != 0;
}
