#include "Screens/CurrentPlayer.h"

#include "Core/Format.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameMgr.h"
#include "Screens/Language.h"
#include "Screens/PlayerNotices.h"
#include "Screens/Volumes.h"

#include <filesystem>

namespace {
constexpr const char16_t* kLogSource = u"Source/CurrentPlayer";

// The same player: the same name, or (on a file system that ignores letter case) the same file.
bool IsLoggedIn(std::u16string_view name) {
    const PlayerProfile* current = LoggedInProfile();
    if (!current)
        return false;
    if (current->Name() == name)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(ProfilePath(current->Name()), ProfilePath(name), ec);
}

void TellAboutOpening(const ProfileOpening& opening, std::u16string_view name) {
    const std::u16string player(name);
    switch (opening.result) {
    case ProfileOpenResult::kInUse:
        PlayerNotices::Get().Post(FormatText(PlayerTexts::kInUse, player));
        break;
    case ProfileOpenResult::kDamaged:
        PlayerNotices::Get().Post(FormatText(
            opening.keptAside.empty() ? PlayerTexts::kDamagedNotKept : PlayerTexts::kDamaged, player));
        break;
    case ProfileOpenResult::kNewerVersion:
        PlayerNotices::Get().Post(FormatText(PlayerTexts::kNewerVersion, player));
        break;
    default:
        break;
    }
}

void TellFailedSave(const std::u16string& name, SaveFailure why) {
    const char16_t* text = why == SaveFailure::kDiskFull            ? PlayerTexts::kDiskFull
                           : why == SaveFailure::kFolderNotWritable ? PlayerTexts::kFolderNotWritable
                                                                    : PlayerTexts::kNotSaved;
    PlayerNotices::Get().Post(FormatText(text, name));
}
} // namespace

bool IsPlayerLoggedIn() {
    return GameMgr::Get().Profile() != nullptr;
}

bool LogInPlayer(std::u16string_view name) {
    if (!IsValidProfileName(name))
        return false;
    if (IsLoggedIn(name)) {
        // Reading the file again would lose the games played since it was last saved.
        LOG_NOTE(u"%s is logged in already.", std::u16string(name));
        LoggedInProfile()->Save();
        return true;
    }
    ProfileOpening opening = OpenProfile(name);
    TellAboutOpening(opening, name);
    if (!opening.profile) {
        LOG_ERROR(u"The profile could not be opened; nobody new is logged in.");
        return false;
    }
    GameMgr::Get().SetProfile(std::move(opening.profile));
    Volumes::Get().ApplyPlayer();
    Language::ApplyPlayer();
    return true;
}

void LogOutPlayer() {
    GameMgr::Get().SetProfile(nullptr);
}

void TellPlayerOfFailedSaves(bool on) {
    SetSaveFailureListener(on ? &TellFailedSave : nullptr);
}

const GameReplay* LastGameRecording() {
    return GameMgr::Get().LastRecording();
}

bool WatchReplay(const GameReplay& replay) {
    // The in-game screen shows at the next frame; the screen showing now is where the replay
    // goes back to.
    GameMgr& mgr = GameMgr::Get();
    mgr.Screens().SwitchToLayout(GameLayouts::kInGame);
    return mgr.StartReplay(replay) != 0;
}

bool StartGameOfType(uint16_t type) {
    return GameMgr::Get().StartGame(type) != 0;
}
