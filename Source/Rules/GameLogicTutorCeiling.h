#pragma once
// The Ceiling tutorial: fixed crates and rows, a 9 to clear so the stack will fit its crates, then
// the field rises until the last row of the table has been made.
#include "Rules/GameLogicTutorKV.h"

class GameLogicTutorCeiling : public GameLogicTutorKV {
public:
    // Before the 9 is cleared the field stops rising once this many rows have been made.
    static constexpr uint32_t kRowsBeforeTheClear = 8;
    static constexpr uint32_t kStepsBeforeTheClear = 3;

    explicit GameLogicTutorCeiling(GameMgr& mgr) : GameLogicTutorKV(mgr) {}

    bool Start() override;
    GameFieldMult::Row GenerateRow() override;
};
