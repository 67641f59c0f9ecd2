#include "Rules/GameFieldAdd.h"

#include "Core/Format.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <limits>

namespace {
constexpr float kGravity = 700.0f; // pixels per second squared
} // namespace

GameFieldBlockAdd::GameFieldBlockAdd(int32_t v, bool sum) : isSum(sum) {
    if (!isSum)
        v = std::min(v, kMaxAddend);
    v = std::min(v, kMaxSum);
    value = v;
    label = FormatText(u"%d", value);
}

ReachableSums::ReachableSums(int32_t bound)
    : bound_(std::max(bound, 0)), words_(static_cast<size_t>(bound_) / 64 + 1) {
    words_[0] = 1; // nothing chosen makes 0
}

void ReachableSums::Add(int32_t value) {
    if (value <= 0 || value > bound_)
        return;
    const auto whole = static_cast<size_t>(value) / 64;
    const auto part = static_cast<unsigned>(value) % 64;
    // From the top down: every word is read before it is changed, so a value is used once.
    for (size_t i = words_.size(); i-- > whole;) {
        uint64_t moved = words_[i - whole] << part;
        if (part != 0 && i > whole)
            moved |= words_[i - whole - 1] >> (64 - part);
        words_[i] |= moved;
    }
}

bool ReachableSums::Contains(int32_t sum) const {
    if (sum < 0 || sum > bound_)
        return false;
    const auto at = static_cast<size_t>(sum);
    return (words_[at / 64] >> (at % 64)) & 1;
}

GameFieldAdd::GameFieldAdd(GameMgr& mgr, GameLogic* logic) : GameField(mgr, logic) {}
GameFieldAdd::~GameFieldAdd() = default;

bool GameFieldAdd::Init() {
    middle = kMiddle;
    upperRows = (rect.height - static_cast<int32_t>(kMiddle)) / kBlockPixels;
    lowerRows = static_cast<int32_t>(kMiddle) / kBlockPixels;
    // Beside the field until the logic moves it under the screen's sum caption.
    sumX = rect.x + rect.width + kBlockPixels;
    sumY = rect.height / 2 + rect.y - kBlockPixels / 2;
    return GameField::Init();
}

void GameFieldAdd::Clear() {
    for (Stack& stack : upper)
        stack.clear();
    for (Stack& stack : lower)
        stack.clear();
    if (blockCount > 0)
        ++removals;
    blockCount = 0;
    clicked = false;
    selection.clear();
    sumBlock.reset();
}

void GameFieldAdd::AddBlocks(NewBlocks blocks) {
    size_t next = 0;
    const float top = static_cast<float>(rect.height);
    auto fill = [&](Stack& stack, int column, int32_t rows, bool upperHalf) {
        while (static_cast<int32_t>(stack.size()) < rows && next < blocks.size()) {
            std::unique_ptr<GameFieldBlockAdd> block = std::move(blocks[next++]);
            if (!block)
                continue;
            float y = upperHalf ? top : -kBlockSize;
            if (!stack.empty()) {
                // Queue up behind the block still sliding in, never inside it.
                const GameFieldBlockAdd& farthest = *stack.back();
                if (upperHalf)
                    y = std::max(y, farthest.y + kBlockSize);
                else if (farthest.y < 0)
                    y = farthest.y - kBlockSize;
            }
            block->y = y;
            block->fallSpeed = 0;
            block->falling = true;
            block->column = column;
            stack.push_back(std::move(block));
            changed[static_cast<size_t>(column)] = true;
            ++blockCount;
        }
    };
    for (int c = 0; c < kColumns; ++c)
        fill(upper[static_cast<size_t>(c)], c, upperRows, true);
    for (int c = 0; c < kColumns; ++c)
        fill(lower[static_cast<size_t>(c)], c, lowerRows, false);
    // What did not fit is dropped with `blocks`.
}

void GameFieldAdd::SetSumBlock(std::unique_ptr<GameFieldBlockAdd> block) {
    if (sumBlock)
        Deselect(sumBlock.get());
    sumBlock = std::move(block);
    if (sumBlock) {
        sumBlock->column = kColumnOutsideGrid;
        sumBlock->falling = false;
        sumBlock->fallSpeed = 0;
    }
}

void GameFieldAdd::RemoveBlock(GameFieldBlock* block) {
    if (!block)
        return;
    Deselect(block);
    if (block == sumBlock.get()) {
        sumBlock.reset();
        return;
    }
    auto takeOut = [&](Stack& stack) {
        auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& b) { return b.get() == block; });
        if (it == stack.end())
            return false;
        // What stood on it, farther from the line, is let go.
        for (auto farther = it + 1; farther != stack.end(); ++farther) {
            if (!(*farther)->falling) {
                (*farther)->falling = true;
                (*farther)->fallSpeed = 0;
            }
        }
        stack.erase(it);
        ++removals;
        return true;
    };
    auto takeOutOf = [&](size_t column) {
        if (!takeOut(upper[column]) && !takeOut(lower[column]))
            return false;
        changed[column] = true;
        --blockCount;
        return true;
    };
    if (block->column >= 0 && block->column < kColumns) {
        takeOutOf(static_cast<size_t>(block->column));
        return;
    }
    for (size_t c = 0; c < kColumns; ++c)
        if (takeOutOf(c))
            return;
}

Rect GameFieldAdd::CursorCellAt(int32_t column, int32_t row) const {
    if (column >= kColumns && sumBlock)
        return {sumX - rect.x, rect.y + rect.height - sumY - kBlockPixels, sumBlock->Width() * kBlockPixels,
                kBlockPixels};
    return GameField::CursorCellAt(std::min(column, kColumns - 1), row);
}

GameFieldBlock* GameFieldAdd::BlockAt(Point p) {
    if (sumBlock) {
        const int32_t width = sumBlock->Width() * kBlockPixels;
        const Point at{p.x + rect.x, rect.y + rect.height - p.y};
        if (at.x >= sumX && at.x <= sumX + width && at.y >= sumY && at.y <= sumY + kBlockPixels)
            return sumBlock.get();
    }
    const int32_t column = GridColumnAt(p);
    if (column < 0 || column >= kColumns)
        return nullptr;
    const float py = static_cast<float>(p.y);
    const Stack& stack =
        py <= middle ? lower[static_cast<size_t>(column)] : upper[static_cast<size_t>(column)];
    for (const auto& block : stack)
        if (block->y < py && py < block->y + kBlockSize)
            return block.get();
    return nullptr;
}

void GameFieldAdd::MoveColumn(Stack& stack, bool upperHalf, float seconds) {
    for (const auto& block : stack) {
        if (!block->falling)
            continue;
        block->fallSpeed += kGravity * seconds;
        const float step = seconds * block->fallSpeed;
        block->y += upperHalf ? -step : step; // toward the line from both sides
    }
}

void GameFieldAdd::SettleColumn(Stack& stack, bool upperHalf) {
    // Blocks at rest never overlap: only a column with a block in motion has anything to settle.
    if (std::none_of(stack.begin(), stack.end(), [](const auto& b) { return b->falling; }))
        return;
    float impact = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        GameFieldBlockAdd& block = *stack[i];
        const bool pastLine = upperHalf ? block.y < middle : block.y + kBlockSize > middle;
        if (block.falling && pastLine) {
            block.y = upperHalf ? middle : middle - kBlockSize;
            block.falling = false;
            impact = block.fallSpeed;
            block.fallSpeed = 0; // at rest
        }
        if (i == 0)
            continue;
        const GameFieldBlockAdd& nearer = *stack[i - 1];
        const bool overlaps = upperHalf ? block.y < nearer.y + kBlockSize : block.y + kBlockSize > nearer.y;
        if (overlaps) {
            block.y = upperHalf ? nearer.y + kBlockSize : nearer.y - kBlockSize;
            impact = block.fallSpeed;
            block.fallSpeed = nearer.fallSpeed;
            if (!nearer.falling)
                block.falling = false;
        }
    }
    if (impact > 0)
        PlaySound(landSound, LandingVolume(impact));
}

void GameFieldAdd::Update(float seconds) {
    if (IsPaused())
        return;
    ProcessClick();
    selectionTime += seconds;
    for (int c = 0; c < kColumns; ++c)
        if (changed[static_cast<size_t>(c)])
            MoveColumn(upper[static_cast<size_t>(c)], true, seconds);
    for (int c = 0; c < kColumns; ++c)
        if (changed[static_cast<size_t>(c)])
            MoveColumn(lower[static_cast<size_t>(c)], false, seconds);
    for (int c = 0; c < kColumns; ++c)
        if (changed[static_cast<size_t>(c)])
            SettleColumn(upper[static_cast<size_t>(c)], true);
    for (int c = 0; c < kColumns; ++c)
        if (changed[static_cast<size_t>(c)])
            SettleColumn(lower[static_cast<size_t>(c)], false);
}

float GameFieldAdd::SecondsUnchanged() const {
    // Selection frames animate and blocks slide in every frame; a field short of blocks or of a
    // sum is topped up at the next update. Nothing rises here, so the cursor stays where keys put it.
    if (!selection.empty() || blockCount < kFullCount || !sumBlock)
        return 0.0f;
    for (const auto* half : {&upper, &lower})
        for (const Stack& stack : *half)
            for (const auto& block : stack)
                if (block->falling)
                    return 0.0f;
    return std::numeric_limits<float>::infinity();
}

void GameFieldAdd::PlaceAtRest() {
    for (int c = 0; c < kColumns; ++c) {
        float y = middle;
        for (const auto& block : upper[static_cast<size_t>(c)]) {
            block->y = y;
            block->falling = false;
            block->fallSpeed = 0;
            y += kBlockSize;
        }
        y = middle - kBlockSize;
        for (const auto& block : lower[static_cast<size_t>(c)]) {
            block->y = y;
            block->falling = false;
            block->fallSpeed = 0;
            y -= kBlockSize;
        }
    }
}

std::vector<int32_t> GameFieldAdd::AddendValues() const {
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(std::max(blockCount, 0)));
    for (const auto* half : {&upper, &lower})
        for (const Stack& stack : *half)
            for (const auto& block : stack)
                values.push_back(block->value);
    return values;
}

ReachableSums GameFieldAdd::Sums(int32_t bound) const {
    ReachableSums sums(bound);
    for (const auto* half : {&upper, &lower})
        for (const Stack& stack : *half)
            for (const auto& block : stack)
                sums.Add(block->value);
    return sums;
}

Point GameFieldAdd::ScreenPosition(const GameFieldBlockAdd& block) const {
    if (&block == sumBlock.get())
        return {sumX, sumY};
    return {rect.x + block.column * kBlockPixels,
            rect.y + rect.height - kBlockPixels - static_cast<int32_t>(block.y)};
}
