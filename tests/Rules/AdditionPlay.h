#pragma once
// Playing Zivizaze Daraze without screen or speakers, on top of GameDriver: the game's logic and
// field, clicks on its blocks, and a player that finds addends making the sum.
#include "GameDriver.h"
#include "Rules/GameFieldAdd.h"
#include "Rules/GameLogicAdd.h"

#include <vector>

// The running addition game; throws when none runs.
GameLogicAdd& AddLogic(const GameDriver& d);
GameFieldAdd& AddField(const GameDriver& d);

// The screen point in the middle of a block (the sum block included).
Point MiddleOf(const GameFieldAdd& field, const GameFieldBlockAdd& block);
// Presses the mouse on the block and runs one frame.
void ClickAddBlock(GameDriver& d, const GameFieldBlock* block, int button = kMouseLeft);

// Addends at rest, where a click finds them.
std::vector<GameFieldBlockAdd*> RestingAddends(const GameFieldAdd& field);
// Resting addends, none selected yet, that add up to `sum`, taken in an order shuffled with
// rand(); empty when no such set exists.
std::vector<GameFieldBlockAdd*> FindAddends(const GameFieldAdd& field, int32_t sum);
// Clicks addends that make the sum block's value, then the sum block; false when none can be
// found now. `addendsClicked` (when given) gets the number of addends used.
bool ClearSomeSum(GameDriver& d, int* addendsClicked = nullptr);
