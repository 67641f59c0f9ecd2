#pragma once
// The player's sound levels, stored as "VOLS": the effects volume and the music volume, each as a
// device volume 0 to 255, after a version word. A profile without this record leaves the levels
// the game is playing at when the player logs in.
#include "Profiles/ProfileSubset.h"

#include <cstdint>

constexpr SubsetCode kSubsetVolumes = MakeSubsetCode("VOLS");

class ProfileSubsetVolumes : public ProfileSubset {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kFull = 255;

    SubsetCode GetCode() const override { return kSubsetVolumes; }
    // False for a version this game does not know; the levels then stay full.
    bool Serialize(BinaryStream& stream) override;

    uint32_t effects = kFull;
    uint32_t music = kFull;
};
