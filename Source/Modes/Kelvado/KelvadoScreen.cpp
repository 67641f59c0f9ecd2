// Kelvado mode on the screens: first row of the play-mode menu, the combo block beside the field.
#include "Core/Translate.h"
#include "Screens/GameModeScreens.h"

#include <array>

namespace {
constexpr std::array<TutorialLesson, 2> kLessons = {{
    {TrMark(u"Basic Gameplay"), kVariantTutorial | kModeKelvado},
    {TrMark(u"Combos"), kVariantComboTutorial | kModeKelvado},
}};
} // namespace

extern const GameModeScreen kKelvadoModeScreen;
constinit const GameModeScreen kKelvadoModeScreen{
    .mode = kModeKelvado,
    .menuName = TrMark(u"Kelvado Mode"),
    .menuHelp = TrMark(
        u"The standard play style where you select prime number blocks (the white blocks) then select the "
        u"block that contains the product of the selected primes (the black blocks)."),
    .inGame = {.countName = TrMark(u"Products Cleared"), .comboBlock = true, .levels = true, .sum = false},
    .lessons = kLessons,
    .timedByDefault = false,
};
