#include "Screens/GameModeScreens.h"

#include "Rules/GameModes.h"

#include <array>

// The rows of the table, one per mode folder (generated from KELVADO_GAME_MODES).
#define KELVADO_GAME_MODE(Name) extern const GameModeScreen k##Name##ModeScreen;
#include "Modes/GameModeList.inc"
#undef KELVADO_GAME_MODE

namespace {
#define KELVADO_GAME_MODE(Name) &k##Name##ModeScreen,
constexpr std::array kModes = {
#include "Modes/GameModeList.inc"
};
#undef KELVADO_GAME_MODE
} // namespace

std::span<const GameModeScreen* const> GameModeScreens() {
    return kModes;
}

const GameModeScreen* FindModeScreen(GameType type) {
    return FindModeRow(GameModeScreens(), type);
}
