#pragma once
// The history of addition games (Zivizaze Daraze), stored as "ADDI".
#include "Profiles/ProfileSubsetInGame.h"
#include "Rules/GameSessionStatsMult.h"

class ProfileSubsetAddition : public ProfileSubsetInGame<GameSessionStatsAdd> {
public:
    static constexpr uint32_t kVersion = 1;

    SubsetCode GetCode() const override { return kSubsetAddition; }
    bool Serialize(BinaryStream& stream) override;

    // Puts a copy of a finished game at the front; false when its play time is 0 or less (or not
    // a number), or the stored history could not be read (logged).
    virtual bool AddSession(const GameSessionStatsAdd& record);
};
