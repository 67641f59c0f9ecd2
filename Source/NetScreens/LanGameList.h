#pragma once
// The games the LAN lobby has heard announced, each with the row of its line in the lobby's list.
// A game is known by its host's address and TCP port; one that is not announced again for ten
// seconds is forgotten. Anyone on the LAN can send announcements, so the list is bounded, and one
// computer cannot take more than a few of its lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LanGame {
    std::u16string hostName;
    uint16_t gameType = 0;
    int32_t difficulty = 0;
    uint16_t port = 0;    // the host's TCP port
    uint32_t address = 0; // the host's address, network order
    float age = 0;        // seconds since its last announcement
    int32_t row = 0;      // of its line in the lobby's list
};

class LanGameList {
public:
    static constexpr size_t kMaxGames = 32;
    static constexpr size_t kMaxGamesPerHost = 4;
    static constexpr float kExpirySeconds = 10.0f;

    enum class Result { kAdded, kRefreshed, kFull };

    // An announcement heard this frame: refreshes the known game (its age becomes -frameTime,
    // so 0 after this frame's ageing) or adds a new one at the next row, unless the list or the
    // host's share of it is full.
    Result Announce(uint32_t address, uint16_t port, const std::u16string& hostName, uint16_t gameType,
                    int32_t difficulty, float frameTime);
    // Forgets the game; its row, or nothing when it was not known.
    std::optional<int32_t> Close(uint32_t address, uint16_t port);
    // Ages every game and forgets those older than kExpirySeconds; their rows, in the order the
    // lines are to be removed.
    std::vector<int32_t> Age(float seconds);
    // Forgets the game at the row (if any) and moves the games below it up one row.
    void RemoveRow(int32_t row);
    void Clear() { games_.clear(); }

    const LanGame* Find(uint32_t address, uint16_t port) const;
    const LanGame* FindByRow(int32_t row) const;
    const std::vector<LanGame>& Games() const { return games_; }

    // The line shown for a game: "Ann's Kelvado game".
    static std::u16string LineText(const std::u16string& hostName, uint16_t gameType);

private:
    std::vector<LanGame> games_;
};
