// Kelvado mode: select prime factors, then their product; every ten clears raise the level and
// the speed, and a cleared product stays on as the combo block.
#include "Core/Translate.h"
#include "Rules/GameFieldKelvado.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameLogicTutorKVCombo.h"
#include "Rules/GameModes.h"

#include <array>

namespace {
std::unique_ptr<GameFieldMult> MakeField(GameMgr& mgr, GameLogicProduct* logic) {
    return std::make_unique<GameFieldKelvado>(mgr, logic);
}

constexpr ProductModeRules kProductRules{
    .makeField = &MakeField, .ruleLevelsPerLevel = 1, .speedByLevel = true, .clearsPerLevel = 10};

constexpr LogicMaker kPlay = &MakeLogicOf<GameLogicProduct>;
constexpr std::array<GameModeVariant, 5> kVariants = {{
    // TRANSLATORS: "Kelvado", "Ceiling" and "Zivizaze Daraze" are the names of the game modes; they may
    // stay as they are.
    {kVariantNormal, TrMark(u"Kelvado"), kPlay, false},
    {kVariantPractice, TrMark(u"Kelvado Practice"), kPlay, false},
    {.variant = kVariantTutorial,
     .name = TrMark(u"Game Play Tutorial"),
     .makeLogic = &MakeLogicOf<GameLogicTutorKV>,
     .testsMayReplace = true,
     .rightClickKeepsSelection = true,
     .hidesComboBlock = true},
    {kVariantLearning, TrMark(u"Learning Assistance"), kPlay, false},
    {kVariantComboTutorial, TrMark(u"Combo Tutorial"), &MakeLogicOf<GameLogicTutorKVCombo>, true},
}};
} // namespace

extern const GameModeRules kKelvadoModeRules;
constinit const GameModeRules kKelvadoModeRules{
    .mode = kModeKelvado,
    .variants = kVariants,
    .otherVariants = {kVariantNormal, TrMark(u"Unknown Game Type"), kPlay, false},
    .product = &kProductRules,
};
