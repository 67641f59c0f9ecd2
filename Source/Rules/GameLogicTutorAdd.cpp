#include "Rules/GameLogicTutorAdd.h"

#include "Core/Logger.h"
#include "Core/Translate.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <array>

namespace {
constexpr const char16_t* kLogSource = u"Source/GameLogicTutorAdd";

constexpr std::array<int32_t, 3> kSums = {39, 44, 65};

// The first sixty fill the field, upper columns first; the last three replace the first clear.
constexpr std::array<int32_t, GameLogicTutorAdd::kBlockTableSize> kBlocks = {
    33, 1,  26, 22, 26, 2,  16, 33, 22, 13, 1,  27, 5,  26, 22, 13, 33, 22, 26, 26, 33,
    2,  27, 33, 1,  16, 33, 2,  12, 16, 26, 16, 12, 27, 10, 13, 13, 12, 22, 33, 5,  2,
    29, 10, 27, 5,  27, 33, 22, 12, 13, 33, 16, 26, 27, 26, 27, 33, 26, 1,  13, 1,  22,
};

std::vector<TutorialStep> Script() {
    using S = TutorialStep;
    return {
        {TrMark(
             u"Zivizaze Daraze mode makes up for its simplicity with pure speed. The goal is to click on the "
             u"numbers that add up to the sum on the right side of the field."),
         u"", S::kRead, 0},
        {TrMark(
             u"Let's try clearing the sum of 39. There are usually many different solutions so just follow "
             u"the instructions on the left of the screen."),
         TrMark(u"Select a 33"), S::kSelect, 33},
        {u"", TrMark(u"Select a 5"), S::kSelect, 5},
        {u"", TrMark(u"Select a 1"), S::kSelect, 1},
        {TrMark(u"Now that the sum of the selected blocks equals 39, you can clear the blocks by clicking on "
                u"the "
                u"sum block to the right of the field."),
         TrMark(u"Clear the 39 by clicking the sum block"), S::kSelect, 39},
        {TrMark(u"Great! Let's try clearing one more sum. Clear the 44."), TrMark(u"Select a 22"), S::kSelect,
         22},
        {u"", TrMark(u"Select another 22"), S::kSelect, 22},
        {u"", TrMark(u"Clear the 44 by clicking the sum block"), S::kSelect, 44},
        {TrMark(u"Nice job! You're ready to give Zivizaze Daraze mode a try."), u"", S::kRead, 0},
    };
}

} // namespace

bool GameLogicTutorAdd::Start() {
    // A restart begins the tables again, so the script's numbers are there to be found.
    blocksUsed = 0;
    sumsUsed = 0;
    BeginScript(Script());
    if (!GameLogicAdd::Start())
        return false;
    // The first message holds the game: the field and the first sum stand ready behind it.
    RefillField();
    field->PlaceAtRest();
    field->SetSumBlock(MakeBlock(GenerateSum(), true));
    ShowStep();
    return true;
}

int32_t GameLogicTutorAdd::GenerateSum() {
    if (sumsUsed >= static_cast<int32_t>(kSums.size())) {
        LOG_WARNING(u"Too many sums getting generated");
        return kSums.back();
    }
    return kSums[static_cast<size_t>(sumsUsed++)];
}

void GameLogicTutorAdd::RefillField() {
    if (!field)
        return;
    constexpr auto kTable = static_cast<int32_t>(kBlocks.size());
    const int32_t n = std::min(GameFieldAdd::kFullCount - field->blockCount, kTable);
    if (n <= 0)
        return;
    if (blocksUsed + n > kTable) {
        LOG_WARNING(u"Too many blocks getting generated");
        blocksUsed = std::max(kTable - n, 0);
    }
    GameFieldAdd::NewBlocks blocks;
    for (int32_t i = 0; i < n; ++i)
        blocks.push_back(MakeBlock(kBlocks[static_cast<size_t>(blocksUsed + i)], false));
    blocksUsed += n;
    field->AddBlocks(std::move(blocks));
}
