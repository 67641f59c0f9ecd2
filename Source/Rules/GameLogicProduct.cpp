#include "Rules/GameLogicProduct.h"

#include "Core/Logger.h"
#include "Core/Translate.h"
#include "Rules/FieldHold.h"
#include "Rules/GameEvents.h"
#include "Rules/GameFieldCeiling.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameMgr.h"
#include "Rules/GameModes.h"
#include "Rules/GameServices.h"

#include <algorithm>
#include <limits>

namespace {
constexpr const char16_t* kLogSource = u"Source/GameLogicProduct";

constexpr int32_t kMaskUpTo3 = 0x03;  // 2, 3
constexpr int32_t kMaskUpTo5 = 0x07;  // 2, 3, 5
constexpr int32_t kMaskUpTo7 = 0x0F;  // 2 to 7
constexpr int32_t kMaskUpTo11 = 0x1F; // 2 to 11
constexpr int32_t kMaskUpTo13 = 0x3F; // 2 to 13
constexpr int32_t kMaskUpTo17 = 0x7F; // 2 to 17
constexpr int32_t kMaskAll = 0xFF;    // 2 to 19

// A value that changes with the level: the first step whose last level is at least the level
// applies.
struct LevelStep {
    int32_t lastLevel;
    int32_t value;
};
constexpr int32_t kEveryLevel = std::numeric_limits<int32_t>::max();
using LevelSteps = std::array<LevelStep, 5>;

constexpr int32_t ValueAtLevel(const LevelSteps& steps, int32_t level) {
    for (const LevelStep& step : steps)
        if (level <= step.lastLevel)
            return step.value;
    return steps.back().value;
}

// What one difficulty allows: products up to perLevel x level + base, factor counts and primes
// by level.
struct DifficultyRule {
    int32_t perLevel;
    int32_t base;
    LevelSteps maxFactors;
    LevelSteps allowedPrimes;
};

constexpr LevelSteps Always(int32_t value) {
    return {{{kEveryLevel, value}}};
}
constexpr LevelSteps kEasyPrimes = {{{12, kMaskUpTo5}, {kEveryLevel, kMaskUpTo17}}};
constexpr LevelSteps kHardPrimes = {{{3, kMaskUpTo13}, {kEveryLevel, kMaskUpTo17}}};

constexpr std::array<DifficultyRule, 10> kDifficultyRules = {{
    // 0 Super Easy
    {5,
     10,
     {{{5, 2}, {8, 4}, {kEveryLevel, 5}}},
     {{{1, kMaskUpTo3}, {2, kMaskUpTo5}, {5, kMaskUpTo7}, {8, kMaskUpTo11}, {kEveryLevel, kMaskUpTo17}}}},
    // 1 Really Easy
    {7, 12, Always(3), {{{2, kMaskUpTo5}, {4, kMaskUpTo7}, {8, kMaskUpTo11}, {kEveryLevel, kMaskUpTo17}}}},
    {6, 30, Always(3), kEasyPrimes},           // 2 Easy
    {9, 30, Always(4), kEasyPrimes},           // 3 Normal
    {12, 30, Always(5), kEasyPrimes},          // 4 Tough
    {20, 75, Always(9), kHardPrimes},          // 5 Hard
    {20, 115, Always(9), kHardPrimes},         // 6 Really Hard
    {40, 100, Always(20), Always(kMaskAll)},   // 7 Super Hard
    {75, 500, Always(20), Always(kMaskAll)},   // 8 Secret Hard
    {100, 1200, Always(20), Always(kMaskAll)}, // 9 Super Secret Hard
}};
constexpr size_t kOutOfRangeRule = 7; // any other difficulty plays as Super Hard

constexpr int64_t kProductCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;

ProductEntry BuiltInProduct(int32_t product, std::vector<int32_t> factors) {
    ProductEntry entry;
    entry.product = product;
    entry.factors = std::move(factors);
    for (int32_t f : entry.factors)
        entry.primeMask |= 1u << PrimeSlot(f);
    return entry;
}
} // namespace

PracticeParameters LevelParameters(int32_t difficulty, int32_t level) {
    const bool known = difficulty >= 0 && static_cast<size_t>(difficulty) < kDifficultyRules.size();
    const DifficultyRule& rule = kDifficultyRules[known ? static_cast<size_t>(difficulty) : kOutOfRangeRule];
    PracticeParameters p;
    p.requiredPrimes = 0;
    p.minProduct = 0;
    p.minFactors = 1;
    p.maxProduct = rule.perLevel * level + rule.base;
    p.maxFactors = ValueAtLevel(rule.maxFactors, level);
    p.allowedPrimes = ValueAtLevel(rule.allowedPrimes, level);
    return p;
}

uint32_t PrimeWeightSum(int32_t allowedPrimes) {
    uint32_t sum = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        if (allowedPrimes & (1 << slot))
            sum += kPrimeWeights[slot];
    return sum == 0 ? 1 : sum;
}

float KelvadoLevelSpeed(int32_t level) {
    return static_cast<float>(level + 1) / 20.0f * kBlockSize;
}

uint32_t ClearPoints(uint32_t factorCount, uint64_t factorSum, uint32_t chain) {
    // Whole numbers throughout, so a chain of 3 on a base of 10 is 13, not 12.999.
    const uint64_t base = uint64_t{factorCount} * factorSum;
    const uint64_t points = base * (10u + uint64_t{chain}) / 10u;
    return static_cast<uint32_t>(std::min<uint64_t>(points, std::numeric_limits<uint32_t>::max()));
}

GameLogicProduct::GameLogicProduct(GameMgr& mgr) : GameLogic(mgr) {}
GameLogicProduct::~GameLogicProduct() = default;

GameFieldKelvado* GameLogicProduct::KelvadoField() const {
    return dynamic_cast<GameFieldKelvado*>(field.get());
}

GameFieldCeiling* GameLogicProduct::CeilingField() const {
    return dynamic_cast<GameFieldCeiling*>(field.get());
}

const ProductModeRules& GameLogicProduct::ModeRules() const {
    const GameModeRules* mode = FindGameMode(type);
    if (mode && mode->product)
        return *mode->product;
    // A logic outside any product game (the generators' tests) plays by Kelvado-mode rules.
    return *FindGameMode(kModeKelvado)->product;
}

namespace {
bool riseHeld = false;
} // namespace

void HoldFieldRise(bool hold) {
    riseHeld = hold;
}
bool FieldRiseHeld() {
    return riseHeld;
}

void GameLogicProduct::HandRiseSpeedToField() {
    if (field)
        field->riseSpeed = FieldRiseHeld() ? 0.0f : riseSpeed;
}

bool GameLogicProduct::Start() {
    riseSpeed = kStartRiseSpeed;
    savedRiseSpeed = 0;
    clears = 0;
    chain = 0;
    level = 1;
    field.reset();
    // A new field owes no primes: balances left from another attempt would skew its rows.
    balance.fill(0);

    field = ModeRules().makeField(mgr_, this);

    field->SetRect({389, 61, 5 * kBlockPixels, 12 * kBlockPixels});
    field->Init();
    HandRiseSpeedToField();

    stats.Reset();
    stats.gameType = type;
    stats.difficulty = mgr_.Difficulty();
    stats.timeLimit = timeLimit; // the limit this game plays against
    stats.startTime = mgr_.Now();
    stats.focusMark = mgr_.Focus().focusMark;

    SetLevel(1);

    mgr_.Sounds().PreloadSound(GameResources::kSoundFastRise);
    mgr_.Sounds().PreloadSound(GameResources::kSoundClear);
    mgr_.Sounds().PreloadSound(GameResources::kSoundMistake);

    if (screen) {
        screen->ShowScore(0);
        screen->ShowLevel(1);
        screen->ShowCount(0);
        ShowStartClock();
        screen->ArrangeForGame(type);
        if (!mgr_.Focus().note.empty())
            screen->ShowTutorialNote(mgr_.Focus().note);
    }

    SetUpCeiling();

    for (int i = 0; i < 3; ++i)
        field->DropRow(GenerateRow());
    return true;
}

void GameLogicProduct::SetLevel(int32_t L) {
    if (practice)
        return;
    if (L < 1)
        L = 1;
    level = L;
    if (screen)
        screen->ShowLevel(L);
    stats.levelReached = L;

    const ProductModeRules& rules = ModeRules();
    const int32_t ruleLevel = rules.ruleLevelsPerLevel * L;
    if (rules.speedByLevel) {
        const float speed = KelvadoLevelSpeed(L);
        if (IsFastRiseOn()) {
            savedRiseSpeed = speed;
            riseSpeed = speed * kFastRiseFactor;
        } else {
            riseSpeed = speed;
        }
    }
    HandRiseSpeedToField();

    params = LevelParameters(mgr_.Difficulty(), ruleLevel);
    weightSum = PrimeWeightSum(params.allowedPrimes);

    SelectProducts(subset, params);
    if (subset.empty()) {
        LOG_ERROR(u"Failed to generate a valid subset.");
        subset.push_back(BuiltInProduct(12, {2, 2, 3}));
    }
}

void GameLogicProduct::SetPracticeParameters(const PracticeParameters& block) {
    params = block;
    practice = true;
    showSelectionProduct = true;
    // The random primes follow the weights of the primes the player allowed, as in every game.
    weightSum = PrimeWeightSum(params.allowedPrimes);
    SelectProducts(subset, params);
    if (subset.empty()) {
        LOG_ERROR(u"Failed to generate a valid subset for practice mode.");
        subset.push_back(BuiltInProduct(4, {2, 2}));
    }
}

std::unique_ptr<GameFieldBlockProduct> GameLogicProduct::MakePrime(int slot) {
    ++balance[slot];
    auto block = std::make_unique<GameFieldBlockProduct>(kPrimes[slot], false);
    block->spriteId = GameResources::kSpritePrime[slot];
    return block;
}

std::unique_ptr<GameFieldBlockProduct> GameLogicProduct::MakeRandomPrime() {
    const uint32_t f = random.Next() % weightSum;
    uint32_t sum = 0;
    int chosen = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        if (!(params.allowedPrimes & (1 << slot)))
            continue;
        sum += kPrimeWeights[slot];
        if (sum > f) {
            chosen = slot;
            break;
        }
    }
    return MakePrime(chosen);
}

std::unique_ptr<GameFieldBlockProduct> GameLogicProduct::MakeProduct(int32_t maxWidth) {
    const ProductEntry* entry = &subset[random.Next() % subset.size()];
    if (entry->product >= 100 && maxWidth < 2) {
        entry = &subset.front();
        if (entry->product >= 100)
            return MakeRandomPrime();
    }
    for (int32_t factor : entry->factors)
        if (int slot = PrimeSlot(factor); slot >= 0)
            --balance[slot];
    auto block = std::make_unique<GameFieldBlockProduct>(entry->product, true);
    block->spriteId =
        entry->product >= 100 ? GameResources::kSpriteProductDouble : GameResources::kSpriteProductSingle;
    return block;
}

std::unique_ptr<GameFieldBlockProduct> GameLogicProduct::GenerateBlock(int32_t maxWidth) {
    // 1. Look for the prime the field owes most.
    int owed = -1;
    bool lookedInVain = false;
    if (practice || random.Below(100) < 75) {
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            if (balance[slot] >= 0)
                continue;
            if (owed < 0 || balance[slot] < balance[owed])
                owed = slot;
            else if (balance[slot] == balance[owed] && random.Below(100) < 50)
                owed = slot;
        }
        lookedInVain = owed < 0;
    }
    // 2. Pay the debt, or make a product or a random prime.
    const int draw = random.Below(100);
    if (owed >= 0)
        return MakePrime(owed);
    if (draw < 25 || lookedInVain)
        return MakeProduct(maxWidth);
    return MakeRandomPrime();
}

GameFieldMult::Row GameLogicProduct::GenerateRow() {
    GameFieldMult::Row row;
    int32_t col = 0;
    while (col < kFieldColumns) {
        auto block = GenerateBlock(kFieldColumns - col);
        block->column = col;
        col += block->width;
        row.push_back(std::move(block));
    }
    return row;
}

void GameLogicProduct::UpdatePlay(float seconds) {
    if (mgr_.IsPaused() || !field)
        return;
    if (IsFastRiseOn() && !mgr_.Input().IsControlKeyDown())
        StopFastRise();
    if (field->rowOffset > kNewRowOffset) {
        GameFieldMult::Row row = GenerateRow();
        if (!row.empty())
            field->AddRisingRow(std::move(row));
    }
    field->Update(seconds);

    const float danger = field->DangerLevel();
    if (mgr_.DangerMusic())
        mgr_.Music().SetStreamVolume(mgr_.DangerMusic(), danger);
    const float rate = 1.0f + 0.5f * danger;
    if (mgr_.GameMusic())
        mgr_.Music().SetStreamSpeed(mgr_.GameMusic(), rate);
    if (mgr_.DangerMusic())
        mgr_.Music().SetStreamSpeed(mgr_.DangerMusic(), rate);
}

bool GameLogicProduct::IsLost() {
    if (!field)
        return false;
    const bool topped = field->IsToppedOut();
    GameFieldCeiling* ceiling = CeilingField();
    if (!ceiling || !topped)
        return topped;

    StopFastRise();
    if (!ceiling->flush)
        return true; // the stack reached the crates without fitting them

    stats.levelReached = level + 1;
    MsgBoxHandle box = mgr_.Boxes().CreateMsgBox(TrMark(u"Level Completed!"), MsgBoxButtons::kOk);
    if (!box) {
        StartNextCeiling();
        return false;
    }
    // Showing the box pauses the game until it is answered.
    mgr_.ShowMessage(box, [this](int result) {
        // A box closed unanswered (the game is ending) moves nothing on.
        if (result != MsgBoxResult::kNone)
            StartNextCeiling();
    });
    return false;
}

void GameLogicProduct::StartNextCeiling() {
    SetLevel(level + 1);
    field->Clear();
    field->Init();
    balance.fill(0);
    StopFastRise();
    SetUpCeiling();
}

void GameLogicProduct::ShowSelectionProduct(const GameFieldBlock* without) {
    if (!showSelectionProduct || !screen || !field)
        return;
    int64_t product = 1;
    bool any = false;
    for (const GameFieldBlock* block : field->selection) {
        if (block == without)
            continue;
        any = true;
        product *= block->value;
        if (product >= kProductCap || product < 0) {
            screen->ShowCurrentProduct(0);
            return;
        }
    }
    screen->ShowCurrentProduct(any ? static_cast<int32_t>(product) : 0);
}

int GameLogicProduct::OnBlockSelected(GameFieldBlock* block) {
    if (!block || !field || field->selection.empty())
        return SelectAction::kNothing;
    GameFieldKelvado* kelvado = KelvadoField();
    const bool isCombo = kelvado && block == kelvado->ComboBlock();
    if (block->IsProductBlock() && !isCombo) {
        if (showSelectionProduct && screen)
            screen->ShowCurrentProduct(0);
        return Evaluate(field->selection);
    }
    ShowSelectionProduct(nullptr);
    return SelectAction::kNothing;
}

void GameLogicProduct::OnSelectionCleared() {
    ShowSelectionProduct(nullptr);
}

int GameLogicProduct::OnBlockDeselected(GameFieldBlock* block) {
    ShowSelectionProduct(block);
    return SelectAction::kRefuse;
}

GameLogicProduct::Factors
GameLogicProduct::AddUpFactors(const std::vector<GameFieldBlock*>& selection) const {
    GameFieldKelvado* kelvado = KelvadoField();
    const GameFieldBlock* combo = kelvado ? kelvado->ComboBlock() : nullptr;
    const GameFieldBlock* clicked = selection.back();
    Factors factors;
    factors.count = static_cast<uint32_t>(selection.size() - 1);
    for (size_t i = 0; i + 1 < selection.size(); ++i) {
        const GameFieldBlock* block = selection[i];
        if (block == combo) {
            if (combo->value == clicked->value) {
                factors.comboIsTheProduct = true;
                return factors;
            }
            ++factors.comboUses;
        }
        factors.product = std::min(factors.product * block->value, kProductCap);
        factors.sum += static_cast<uint64_t>(block->value);
    }
    return factors;
}

uint32_t GameLogicProduct::ScoreAndChain(Factors factors, const GameFieldBlock& clicked, bool correct) {
    GameFieldKelvado* kelvado = KelvadoField();
    if (!kelvado)
        return ClearPoints(factors.count, factors.sum, 0);
    // A static product counts as a use of the combo block; the points use the chain before this
    // clear.
    if (kelvado->IsStatic(&clicked))
        ++factors.comboUses;
    const uint32_t points = ClearPoints(factors.count, factors.sum, chain);
    if (factors.comboUses == 0) {
        chain = 0;
        kelvado->ClearStatic();
    } else {
        chain += factors.comboUses;
    }
    if (correct) {
        ++stats.kelvadoClears;
        stats.longestChain = std::max(stats.longestChain, chain);
        kelvado->MarkNeighboursStatic();
    } else {
        chain = 0;
        kelvado->ClearStatic();
    }
    if (screen)
        screen->ShowCombo(chain);
    return points;
}

void GameLogicProduct::ReportMistake() {
    if (GameEventSink* sink = mgr_.EventSink())
        sink->OnMistake();
}

void GameLogicProduct::ReceiveAttackRow() {
    if (field)
        field->PushRowUnder(GenerateRow());
}

int GameLogicProduct::RejectSelection(const std::vector<GameFieldBlock*>& selection) {
    stats.RecordMistake(selection);
    ReportMistake();
    mgr_.Sounds().PlaySound(GameResources::kSoundMistake, false, 0.0f);
    return SelectAction::kClearSelection;
}

int GameLogicProduct::ClearSelection(const std::vector<GameFieldBlock*>& selection, uint32_t points) {
    mgr_.Sounds().PlaySound(GameResources::kSoundClear, false, 0.0f);
    ++clears;
    stats.score += points;
    if (screen) {
        screen->ShowCount(clears);
        screen->ShowScore(stats.score);
    }
    // Counted before the combo block is replaced, so the block used as a factor is counted too.
    stats.RecordClear(selection);
    if (GameFieldKelvado* kelvado = KelvadoField()) {
        const auto* clicked = static_cast<const GameFieldBlockProduct*>(selection.back());
        kelvado->SetComboBlock(std::make_unique<GameFieldBlockProduct>(*clicked));
    }
    if (const int32_t perLevel = ModeRules().clearsPerLevel; perLevel > 0 && clears % perLevel == 0)
        SetLevel(level + 1);
    if (GameEventSink* sink = mgr_.EventSink())
        sink->OnClear({chain, static_cast<uint32_t>(selection.size() - 1), stats.score});
    return SelectAction::kRemoveSelection;
}

int GameLogicProduct::Evaluate(const std::vector<GameFieldBlock*>& selectionRef) {
    if (selectionRef.empty())
        return SelectAction::kNothing;
    // The field's selection changes while the clear is carried out (the combo block is
    // replaced); work on the selection as the player made it. Its newest block is the product
    // clicked, the blocks before it the factors.
    const std::vector<GameFieldBlock*> selection = selectionRef;
    const Factors factors = AddUpFactors(selection);
    if (factors.comboIsTheProduct) {
        // Clearing a product with its own copy is a mistake, made quietly and without touching
        // the chain.
        stats.RecordMistake(selection);
        ReportMistake();
        return SelectAction::kClearSelection;
    }
    const bool correct = factors.product == selection.back()->value;
    const uint32_t points = ScoreAndChain(factors, *selection.back(), correct);
    return correct ? ClearSelection(selection, points) : RejectSelection(selection);
}

void GameLogicProduct::StartFastRise() {
    if (IsFastRiseOn())
        return;
    savedRiseSpeed = riseSpeed;
    riseSpeed *= kFastRiseFactor;
    HandRiseSpeedToField();
    if (fastRiseChannel >= 0)
        mgr_.Sounds().StopChannel(fastRiseChannel);
    fastRiseChannel = mgr_.Sounds().PlaySound(GameResources::kSoundFastRise, false, 0.25f);
}

void GameLogicProduct::StopFastRise() {
    if (!IsFastRiseOn())
        return;
    riseSpeed = savedRiseSpeed;
    savedRiseSpeed = 0;
    HandRiseSpeedToField();
    if (fastRiseChannel >= 0)
        mgr_.Sounds().FadeOutChannel(fastRiseChannel, 0.25f);
    fastRiseChannel = -1;
}

void GameLogicProduct::End() {
    stats.playTime = mgr_.Elapsed();
    // The last frame of a timed game may run past the limit; the game itself ended on it.
    if (timeLimit > 0)
        stats.playTime = std::min(stats.playTime, static_cast<float>(timeLimit));
    if (IGameProfile* profile = mgr_.RecordTo(); profile && stats.playTime > 0)
        profile->InsertMultiplicationRecord(stats);
    if (fastRiseChannel >= 0) {
        mgr_.Sounds().StopChannel(fastRiseChannel);
        fastRiseChannel = -1;
    }
}

void GameLogicProduct::SetUpCeiling() {
    GameFieldCeiling* ceiling = CeilingField();
    if (!ceiling)
        return;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::array<int32_t, kFieldColumns> values{};
        for (auto& v : values)
            v = random.Below(3);
        const int32_t least = *std::min_element(values.begin(), values.end());
        bool allZero = true;
        for (auto& v : values) {
            v -= least;
            allZero = allZero && v == 0;
        }
        if (!allZero) {
            ceiling->crates = values;
            return;
        }
    }
    LOG_NOTE(u"Failed to setup ceiling field successfully.");
    ceiling->crates = {0, 2, 0, 0, 0};
}
