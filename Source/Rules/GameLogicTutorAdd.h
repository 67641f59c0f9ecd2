#pragma once
// The Zivizaze Daraze tutorial: a field from a fixed list of numbers, three fixed sums, and a
// script that has the player clear a 39 and a 44 one click at a time.
#include "Rules/GameLogicTutorBase.h"

class GameLogicTutorAdd : public GameLogicTutorBase<GameLogicAdd> {
public:
    static constexpr size_t kBlockTableSize = 63;

    explicit GameLogicTutorAdd(GameMgr& mgr) : GameLogicTutorBase<GameLogicAdd>(mgr) {}

    bool Start() override;
    // The fixed sums in turn; past them, the last one again.
    int32_t GenerateSum() override;
    // The next values of the block table; past its end, its last values again.
    void RefillField() override;

    int32_t blocksUsed = 0;
    int32_t sumsUsed = 0;
};
