#include "Rules/GameModes.h"

#include <array>

// The rows of the table, one per mode folder (generated from KELVADO_GAME_MODES).
#define KELVADO_GAME_MODE(Name) extern const GameModeRules k##Name##ModeRules;
#include "Modes/GameModeList.inc"
#undef KELVADO_GAME_MODE

namespace {
#define KELVADO_GAME_MODE(Name) &k##Name##ModeRules,
constexpr std::array kModes = {
#include "Modes/GameModeList.inc"
};
#undef KELVADO_GAME_MODE
} // namespace

std::span<const GameModeRules* const> GameModes() {
    return kModes;
}

const GameModeRules* FindGameMode(GameType type) {
    return FindModeRow(GameModes(), type);
}

const GameModeVariant* FindGameVariant(GameType type) {
    const GameModeRules* mode = FindGameMode(type);
    if (!mode)
        return nullptr;
    for (const GameModeVariant& variant : mode->variants)
        if (variant.variant == GameVariant(type))
            return &variant;
    return &mode->otherVariants;
}
