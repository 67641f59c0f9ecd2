#include "Rules/GameLogicTutorCeiling.h"

#include "Core/Translate.h"
#include "Rules/GameFieldCeiling.h"

namespace {

constexpr std::array<int32_t, kFieldColumns> kCrates = {1, 0, 0, 2, 0};

// Bottom row first: rows 0 to 2 are dropped at the start, the rest rise during play.
constexpr GameLogicTutorKV::TableRow kRows[] = {
    {2, 2, 2, 2, 5},  {3, 5, 4, 3, 7},  {2, 5, 15, 22, 5}, {7, 2, 8, 9, 18},  {2, 14, 11, 5, 2},
    {2, 4, 16, 7, 2}, {20, 2, 2, 5, 2}, {2, 4, 5, 2, 2},   {2, 5, 2, 10, 12}, {12, 2, 5, 5, 6},
    {7, 21, 7, 5, 2}, {2, 2, 8, 5, 4},  {2, 7, 18, 5, 6},
};

std::vector<TutorialStep> Script() {
    using S = TutorialStep;
    return {
        {TrMark(
             u"Ceiling mode is played the same as Kelvado mode, but requires you plan what blocks you clear "
             u"carefully."),
         u"", S::kRead, 0},
        {TrMark(u"Notice the crate-like blocks at the top of the field. The goal of ceiling mode is to make "
                u"the top "
                u"of your field of blocks fit flush with these crate blocks."),
         u"", S::kRead, 0},
        {TrMark(
             u"Based on the crates presented to us, we need to clear one block from the first column and 2 "
             u"blocks from the fourth column. Try clearing the 9."),
         TrMark(u"Clear the 9"), S::kClearProduct, 9},
        {TrMark(u"Notice how your field will now fit into the crates, go ahead and make your blocks reach "
                u"the top."),
         TrMark(u"Make the blocks reach the top of the field."), S::kWaitForRows, 13},
        {TrMark(u"Great job! Now go give the actual ceiling mode a try."), u"", S::kRead, 0},
    };
}

} // namespace

bool GameLogicTutorCeiling::Start() {
    BeginTutorial(Script(), kRows);
    if (!GameLogicProduct::Start())
        return false;
    if (GameFieldCeiling* ceiling = CeilingField())
        ceiling->crates = kCrates;
    FinishStart();
    return true;
}

GameFieldMult::Row GameLogicTutorCeiling::GenerateRow() {
    // Held until the 9 is cleared: an empty row, not counted.
    if (stepIndex < kStepsBeforeTheClear && rowsMade >= kRowsBeforeTheClear)
        return {};
    return NextTableRow();
}
