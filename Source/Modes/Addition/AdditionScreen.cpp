// Zivizaze Daraze on the screens: the sum beside the field, and a clock even without a player.
#include "Core/Translate.h"
#include "Screens/GameModeScreens.h"

#include <array>

namespace {
constexpr std::array<TutorialLesson, 1> kLessons = {{
    {TrMark(u"Zivizaze Daraze"), kVariantTutorial | kModeAddition},
}};
} // namespace

extern const GameModeScreen kAdditionModeScreen;
constinit const GameModeScreen kAdditionModeScreen{
    .mode = kModeAddition,
    .menuName = TrMark(u"Zivizaze Daraze"),
    .menuHelp = TrMark(
        u"This game mode challenges your addition skills at insane speeds.  You must select blocks on the "
        u"field that add up to the sum block alongside the field.  Clear as many sums as you can before time "
        u"runs out!"),
    .inGame = {.countName = TrMark(u"Sums Cleared"), .comboBlock = false, .levels = false, .sum = true},
    .lessons = kLessons,
    .timedByDefault = true,
};
