#pragma once
// The game's modes as the rules know them: for each mode the names and logics of its variants.
// Each mode describes itself in its own folder under Source/Modes/ (`<Mode>Rules.cpp` here,
// `<Mode>Screen.cpp` for the screens' half); the list of modes is KELVADO_GAME_MODES in
// Source/Modes/CMakeLists.txt. Everything else asks this table instead of testing mode numbers.
#include "Rules/GameDefines.h"

#include <memory>
#include <span>
#include <string_view>

class GameFieldMult;
class GameLogic;
class GameLogicProduct;
class GameMgr;

using LogicMaker = std::unique_ptr<GameLogic> (*)(GameMgr& mgr);

struct GameModeVariant {
    GameType variant = kVariantNormal;
    std::u16string_view name;
    LogicMaker makeLogic = nullptr;
    // Tests may stand a logic of their own in for this one (GameMgr::SetLogicFactory).
    bool testsMayReplace = false;
    // A right click keeps the selection (a lesson that walks the player through one).
    bool rightClickKeepsSelection = false;
    // The combo block is kept out of sight beside the field.
    bool hidesComboBlock = false;
};

// What sets the multiplication modes apart; one product logic plays them all.
struct ProductModeRules {
    std::unique_ptr<GameFieldMult> (*makeField)(GameMgr& mgr, GameLogicProduct* logic) = nullptr;
    // The level rules are asked with this many times the game's level.
    int32_t ruleLevelsPerLevel = 1;
    // Each level rises faster than the one before.
    bool speedByLevel = false;
    // Clears that raise the level; 0 when the level rises otherwise.
    int32_t clearsPerLevel = 0;
};

struct GameModeRules {
    GameType mode = kModeNone;
    // The variants the mode names; `otherVariants` stands for every other one (its `variant` unused).
    std::span<const GameModeVariant> variants;
    GameModeVariant otherVariants;
    // Set for the modes the product logic plays.
    const ProductModeRules* product = nullptr;
};

// Every mode, in the order of the play-mode menu.
std::span<const GameModeRules* const> GameModes();
// The mode of a game type; nullptr for a mode the game does not have.
const GameModeRules* FindGameMode(GameType type);
// The variant of a game type as its mode plays it; nullptr for a mode the game does not have.
const GameModeVariant* FindGameVariant(GameType type);

// The row of a game type's mode in a table of modes (the rules' or the screens'); nullptr when
// the table has none.
template <class Row> const Row* FindModeRow(std::span<const Row* const> rows, GameType type) {
    for (const Row* row : rows)
        if (row->mode == GameMode(type))
            return row;
    return nullptr;
}

// Makes a logic of the given class; the mode folders' factories.
template <class Logic> std::unique_ptr<GameLogic> MakeLogicOf(GameMgr& mgr) {
    return std::make_unique<Logic>(mgr);
}
