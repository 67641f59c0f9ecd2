#include "Match/RoomPlayer.h"

#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameDefines.h"

#include <algorithm>

namespace {
RoomPlayerSource installedSource = nullptr;

RoomPlayer Checked(RoomPlayer player) {
    if (player.difficulty < 0 || player.difficulty >= static_cast<int32_t>(kDifficultyCount))
        player.difficulty = 2;
    return player;
}
} // namespace

RoomPlayer AnnouncedPlayer(PlayerProfile* profile) {
    if (!profile)
        return {u"Unknown", 2};
    RoomPlayer player{profile->Name(), 2};
    if (ProfileSubsetSettings* settings = profile->Settings()) {
        if (const ProfileSubsetSettings::ModeChoice* choice = settings->Mode(kModeKelvado))
            player.difficulty =
                static_cast<int32_t>(std::min<uint32_t>(choice->difficulty, kDifficultyCount));
    }
    return Checked(player);
}

void SetRoomPlayerSource(RoomPlayerSource source) {
    installedSource = source;
}

RoomPlayer LocalRoomPlayer() {
    if (!installedSource)
        return AnnouncedPlayer(LoggedInProfile());
    if (std::optional<RoomPlayer> player = installedSource())
        return Checked(*player);
    return AnnouncedPlayer(nullptr);
}
