// Ceiling on the screens: the product read-outs of Kelvado mode without its combo block.
#include "Core/Translate.h"
#include "Screens/GameModeScreens.h"

#include <array>

namespace {
constexpr std::array<TutorialLesson, 1> kLessons = {{
    {TrMark(u"Ceiling"), kVariantTutorial | kModeCeiling},
}};
} // namespace

extern const GameModeScreen kCeilingModeScreen;
constinit const GameModeScreen kCeilingModeScreen{
    .mode = kModeCeiling,
    .menuName = TrMark(u"Ceiling"),
    .menuHelp =
        TrMark(u"Similar to Kelvado mode, but there are crates at the top of the playfield.  You must clear "
               u"pieces to "
               u"try and fit the playfield into the top of the screen perfectly."),
    .inGame = {.countName = TrMark(u"Products Cleared"), .comboBlock = false, .levels = true, .sum = false},
    .lessons = kLessons,
    .timedByDefault = false,
};
