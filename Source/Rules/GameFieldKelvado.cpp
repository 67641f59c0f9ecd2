#include "Rules/GameFieldKelvado.h"

#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <cmath>

GameFieldKelvado::GameFieldKelvado(GameMgr& mgr, GameLogic* logic) : GameFieldMult(mgr, logic) {}
GameFieldKelvado::~GameFieldKelvado() = default;

void GameFieldKelvado::PlaceComboRects() {
    const int32_t w = comboBlock ? comboBlock->width * kBlockPixels : 0;
    const int32_t h = comboBlock ? comboBlock->height * kBlockPixels : 0;
    comboScreenRect = {rect.x - 165, rect.y, w, h};
    comboFieldRect = {-165, rect.height - kBlockPixels, w, h};
}

bool GameFieldKelvado::Init() {
    staticTime = 0;
    PlaceComboRects();
    toppedOut = false;
    return GameField::Init();
}

void GameFieldKelvado::Update(float seconds) {
    if (IsPaused())
        return;
    GameFieldMult::Update(seconds);
    staticTime += seconds;
}

void GameFieldKelvado::Clear() {
    staticBlocks.clear();
    GameFieldMult::Clear();
    comboBlock.reset();
}

void GameFieldKelvado::RemoveBlock(GameFieldBlock* block) {
    if (block && block == comboBlock.get()) {
        Deselect(block);
        comboBlock.reset();
        return;
    }
    // A cleared block wears no border any more.
    std::erase(staticBlocks, block);
    GameFieldMult::RemoveBlock(block);
}

GameFieldBlock* GameFieldKelvado::BlockAt(Point p) {
    if (comboBlock) {
        const Rect& r = comboFieldRect;
        if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height)
            return comboBlock.get();
    }
    return GameFieldMult::BlockAt(p);
}

Rect GameFieldKelvado::CursorCellAt(int32_t column, int32_t row) const {
    if (column < 0 && comboBlock)
        return comboFieldRect;
    return GameFieldMult::CursorCellAt(std::max(column, 0), row);
}

void GameFieldKelvado::SetComboBlock(std::unique_ptr<GameFieldBlockProduct> block) {
    if (comboBlock) {
        Deselect(comboBlock.get());
        comboBlock.reset();
    }
    comboBlock = std::move(block);
    if (comboBlock) {
        comboBlock->column = kColumnOutsideGrid;
        comboBlock->falling = false;
        comboBlock->fallSpeed = 0;
    }
    PlaceComboRects();
}

bool GameFieldKelvado::IsStatic(const GameFieldBlock* block) const {
    return std::find(staticBlocks.begin(), staticBlocks.end(), block) != staticBlocks.end();
}

GameFieldBlockProduct* GameFieldKelvado::NeighbourAtHeight(int c, float y) const {
    if (c < 0 || c >= kFieldColumns)
        return nullptr;
    for (GameFieldBlockProduct* candidate : columns[c]) {
        if (candidate->y > y + 2.0f)
            break; // looking no higher than the block itself
        if (std::fabs(candidate->y - y) <= 2.0f)
            return candidate;
    }
    return nullptr;
}

void GameFieldKelvado::MarkNeighboursStatic() {
    if (selection.empty())
        return;
    auto* b = static_cast<GameFieldBlockProduct*>(selection.back());
    if (!IsStatic(b))
        staticBlocks.clear();
    if (!SpansGrid(*b))
        return;

    GameFieldBlockProduct* found[4] = {};
    // Right, above, left, below.
    found[0] = NeighbourAtHeight(b->column + b->width, b->y);
    const auto& own = columns[b->column];
    auto it = std::find(own.begin(), own.end(), b);
    if (it != own.end() && it + 1 != own.end() && std::fabs((*(it + 1))->y - b->Top()) <= 2.0f)
        found[1] = *(it + 1);
    found[2] = NeighbourAtHeight(b->column - 1, b->y);
    if (it != own.end() && it != own.begin() && std::fabs((*(it - 1))->Top() - b->y) <= 2.0f)
        found[3] = *(it - 1);

    for (GameFieldBlockProduct* n : found)
        if (n && !IsSelected(n) && n->isProduct && !IsStatic(n))
            staticBlocks.push_back(n);
    std::erase(staticBlocks, b);
}
