#pragma once
// The logic of Zivizaze Daraze: the addends of the chosen difficulty, a field kept full of them, a
// new target sum whenever the last one is cleared, judging each attempt, the count and score
// read-outs and the game's addition record. No levels, no combos and no filling up: the game runs
// until its time limit or until the player quits.
#include "Rules/GameFieldAdd.h"
#include "Rules/GameLogic.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <memory>

class GameLogicAdd : public GameLogic {
public:
    static constexpr size_t kAddendCount = 12;

    explicit GameLogicAdd(GameMgr& mgr);
    ~GameLogicAdd() override;

    bool Start() override;
    void UpdatePlay(float seconds) override;
    void End() override;
    int OnBlockSelected(GameFieldBlock* block) override;
    GameField* GetField() override { return field.get(); }
    bool IgnoresFastRise() const override { return true; } // Ctrl does nothing here
    const GameSessionStatsAdd* AdditionStats() const override { return &stats; }
    std::optional<Point> BesideBlockPlace() const override;
    void SetBesideBlockPlace(Point at) override;

    // A new target that the blocks on the field can make. Sums are drawn from the addend table
    // (`DrawSum`) until one can be made; a field that has drifted far from the table (a player who
    // always uses the small blocks leaves only large ones) gets a sum of its own blocks instead.
    virtual int32_t GenerateSum();
    // Random addends until the target is reached, then more with even odds while the sum stays
    // below maxSum.
    int32_t DrawSum();
    // The same from the field's own blocks, each used at most once, so the sum can be made.
    int32_t BuildSumFromField();
    // Tops the field up to its sixty blocks.
    virtual void RefillField();

    // The addends, the target and the bound of the game manager's difficulty.
    void BuildAddends();
    GameFieldAdd* Field() const { return field.get(); }

    std::unique_ptr<GameFieldAdd> field;
    std::array<int32_t, kAddendCount> addends{};
    int32_t targetSum = 12;
    int32_t maxSum = 30;
    int32_t sumsShown = 0;
    GameSessionStatsAdd stats;
    // How many drawn sums are tried before one is built from the field.
    static constexpr int kSumDraws = 20;

protected:
    std::unique_ptr<GameFieldBlockAdd> MakeBlock(int32_t value, bool isSum);

private:
    // Takes away a sum the field can no longer make since blocks left it, so a new one is made.
    void DropSumOutOfReach();
    uint32_t sumCheckedAt = 0; // the field's removals when the sum was last known to be makeable
};
