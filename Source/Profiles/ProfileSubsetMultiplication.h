#pragma once
// The history of multiplication games (Kelvado mode and Ceiling), stored as "MULT".
#include "Profiles/ProfileSubsetInGame.h"
#include "Rules/GameSessionStatsMult.h"

class ProfileSubsetMultiplication : public ProfileSubsetInGame<GameSessionStatsMult> {
public:
    static constexpr uint32_t kVersion = 1;

    SubsetCode GetCode() const override { return kSubsetMultiplication; }
    bool Serialize(BinaryStream& stream) override;

    // Puts a copy of a finished game at the front; false when its play time is 0 or less, or the
    // stored history could not be read (then the game is not recorded, and the log says why).
    bool InsertSession(const GameSessionStatsMult& record);
};
