#pragma once
// Who plays on this computer, as the network screens announce it: the logged-in player's name and
// the difficulty kept for Kelvado mode. The application installs where that comes from; without
// a source, or with nobody logged in, the player is "Unknown" at difficulty 2.
#include <cstdint>
#include <optional>
#include <string>

struct LocalPlayerInfo {
    std::u16string name;
    int32_t difficulty = 2;
};

// Returns the logged-in player, or nothing when nobody is logged in.
using LocalPlayerSource = std::optional<LocalPlayerInfo> (*)();

void SetLocalPlayerSource(LocalPlayerSource source);
LocalPlayerInfo GetLocalPlayer();
