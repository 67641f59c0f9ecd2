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

// Every addend in the stacks, at rest or still sliding in (a player only has to wait for those).
std::vector<GameFieldBlockAdd*> AllAddends(const GameFieldAdd& field);
// Whether some of `values` add up to `sum`.
bool CanMake(const std::vector<int32_t>& values, int32_t sum);
// The values of every addend in the stacks.
std::vector<int32_t> AddendValues(const GameFieldAdd& field);

// How a scripted player makes a sum. A stingy player takes the smallest blocks first, as many as
// will still let the sum be made; a greedy one takes the largest first, so as few as possible.
// Either way the field is left with what the other kind of player would have used.
enum class AddendStyle { Stingy, Greedy };
// Blocks of the field (every addend in the stacks) that make `sum` in the given style; empty
// when none do.
std::vector<GameFieldBlockAdd*> ChooseAddends(const GameFieldAdd& field, int32_t sum, AddendStyle style);
// Selects the addends and then the sum block, as clicks on them would but without waiting for
// them to come to rest, then runs one frame (the field is topped up and a new sum made).
void ClearWith(GameDriver& d, const std::vector<GameFieldBlockAdd*>& addends);
