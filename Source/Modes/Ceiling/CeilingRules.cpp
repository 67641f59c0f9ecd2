// Ceiling: Kelvado rules under a row of crates; a level is won by fitting the stack into them.
#include "Core/Translate.h"
#include "Rules/GameFieldCeiling.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameLogicTutorCeiling.h"
#include "Rules/GameLogicTutorKVCombo.h"
#include "Rules/GameModes.h"

#include <array>

namespace {
std::unique_ptr<GameFieldMult> MakeField(GameMgr& mgr, GameLogicProduct* logic) {
    return std::make_unique<GameFieldCeiling>(mgr, logic);
}

// A Ceiling level asks the level rules for twice its number; its speed stays.
constexpr ProductModeRules kProductRules{
    .makeField = &MakeField, .ruleLevelsPerLevel = 2, .speedByLevel = false, .clearsPerLevel = 0};

constexpr std::array<GameModeVariant, 2> kVariants = {{
    {kVariantTutorial, TrMark(u"Ceiling Tutorial"), &MakeLogicOf<GameLogicTutorCeiling>, true},
    {kVariantComboTutorial, TrMark(u"Ceiling"), &MakeLogicOf<GameLogicTutorKVCombo>, true},
}};
} // namespace

extern const GameModeRules kCeilingModeRules;
constinit const GameModeRules kCeilingModeRules{
    .mode = kModeCeiling,
    .variants = kVariants,
    .otherVariants = {kVariantNormal, TrMark(u"Ceiling"), &MakeLogicOf<GameLogicProduct>, false},
    .product = &kProductRules,
};
