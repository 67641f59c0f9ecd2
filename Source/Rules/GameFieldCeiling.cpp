#include "Rules/GameFieldCeiling.h"

#include <algorithm>
#include <cmath>

GameFieldCeiling::GameFieldCeiling(GameMgr& mgr, GameLogic* logic) : GameFieldMult(mgr, logic) {}

bool GameFieldCeiling::Init() {
    toppedOut = false;
    bool ok = GameField::Init();
    flush = false;
    return ok;
}

bool GameFieldCeiling::IsToppedOut() {
    const float fieldHeight = static_cast<float>(rect.height);
    const float highest = *std::max_element(columnHeight.begin(), columnHeight.end());
    const float over = fieldHeight - highest < 0 ? fieldHeight - highest : 0.0f;
    bool touches = false;
    int fitting = 0;
    for (int c = 0; c < kFieldColumns; ++c) {
        const GameFieldBlockProduct* block = HighestResting(c);
        if (!block)
            continue;
        const float top = block->Top() + over;
        const float line = fieldHeight - static_cast<float>(crates[c] * kBlockPixels);
        if (line <= top)
            touches = true;
        if (std::fabs(top - line) < 2.0f)
            ++fitting;
    }
    if (fitting == kFieldColumns) {
        flush = true;
        return true;
    }
    return touches;
}
