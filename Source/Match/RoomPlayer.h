#pragma once
// Who plays on this computer, as the room announces them: the logged-in player's name and the
// difficulty they keep for Kelvado mode; "Unknown" at difficulty 2 when nobody is logged in, and
// difficulty 2 for a stored level no player can choose.
#include <cstdint>
#include <optional>
#include <string>

class PlayerProfile;

struct RoomPlayer {
    std::u16string name;
    int32_t difficulty = 2;
    friend bool operator==(const RoomPlayer&, const RoomPlayer&) = default;
};

// The rule itself, for a profile or nobody (null).
RoomPlayer AnnouncedPlayer(PlayerProfile* profile);

// Where the player comes from: the logged-in profile unless a source is installed (the tests
// install one); a source returning nothing means nobody is logged in.
using RoomPlayerSource = std::optional<RoomPlayer> (*)();
void SetRoomPlayerSource(RoomPlayerSource source);
RoomPlayer LocalRoomPlayer();
