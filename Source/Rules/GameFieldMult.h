#pragma once
// The column field of the multiplication modes: five columns of stacked blocks that rise from
// below, fall when what holds them is cleared, and fill up toward the top.
#include "Rules/GameField.h"
#include "Rules/GameRandom.h"

#include <array>
#include <memory>
#include <vector>

constexpr int kFieldColumns = 5;

class GameFieldMult : public GameField {
public:
    using Row = std::vector<std::unique_ptr<GameFieldBlockProduct>>;

    GameFieldMult(GameMgr& mgr, GameLogic* logic);
    ~GameFieldMult() override;

    bool IsToppedOut() override { return toppedOut; }
    bool Init() override;
    void Update(float seconds) override;
    // Until the next whole pixel of the rise; 0 while a block falls, a selection frame or the
    // keyboard cursor is shown, or the field jitters near the top.
    float SecondsUnchanged() const override;
    void Clear() override;
    void RemoveBlock(GameFieldBlock* block) override;
    GameFieldBlock* BlockAt(Point fieldPoint) override;

    // A new row below the bottom edge, waiting to rise; the blocks' columns are already set.
    void AddRisingRow(Row row);
    // A row dropped from above the top edge; it falls into place.
    void DropRow(Row row);
    // Pushes everything up by one cell at once and puts `row` under it, where the lowest row was
    // (at the bottom edge when nothing waits below it); a stack pushed past the top tops out.
    void PushRowUnder(Row row);
    // Puts a resting block on top of the columns it spans (scripted fields).
    GameFieldBlockProduct* PlaceBlock(std::unique_ptr<GameFieldBlockProduct> block);
    // 0 while the stack is below three quarters of 90% of the height, rising to 1 at 90%.
    float DangerLevel() const;

    const std::array<std::vector<GameFieldBlockProduct*>, kFieldColumns>& Columns() const { return columns; }
    const std::vector<std::unique_ptr<GameFieldBlockProduct>>& Blocks() const { return blocks; }
    // Screen position of a block in the grid.
    Point ScreenPosition(const GameFieldBlockProduct& block) const;
    // Highest resting block of a column, or none when the column is empty or all falling.
    GameFieldBlockProduct* HighestResting(int column) const;

    std::array<std::vector<GameFieldBlockProduct*>, kFieldColumns> columns;
    std::vector<std::unique_ptr<GameFieldBlockProduct>> blocks;
    float riseSpeed = 1.0f;
    float rowOffset = 0;
    bool toppedOut = false;
    float shakeTimer = 0;
    std::array<float, kFieldColumns> columnHeight{};
    Point shakeOffset{};

protected:
    // The rows stand where the resting blocks in the grid do.
    float RowPhase() const override;

    // How far the waiting rows rise this frame, and whether they rise at all.
    struct Rise {
        float pixels;
        bool rising;
    };
    void Shake(float seconds);
    // Sets the column heights and finds how far the waiting rows may rise.
    Rise MeasureColumns(float seconds);
    // Falling blocks fall, waiting blocks rise; a resting block above the top tops the field out.
    void MoveBlocks(float seconds, Rise rise);
    // Lands and stacks every column, from column 0.
    void SettleColumns();
    void ReleaseBlock(GameFieldBlockProduct* block);
    // Where a whole row goes: falling from `y` onto the columns, or resting at `y` under them.
    enum class RowPlace { kFallingOnTop, kRestingUnder };
    void PlaceRowAt(Row row, float y, RowPlace place);
    // Puts every block of the column on what is below it, from index `from` up.
    void SettleColumn(int column, size_t from, bool& soundPlayed);
    // Takes a block out of the columns and the blocks list and releases what stood on it.
    std::unique_ptr<GameFieldBlockProduct> DetachBlock(GameFieldBlockProduct* block);
    bool SpansGrid(const GameFieldBlockProduct& block) const {
        return block.column >= 0 && block.column + block.width <= kFieldColumns;
    }

    // The jitter of a field near the top: a look only, kept apart from the game's draws.
    GameRandom shakeRandom_;
};

// Volume of the landing sound for an impact speed in pixels per second.
float LandingVolume(float impactSpeed);
