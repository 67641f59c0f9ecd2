#include "Rules/GameLogicTutorKV.h"

#include "Core/Translate.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameMgr.h"

#include <algorithm>

namespace {

// Bottom row first; six rows fill the field at the start and nothing rises.
constexpr GameLogicTutorKV::TableRow kRows[] = {
    {2, 3, 2, 10, 12}, {2, 2, 2, 2, 5},  {3, 3, 4, 6, 7},
    {3, 5, 15, 22, 9}, {7, 2, 8, 3, 18}, {2, 14, 11, 5, 2},
};

std::vector<TutorialStep> Script() {
    using S = TutorialStep;
    return {
        {TrMark(u"Let's start by clearing the 6, which is the product of the primes 2 and 3. Start by "
                u"clicking on "
                u"a 2 with the left mouse button."),
         TrMark(u"Select a 2"), S::kSelect, 2},
        {TrMark(
             u"Next, select a 3 by also clicking on it. Be aware that you can select blocks anywhere on the "
             u"field."),
         TrMark(u"Select a 3"), S::kSelect, 3},
        {TrMark(u"Now that the prime factors have been selected, the 6 can be cleared by clicking on it."),
         TrMark(u"Select the 6"), S::kSelect, 6},
        {TrMark(u"Great! The 2, 3, and 6 blocks are removed from the field. Outside this lesson you can "
                u"deselect a "
                u"block by clicking on it a second time or right-click to deselect all."),
         u"", S::kRead, 0},
        {TrMark(u"The static effect you see around the 4 and 22 signifies a combo block, you can learn more "
                u"about "
                u"combos from the combo tutorial, but ignore it for now."),
         u"", S::kRead, 0},
        {TrMark(u"Notice that the blocks with a white face are all prime numbers, these are your factors."),
         u"", S::kRead, 0},
        {TrMark(
             u"Your goal is to clear the products, which are the blocks with a black face, by selecting them "
             u"after first selecting their prime factors. Let's try one more example."),
         u"", S::kRead, 0},
        {TrMark(u"Let's clear an 18 whose prime factors are 3, 3, and 2."), TrMark(u"Select a 3"), S::kSelect,
         3},
        {u"", TrMark(u"Select another 3"), S::kSelect, 3},
        {u"", TrMark(u"Select a 2"), S::kSelect, 2},
        {u"", TrMark(u"Select the 18"), S::kSelect, 18},
        {TrMark(
             u"Nice job, that's all there is to it! Give the normal game a try for a while and, when you're "
             u"ready, come back for the more advanced tutorials. One more tip..."),
         u"", S::kRead, 0},
        {TrMark(u"Normally the blocks rise from the bottom at a steady speed. If the blocks ascend too "
                u"slowly for "
                u"you then try using the CTRL key to make them rise faster. Good luck!"),
         u"", S::kRead, 0},
    };
}

// Every dropped block put straight where it would land, in the order the rows were dropped.
void StandInPlace(GameFieldMult& field) {
    for (const auto& owned : field.blocks) {
        GameFieldBlockProduct& block = *owned;
        float y = 0;
        if (block.column >= 0 && block.column + block.width <= kFieldColumns) {
            for (int c = block.column; c < block.column + block.width; ++c) {
                const auto& column = field.columns[static_cast<size_t>(c)];
                auto it = std::find(column.begin(), column.end(), &block);
                if (it != column.end() && it != column.begin())
                    y = std::max(y, (*(it - 1))->Top());
            }
        }
        block.y = y;
        block.falling = false;
        block.fallSpeed = 0;
    }
}

} // namespace

void GameLogicTutorKV::BeginTutorial(std::vector<TutorialStep> script, std::span<const TableRow> rows) {
    BeginScript(std::move(script));
    rows_ = rows;
    rowsMade = 0;
}

void GameLogicTutorKV::FinishStart() {
    if (field)
        StandInPlace(*field);
    ShowStep();
}

bool GameLogicTutorKV::Start() {
    BeginTutorial(Script(), kRows);
    if (!GameLogicProduct::Start())
        return false;
    // Rows 3 to 5 follow the first three down; the field is complete and does not rise.
    for (int i = 0; i < 3; ++i)
        field->DropRow(GenerateRow());
    FinishStart();
    return true;
}

GameFieldMult::Row GameLogicTutorKV::NextTableRow() {
    GameFieldMult::Row row;
    if (rowsMade < rows_.size()) {
        const TableRow& values = rows_[rowsMade];
        for (int c = 0; c < kFieldColumns; ++c) {
            const int32_t value = values[static_cast<size_t>(c)];
            const int slot = PrimeSlot(value);
            auto block = std::make_unique<GameFieldBlockProduct>(value, slot < 0);
            block->spriteId =
                slot >= 0 ? GameResources::kSpritePrime[slot] : GameResources::kSpriteProductSingle;
            block->column = c;
            row.push_back(std::move(block));
        }
    }
    ++rowsMade;
    if (TutorialStep* step = CurrentStep();
        step && step->kind == TutorialStep::kWaitForRows && rowsMade >= static_cast<uint32_t>(step->value))
        step->done = true;
    return row;
}

GameFieldMult::Row GameLogicTutorKV::GenerateRow() {
    return NextTableRow();
}

int GameLogicTutorKV::OnBlockSelected(GameFieldBlock* block) {
    TutorialStep* step = CurrentStep();
    GameFieldKelvado* kelvado = KelvadoField();
    const bool isCombo = kelvado && block == kelvado->ComboBlock();
    if (step && step->kind == TutorialStep::kClearProduct && block && block->IsProductBlock() && !isCombo) {
        int64_t product = 1;
        for (const GameFieldBlock* selected : field->selection) {
            if (selected == block)
                break;
            product = std::min<int64_t>(product * selected->value, int64_t{1} << 40);
        }
        // A wrong clear is taken back without counting as a mistake.
        if (product != block->value || block->value != step->value)
            return SelectAction::kRefuse;
        step->done = true;
    }
    return GameLogicTutorBase<GameLogicProduct>::OnBlockSelected(block);
}
