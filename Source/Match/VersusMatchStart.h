#pragma once
// How a networked versus match begins: what the room hands to the versus game, and what a rematch
// starts again. Besides what the fields are dealt from, it knows the round and which side plays on
// this computer.
#include <cstdint>
#include <string>

struct VersusMatchStart {
    uint16_t round = 1;
    uint32_t seed = 0;
    int32_t hostDifficulty = 2;
    int32_t clientDifficulty = 2;
    float timeLimitSeconds = 0; // 0: none
    float countdownSeconds = 3.0f;
    std::u16string hostName;
    std::u16string clientName;
    int localSide = 0; // 0: this computer hosts; 1: it joined

    int32_t Difficulty(int side) const { return side == 1 ? clientDifficulty : hostDifficulty; }
    const std::u16string& Name(int side) const { return side == 1 ? clientName : hostName; }
    friend bool operator==(const VersusMatchStart&, const VersusMatchStart&) = default;
};
