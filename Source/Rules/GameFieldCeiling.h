#pragma once
// The Ceiling field: the column field under a row of crates that the stack must fit flush.
#include "Rules/GameFieldMult.h"

class GameFieldCeiling : public GameFieldMult {
public:
    GameFieldCeiling(GameMgr& mgr, GameLogic* logic);

    // True as soon as one column reaches its crates; sets flush when every column meets its
    // crates within 2 pixels at that moment.
    bool IsToppedOut() override;
    bool Init() override;

    std::array<int32_t, kFieldColumns> crates{};
    bool flush = false;
};
