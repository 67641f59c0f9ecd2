#include "Rules/GameFieldCeiling.h"

#include "Rules/GameMgr.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kCrateFallbackColour = 0xFFDDDDDD;
}

GameFieldCeiling::GameFieldCeiling(GameMgr& mgr, GameLogic* logic) : GameFieldMult(mgr, logic) {}

bool GameFieldCeiling::Init() {
    toppedOut = false;
    bool ok = GameField::Init();
    flush = false;
    crateSprite = mgr_.Painter().HasSprite(GameResources::kSpriteCrate) ? GameResources::kSpriteCrate : 0;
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

void GameFieldCeiling::Draw() {
    GameFieldMult::Draw();
    for (int c = 0; c < kFieldColumns; ++c) {
        for (int k = 0; k < crates[c]; ++k) {
            const Point at{rect.x + kBlockPixels * c, rect.y + kBlockPixels * k};
            if (crateSprite)
                mgr_.Painter().DrawSprite(crateSprite, 0, at, nullptr);
            else
                mgr_.Painter().FillRect({at.x, at.y, kBlockPixels, kBlockPixels}, kCrateFallbackColour);
        }
    }
}
