#include "Rules/GameLogicTutorKVCombo.h"
#include "Core/Translate.h"

namespace {

// Bottom row first: rows 0 to 2 are dropped at the start, rows 3 to 9 rise during play.
constexpr GameLogicTutorKV::TableRow kRows[] = {
    {12, 4, 15, 2, 2}, {6, 2, 3, 5, 2},  {9, 3, 2, 2, 5}, {14, 2, 3, 7, 28}, {10, 2, 3, 5, 2},
    {15, 5, 2, 18, 2}, {20, 3, 2, 5, 2}, {3, 2, 2, 2, 2}, {5, 3, 11, 3, 24}, {2, 3, 22, 5, 2},
};

std::vector<TutorialStep> Script() {
    using S = TutorialStep;
    return {
        {TrMark(
             u"Combos are a way of improving your score exponentially. If you have played the normal Kelvado "
             u"mode you may have noticed that sometimes products get a TV static border around them."),
         u"", S::kRead, 0},
        {TrMark(u"The static effect alerts you to which products will start or continue a combo chain. Let's "
                u"give "
                u"an example, start by clearing the 12."),
         TrMark(u"Clear the 12"), S::kClearProduct, 12},
        {TrMark(u"Notice that the product blocks that were touching the 12 when it was cleared now have a "
                u"static "
                u"border. Let's clear the 4 and see what happens."),
         TrMark(u"Clear the 4"), S::kClearProduct, 4},
        {TrMark(
             u"Now that you have cleared a static block you have begun your combo chain. You can see how big "
             u"your chain is on the left of the screen. Continue the chain by clearing the 14."),
         TrMark(u"Clear the 14"), S::kClearProduct, 14},
        {TrMark(u"By clearing another static block, your combo chain was increased. Your active combo chain "
                u"gives "
                u"you a score multiplier, the bigger the better!"),
         u"", S::kRead, 0},
        {TrMark(u"You can also continue your chain by using the combo block located near the top left of the "
                u"field. Use that block like a factor by clicking on it to clear the 28."),
         TrMark(u"Clear the 28 by using the combo block to the upper left of the field"), S::kClearProduct,
         28},
        {TrMark(
             u"If you make a mistake or clear a non-static product then the chain will end. Clear the 18, "
             u"which "
             u"is not static, to see the combo end. Wait for it to rise into view if it is still below the "
             u"field."),
         TrMark(u"Clear the 18 once it has risen into view"), S::kClearProduct, 18},
        {TrMark(u"Before you go, here's a tip: try to group as many products together as possible before "
                u"clearing, this way it will be easier to grow the chain."),
         u"", S::kRead, 0},
    };
}

} // namespace

bool GameLogicTutorKVCombo::Start() {
    BeginTutorial(Script(), kRows);
    if (!GameLogicProduct::Start())
        return false;
    FinishStart();
    return true;
}
