// Zivizaze Daraze: select blocks that add up to the sum beside the field, against the clock.
#include "Core/Translate.h"
#include "Rules/GameLogicAdd.h"
#include "Rules/GameLogicTutorAdd.h"
#include "Rules/GameModes.h"

#include <array>

namespace {
constexpr std::array<GameModeVariant, 1> kVariants = {{
    {.variant = kVariantTutorial,
     .name = TrMark(u"Zivizaze Daraze Tutorial"),
     .makeLogic = &MakeLogicOf<GameLogicTutorAdd>,
     .testsMayReplace = true,
     .rightClickKeepsSelection = true},
}};
} // namespace

extern const GameModeRules kAdditionModeRules;
constinit const GameModeRules kAdditionModeRules{
    .mode = kModeAddition,
    .variants = kVariants,
    .otherVariants = {kVariantNormal, TrMark(u"Zivizaze Daraze"), &MakeLogicOf<GameLogicAdd>, true},
};
