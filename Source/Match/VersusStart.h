#pragma once
// How a versus match begins: what the room hands to the versus game, on one computer or two, and
// what a rematch starts again.
#include <cstdint>
#include <string>

// What the room hands to the versus game when a match starts, and what a rematch starts again.
struct VersusStart {
    uint16_t round = 1;
    uint32_t seed = 0;
    int32_t hostDifficulty = 2;
    int32_t clientDifficulty = 2;
    float timeLimitSeconds = 0; // 0: none
    float countdownSeconds = 3.0f;
    std::u16string hostName;
    std::u16string clientName;
    int localSide = 0;     // 0: this computer hosts; 1: it joined
    bool networked = true; // false: both sides play on this computer, and localSide means nothing

    int32_t Difficulty(int side) const { return side == 1 ? clientDifficulty : hostDifficulty; }
    const std::u16string& Name(int side) const { return side == 1 ? clientName : hostName; }
    friend bool operator==(const VersusStart&, const VersusStart&) = default;
};
