#pragma once
// The Zivizaze Daraze field: always full, ten stacks of addend blocks pressing toward a line across
// the middle (five hanging from the top, five standing on the bottom), and the sum block beside
// it. A cleared block is replaced at once by one sliding in from the edge of its half.
#include "Rules/GameField.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// An addend or the sum. Every addition block shows its number.
class GameFieldBlockAdd : public GameFieldBlock {
public:
    static constexpr int32_t kMaxAddend = 99;
    static constexpr int32_t kMaxSum = 9999;

    // Limits the value: addends to 99, sums to 9999.
    GameFieldBlockAdd(int32_t value, bool isSum);

    std::optional<std::u16string_view> LabelText() const override { return std::u16string_view(label); }

    // Cells wide: a sum of 100 or more takes two.
    int32_t Width() const { return value >= 100 ? 2 : 1; }

    bool isSum = false;
    std::u16string label;
};

// The sums some of a handful of numbers add up to, each number used at most once, up to a bound:
// one bit per sum, so sixty blocks cost sixty shifts of a few words.
class ReachableSums {
public:
    explicit ReachableSums(int32_t bound);
    // Every sum made so far can now also be made with `value` added.
    void Add(int32_t value);
    bool Contains(int32_t sum) const;
    int32_t Bound() const { return bound_; }

private:
    int32_t bound_;
    std::vector<uint64_t> words_;
};

class GameFieldAdd : public GameField {
public:
    static constexpr int kColumns = 5;
    static constexpr float kMiddle = 330.0f;
    static constexpr int32_t kFullCount = 60;

    using Stack = std::vector<std::unique_ptr<GameFieldBlockAdd>>; // nearest the line first
    using NewBlocks = std::vector<std::unique_ptr<GameFieldBlockAdd>>;

    GameFieldAdd(GameMgr& mgr, GameLogic* logic);
    ~GameFieldAdd() override;

    bool IsToppedOut() override { return false; } // an addition field never fills up
    bool Init() override;
    void Update(float seconds) override;
    float SecondsUnchanged() const override;
    void Clear() override;
    void RemoveBlock(GameFieldBlock* block) override;
    GameFieldBlock* BlockAt(Point fieldPoint) override;

    // Hands the new blocks to the columns that are short, the upper half first, column by column;
    // each slides in from its half's edge. Blocks left over are dropped.
    void AddBlocks(NewBlocks blocks);
    // Replaces the sum block (none removes it).
    void SetSumBlock(std::unique_ptr<GameFieldBlockAdd> block);
    GameFieldBlockAdd* SumBlock() const { return sumBlock.get(); }
    // Puts every block where it comes to rest, at once (a scripted field shown behind a message).
    void PlaceAtRest();

    // Screen position of a block in the stacks, or of the sum block.
    Point ScreenPosition(const GameFieldBlockAdd& block) const;

    // The values of every addend in the stacks, those still sliding in included.
    std::vector<int32_t> AddendValues() const;
    // The sums up to `bound` that some of those addends make.
    ReachableSums Sums(int32_t bound) const;

    std::array<Stack, kColumns> upper;
    std::array<Stack, kColumns> lower;
    float middle = kMiddle;
    int32_t upperRows = 6;
    int32_t lowerRows = 6;
    int32_t blockCount = 0;
    std::unique_ptr<GameFieldBlockAdd> sumBlock;
    int32_t sumX = 0;
    int32_t sumY = 0;
    std::array<bool, kColumns> changed{};
    // Grows whenever an addend leaves the stacks: a sum that could be made before may not be now.
    uint32_t removals = 0;

protected:
    // The sum block is a column of its own right of the stacks while there is one.
    int32_t CursorLastColumn() const override { return sumBlock ? kColumns : kColumns - 1; }
    Rect CursorCellAt(int32_t column, int32_t row) const override;

private:
    void MoveColumn(Stack& stack, bool upperHalf, float seconds);
    void SettleColumn(Stack& stack, bool upperHalf);
};
