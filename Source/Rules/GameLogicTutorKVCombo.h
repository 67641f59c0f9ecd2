#pragma once
// The combo tutorial: three rows to start and seven more rising from below, and a script that
// builds a combo chain with static products and the combo block, then ends it.
#include "Rules/GameLogicTutorKV.h"

class GameLogicTutorKVCombo : public GameLogicTutorKV {
public:
    explicit GameLogicTutorKVCombo(GameMgr& mgr) : GameLogicTutorKV(mgr) {}

    bool Start() override;
};
