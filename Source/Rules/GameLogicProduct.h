#pragma once
// The logic of the two multiplication modes, Kelvado mode and Ceiling: products per level, rows
// of prime and product blocks, judging and scoring selections, combo chains, levels and speeds,
// the ceiling crates and the game's statistics record.
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogic.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <memory>
#include <vector>

class GameFieldKelvado;
class GameFieldCeiling;
struct ProductModeRules;

// Prime generation weights by prime slot.
constexpr std::array<uint32_t, kPrimeSlotCount> kPrimeWeights = {16, 9, 7, 5, 4, 3, 2, 1};
// Start speed of every game: a tenth of a block per second.
constexpr float kStartRiseSpeed = kBlockSize * 0.1f;
// Ctrl multiplies the rise speed by this.
constexpr float kFastRiseFactor = 30.0f;
// A new row is made once the newest row has risen above this y.
constexpr float kNewRowOffset = -27.0f;

// The products a level of a difficulty may show. Ceiling asks with twice its game level.
PracticeParameters LevelParameters(int32_t difficulty, int32_t ruleLevel);
// Sum of the generation weights of the primes in a mask; never 0.
uint32_t PrimeWeightSum(int32_t allowedPrimes);
// Rise speed of a Kelvado-mode level, pixels per second.
float KelvadoLevelSpeed(int32_t level);
// Points of a correct clear: factors used times their sum, times (1 + chain / 10), truncated.
uint32_t ClearPoints(uint32_t factorCount, uint64_t factorSum, uint32_t chain);

class GameLogicProduct : public GameLogic {
public:
    explicit GameLogicProduct(GameMgr& mgr);
    ~GameLogicProduct() override;

    bool Start() override;
    void UpdatePlay(float seconds) override;
    bool IsLost() override;
    void End() override;
    int OnBlockSelected(GameFieldBlock* block) override;
    int OnBlockDeselected(GameFieldBlock* block) override;
    GameField* GetField() override { return field.get(); }
    bool IgnoresFastRise() const override { return false; }
    void OnSelectionCleared() override;
    void StartFastRise() override;
    void StopFastRise() override;
    const GameSessionStatsMult* ProductStats() const override { return &stats; }

    virtual std::unique_ptr<GameFieldBlockProduct> GenerateBlock(int32_t maxWidth);
    virtual GameFieldMult::Row GenerateRow();

    // An opponent's attack: the stack goes up by one row of this game's own blocks at once.
    void ReceiveAttackRow();

    void SetLevel(int32_t level);
    void SetPracticeParameters(const PracticeParameters& params);
    void SetUpCeiling();
    int Evaluate(const std::vector<GameFieldBlock*>& selection);

    bool IsFastRiseOn() const { return savedRiseSpeed != 0; }
    GameFieldMult* Field() const { return field.get(); }
    GameFieldKelvado* KelvadoField() const;
    GameFieldCeiling* CeilingField() const;
    // What the game's mode sets apart from the other multiplication modes.
    const ProductModeRules& ModeRules() const;

    int32_t clears = 0;
    float riseSpeed = kStartRiseSpeed;
    float savedRiseSpeed = 0;
    std::unique_ptr<GameFieldMult> field;
    uint32_t chain = 0;
    int fastRiseChannel = -1;
    GameSessionStatsMult stats;
    std::vector<ProductEntry> subset;
    PracticeParameters params{-1, 0, 0, 10000, 2, 100};
    bool practice = false;
    bool showSelectionProduct = false;
    std::array<int32_t, kPrimeSlotCount> balance{};
    uint32_t weightSum = 1;

protected:
    // The factors of a selection, the product clicked last left out.
    struct Factors {
        int64_t product = 1; // capped just above the largest 32-bit value
        uint64_t sum = 0;
        uint32_t count = 0;
        uint32_t comboUses = 0;
        bool comboIsTheProduct = false; // the combo block was used on a product of its own value
    };
    Factors AddUpFactors(const std::vector<GameFieldBlock*>& selection) const;
    // The points of the selection and, in Kelvado mode, the combo chain and static borders.
    uint32_t ScoreAndChain(Factors factors, const GameFieldBlock& clicked, bool correct);
    int RejectSelection(const std::vector<GameFieldBlock*>& selection);
    void ReportMistake();
    int ClearSelection(const std::vector<GameFieldBlock*>& selection, uint32_t points);

    std::unique_ptr<GameFieldBlockProduct> MakePrime(int slot);
    std::unique_ptr<GameFieldBlockProduct> MakeRandomPrime();
    std::unique_ptr<GameFieldBlockProduct> MakeProduct(int32_t maxWidth);
    void ShowSelectionProduct(const GameFieldBlock* without);
    void HandRiseSpeedToField();
    // After a won Ceiling level: the next level on an empty field under new crates.
    void StartNextCeiling();
};
