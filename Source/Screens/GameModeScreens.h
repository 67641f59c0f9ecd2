#pragma once
// The game's modes as the screens show them: the play-mode menu's row, the in-game screen's
// arrangement, the tutorials menu's lessons and the options' default clock. Each mode fills in
// its row in its own folder under Source/Modes/ (`<Mode>Screen.cpp`), in the order of
// KELVADO_GAME_MODES; the rules' half of the same mode is its row of Rules/GameModes.h.
#include "Rules/GameDefines.h"

#include <span>
#include <string_view>

// What the in-game screen shows beside the field of a mode.
struct InGameArrangement {
    // Name of the count read-out ("Products Cleared").
    std::u16string_view countName;
    // The combo block's label, in play and in the combo tutorial.
    bool comboBlock = false;
    // The level read-out, outside practice and learning-assistance games (they have no levels).
    bool levels = false;
    // The sum to reach, in play and in the tutorial.
    bool sum = false;
};

struct TutorialLesson {
    std::u16string_view name;
    GameType type = 0;
};

struct GameModeScreen {
    GameType mode = 0;
    // The mode's row of the play-mode menu.
    std::u16string_view menuName;
    // The help shown while the pointer rests on the mode's row of the play-mode menu.
    std::u16string_view menuHelp;
    InGameArrangement inGame;
    // The mode's lessons in the tutorials menu, in their order there.
    std::span<const TutorialLesson> lessons;
    // Without a player the options start this mode against a clock.
    bool timedByDefault = false;
};

// Every mode, in the order of the play-mode menu.
std::span<const GameModeScreen* const> GameModeScreens();
// The screens' row of a game type's mode; nullptr for a mode the game does not have.
const GameModeScreen* FindModeScreen(GameType type);
