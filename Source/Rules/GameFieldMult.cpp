#include "Rules/GameFieldMult.h"

#include "Core/Logger.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kGravity = 700.0f; // pixels per second squared
} // namespace

float LandingVolume(float v) {
    if (v < 200.0f)
        return 1.0f / 16.0f;
    if (v > 1200.0f)
        return 1.0f;
    return 1.0f / 16.0f + (v - 200.0f) / 1000.0f * 15.0f / 16.0f;
}

GameFieldMult::GameFieldMult(GameMgr& mgr, GameLogic* logic) : GameField(mgr, logic) {}
GameFieldMult::~GameFieldMult() = default;

bool GameFieldMult::Init() {
    toppedOut = false;
    return GameField::Init();
}

void GameFieldMult::Clear() {
    for (auto& column : columns)
        column.clear();
    blocks.clear();
    clicked = false;
    rowOffset = 0;
    selection.clear();
}

GameFieldBlock* GameFieldMult::BlockAt(Point p) {
    // The waiting rows below the bottom edge are outside the field and so never hit.
    const int32_t column = GridColumnAt(p);
    if (column < 0 || column >= kFieldColumns)
        return nullptr;
    const float py = static_cast<float>(p.y);
    for (GameFieldBlockProduct* block : columns[column]) {
        if (py < block->y)
            return nullptr;
        if (py < block->Top())
            return block;
    }
    return nullptr;
}

std::unique_ptr<GameFieldBlockProduct> GameFieldMult::DetachBlock(GameFieldBlockProduct* block) {
    auto owned = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.get() == block; });
    if (owned == blocks.end())
        return nullptr;
    std::unique_ptr<GameFieldBlockProduct> result = std::move(*owned);
    blocks.erase(owned);
    Deselect(block);
    if (SpansGrid(*block)) {
        for (int c = block->column; c < block->column + block->width; ++c) {
            auto& list = columns[c];
            auto it = std::find(list.begin(), list.end(), block);
            if (it == list.end())
                continue;
            it = list.erase(it);
            if (it != list.end())
                ReleaseBlock(*it);
        }
    }
    return result;
}

void GameFieldMult::RemoveBlock(GameFieldBlock* block) {
    Deselect(block);
    DetachBlock(static_cast<GameFieldBlockProduct*>(block));
}

void GameFieldMult::ReleaseBlock(GameFieldBlockProduct* block) {
    if (!block || block->falling)
        return;
    if (!SpansGrid(*block))
        return;
    for (int c = block->column; c < block->column + block->width; ++c) {
        auto& list = columns[c];
        auto it = std::find(list.begin(), list.end(), block);
        if (it == list.end()) {
            Logger::Get().LogPlain(kLogError, u"Block not found in column list that it intersects.");
            continue;
        }
        if (it != list.begin()) {
            const GameFieldBlockProduct* below = *(it - 1);
            if (!below->falling && below->Top() >= block->y - 1.0f)
                return; // still held in this column
        }
    }
    block->fallSpeed = 0;
    block->falling = true;
    for (int c = block->column; c < block->column + block->width; ++c) {
        auto& list = columns[c];
        auto it = std::find(list.begin(), list.end(), block);
        if (it == list.end() || it + 1 == list.end())
            continue;
        GameFieldBlockProduct* above = *(it + 1);
        if (std::fabs(above->y - block->Top()) <= 1.0f)
            ReleaseBlock(above);
    }
}

void GameFieldMult::AddRisingRow(Row row) {
    float y = -kBlockSize;
    for (const auto& column : columns) {
        if (!column.empty() && column.front()->y < 0) {
            y = column.front()->y - kBlockSize;
            break;
        }
    }
    rowOffset = y;
    for (auto& owned : row) {
        GameFieldBlockProduct* block = owned.get();
        block->y = y;
        block->fallSpeed = 0;
        block->falling = false;
        blocks.push_back(std::move(owned));
        if (SpansGrid(*block))
            for (int c = block->column; c < block->column + block->width; ++c)
                columns[c].insert(columns[c].begin(), block);
    }
}

void GameFieldMult::DropRow(Row row) {
    PlaceRowAt(std::move(row), static_cast<float>(rect.height), RowPlace::kFallingOnTop);
}

void GameFieldMult::PushRowUnder(Row row) {
    float lowest = 0;
    for (const auto& owned : blocks)
        if (!owned->falling && SpansGrid(*owned))
            lowest = std::min(lowest, owned->y);
    for (const auto& owned : blocks)
        owned->y += kBlockSize;
    PlaceRowAt(std::move(row), lowest, RowPlace::kRestingUnder);
    // The pushed row is the newest under the stack: the next one is made below it.
    rowOffset = lowest;
    const float fieldHeight = static_cast<float>(rect.height);
    for (const auto& owned : blocks)
        if (!owned->falling && owned->Top() > fieldHeight)
            toppedOut = true;
}

void GameFieldMult::PlaceRowAt(Row row, float y, RowPlace place) {
    const bool under = place == RowPlace::kRestingUnder;
    for (auto& owned : row) {
        GameFieldBlockProduct* block = owned.get();
        block->y = y;
        block->fallSpeed = 0;
        block->falling = !under;
        blocks.push_back(std::move(owned));
        if (SpansGrid(*block))
            for (int c = block->column; c < block->column + block->width; ++c) {
                auto& column = columns[c];
                column.insert(under ? column.begin() : column.end(), block);
            }
    }
}

GameFieldBlockProduct* GameFieldMult::PlaceBlock(std::unique_ptr<GameFieldBlockProduct> owned) {
    GameFieldBlockProduct* block = owned.get();
    float y = 0;
    if (SpansGrid(*block))
        for (int c = block->column; c < block->column + block->width; ++c)
            if (!columns[c].empty())
                y = std::max(y, columns[c].back()->Top());
    block->y = y;
    block->fallSpeed = 0;
    block->falling = false;
    blocks.push_back(std::move(owned));
    if (SpansGrid(*block))
        for (int c = block->column; c < block->column + block->width; ++c)
            columns[c].push_back(block);
    return block;
}

float GameFieldMult::DangerLevel() const {
    float h = *std::max_element(columnHeight.begin(), columnHeight.end());
    float r = std::min(h / (static_cast<float>(rect.height) * 0.9f), 1.0f);
    return r < 0.75f ? 0.0f : (r - 0.75f) * 4.0f;
}

GameFieldBlockProduct* GameFieldMult::HighestResting(int column) const {
    const auto& list = columns[column];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->falling)
            return *it;
    return nullptr;
}

void GameFieldMult::Update(float seconds) {
    if (IsPaused())
        return;
    Shake(seconds);
    selectionTime += seconds;
    const Rise rise = MeasureColumns(seconds);
    if (rise.rising)
        rowOffset += rise.pixels;
    ProcessClick();
    MoveBlocks(seconds, rise);
    SettleColumns();
}

float GameFieldMult::SecondsUnchanged() const {
    if (!selection.empty() || shakeOffset != Point{} || DangerLevel() > 0.6f)
        return 0.0f;
    bool waiting = blocks.empty();
    for (const auto& block : blocks) {
        if (block->falling)
            return 0.0f;
        if (block->y < 0)
            waiting = true;
    }
    // The keyboard's cursor rides up with the rows; keys that move it wake the loop themselves.
    const float rising = waiting ? riseSpeed : 0.0f;
    const float cursor = CursorSecondsUnchanged(rising);
    if (!(rising > 0.0f))
        return cursor; // nothing rises, nothing falls
    // A block shows at its height cut toward zero: below the edge it moves on screen when it
    // reaches the next whole pixel, above it when it passes one. Resting blocks that are not
    // pushed only make this earlier than it need be.
    float pixels = kBlockSize;
    for (const auto& block : blocks) {
        const float y = block->y;
        pixels = std::min(pixels, y < 0 ? std::ceil(y) - y : std::floor(y) + 1.0f - y);
    }
    return std::min(pixels / riseSpeed, cursor);
}

void GameFieldMult::Shake(float seconds) {
    // Once the danger level passes 0.6 the field jitters, more often the higher the stack.
    rect.x -= shakeOffset.x;
    rect.y -= shakeOffset.y;
    shakeOffset = {};
    shakeTimer += seconds;
    const float s = (DangerLevel() - 0.6f) / 0.4f;
    if (s > 0 && shakeTimer > (1.0f - s) + 1.0f / 64.0f) {
        shakeOffset.y = shakeRandom_.Below(3) - 1;
        shakeOffset.x = shakeRandom_.Below(3) - 1;
        rect.x += shakeOffset.x;
        rect.y += shakeOffset.y;
        shakeTimer = 0;
    }
}

GameFieldMult::Rise GameFieldMult::MeasureColumns(float seconds) {
    Rise rise{riseSpeed * seconds, false};
    bool waiting = false;
    for (int c = 0; c < kFieldColumns; ++c) {
        if (columns[c].empty()) {
            columnHeight[c] = 0;
            continue;
        }
        if (!waiting) {
            const GameFieldBlockProduct* bottom = columns[c].front();
            if (bottom->y < 0) {
                waiting = true;
                rise.pixels = std::min(rise.pixels, -bottom->y); // never above the bottom edge
            }
        }
        if (const GameFieldBlockProduct* top = HighestResting(c))
            columnHeight[c] = top->Top();
    }
    // The rows rise while one waits below (or while there is nothing at all).
    rise.rising = waiting || blocks.empty();
    return rise;
}

void GameFieldMult::MoveBlocks(float seconds, Rise rise) {
    const float fieldHeight = static_cast<float>(rect.height);
    for (const auto& owned : blocks) {
        GameFieldBlockProduct& block = *owned;
        if (block.falling) {
            block.fallSpeed += kGravity * seconds;
            block.y -= seconds * block.fallSpeed;
        } else {
            if (block.Top() > fieldHeight)
                toppedOut = true;
            if (rise.rising && block.y < 0)
                block.y += rise.pixels;
        }
    }
}

void GameFieldMult::SettleColumns() {
    for (int c = 0; c < kFieldColumns; ++c) {
        if (columns[c].empty())
            continue;
        bool soundPlayed = false;
        SettleColumn(c, 0, soundPlayed);
    }
}

void GameFieldMult::SettleColumn(int c, size_t from, bool& soundPlayed) {
    auto& list = columns[c];
    for (size_t i = from; i < list.size(); ++i) {
        GameFieldBlockProduct* block = list[i];
        float impact = 0;
        if (block->falling && block->y < 0) {
            block->y = 0;
            block->falling = false;
            impact = block->fallSpeed;
            // A block at rest carries no speed, so pushing it later is no landing.
            block->fallSpeed = 0;
        }
        if (i > 0) {
            const GameFieldBlockProduct* below = list[i - 1];
            if (block->y < below->Top()) {
                block->y = below->Top();
                if (block->width == 2 && block->column != c && c > 0) {
                    auto& left = columns[c - 1];
                    auto it = std::find(left.begin(), left.end(), block);
                    if (it != left.end())
                        SettleColumn(c - 1, static_cast<size_t>(it - left.begin()), soundPlayed);
                }
                impact = block->fallSpeed;
                block->fallSpeed = below->fallSpeed;
                if (!below->falling)
                    block->falling = false;
            }
        }
        if (impact > 0 && !soundPlayed) {
            soundPlayed = true;
            PlaySound(landSound, LandingVolume(impact));
        }
    }
}

Point GameFieldMult::ScreenPosition(const GameFieldBlockProduct& block) const {
    return {rect.x + block.column * kBlockPixels,
            rect.y + rect.height - block.height * kBlockPixels - static_cast<int32_t>(block.y)};
}

float GameFieldMult::RowPhase() const {
    for (const auto& block : blocks) {
        if (block->falling || !SpansGrid(*block))
            continue;
        float phase = std::fmod(block->y, kBlockSize);
        if (phase > 0.0f)
            phase -= kBlockSize;
        return phase;
    }
    return 0.0f;
}
