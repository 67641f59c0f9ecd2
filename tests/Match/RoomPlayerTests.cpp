// Who the room announces: the logged-in player's name and Kelvado difficulty, or "Unknown" at 2.
#include "Match/RoomPlayer.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameDefines.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomPlayerTest, TheLoggedInPlayersNameAndKelvadoDifficultyOrUnknownAtTwo) {
    struct Case {
        const char* what;
        bool profile;
        int64_t kelvadoDifficulty; // negative: left as the profile has it
        RoomPlayer announced;
    };
    const Case cases[] = {
        {"nobody logged in", false, -1, {u"Unknown", 2}},
        {"a kept difficulty", true, 5, {u"Hanna", 5}},
        {"the hardest level", true, 9, {u"Hanna", 9}},
        {"a level no player can choose", true, 10, {u"Hanna", 2}},
        {"a stored number far out of range", true, 0xFFFFFFFF, {u"Hanna", 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfile profile(u"Hanna");
        if (c.kelvadoDifficulty >= 0)
            profile.Settings()->Mode(kModeKelvado)->difficulty = static_cast<uint32_t>(c.kelvadoDifficulty);
        EXPECT_EQ(AnnouncedPlayer(c.profile ? &profile : nullptr), c.announced);
    }
}

std::optional<RoomPlayer> installed;
std::optional<RoomPlayer> Installed() {
    return installed;
}

TEST(RoomPlayerTest, AnInstalledSourceIsCheckedByTheSameRule) {
    SetRoomPlayerSource(&Installed);
    installed = std::nullopt;
    EXPECT_EQ(LocalRoomPlayer(), (RoomPlayer{u"Unknown", 2}));
    installed = RoomPlayer{u"Carl", 1};
    EXPECT_EQ(LocalRoomPlayer(), (RoomPlayer{u"Carl", 1}));
    installed = RoomPlayer{u"Carl", -3};
    EXPECT_EQ(LocalRoomPlayer(), (RoomPlayer{u"Carl", 2}));
    SetRoomPlayerSource(nullptr);
    // Without a source: the game manager's player, and nobody is logged in here.
    EXPECT_EQ(LocalRoomPlayer(), (RoomPlayer{u"Unknown", 2}));
}

} // namespace
