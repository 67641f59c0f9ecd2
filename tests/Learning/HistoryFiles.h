#pragma once
// Player histories for the learning tests, written as profile files byte by byte (the layout the
// profile reader expects), then logged in through the profile store like a real player.
#include "Profiles/ProfileTestSupport.h"
#include "Rules/GameDefines.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// One multiplication game as the history stores it; `start` is the local time it began.
struct MultGame {
    float playTime = 60;
    uint32_t score = 0;
    uint32_t clears = 0;
    uint32_t mistakes = 0;
    std::array<uint32_t, kPrimeSlotCount> used{};
    std::array<uint32_t, kPrimeSlotCount> missed{};
    GameType type = kModeKelvado;
    std::time_t start = 0;
};

struct AddGame {
    float playTime = 60;
    uint32_t sumsCleared = 0;
    uint32_t mistakes = 0;
    uint32_t addendsUsed = 0;
    uint32_t timeLimit = 0;
};

// The payloads of the two history records, games newest first.
Bytes MultPayload(const std::vector<MultGame>& games);
Bytes AddPayload(const std::vector<AddGame>& games);

// A profile folder of the test's own; the profile store reads from it while the fixture lives.
class HistoryFolder {
public:
    HistoryFolder();
    ~HistoryFolder();
    // Writes the player's file with both histories and logs the player in through the store.
    void LogIn(const std::u16string& name, const std::vector<MultGame>& mult,
               const std::vector<AddGame>& add);
    // Logs the current player out (saving the profile).
    void LogOut();

    std::filesystem::path folder;
};
