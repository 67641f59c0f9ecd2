#pragma once
// Between the versus game and the networked match: the start a match was dealt from, and a
// field's picture as the game takes it and as it travels. Pictures travel in eighths of a row,
// so a block's height comes back within a few pixels.
#include "Match/VersusGame.h"
#include "Match/VersusMatch.h"
#include "Rules/FieldSnapshot.h"

// What the versus game deals both fields from.
VersusStart ToVersusStart(const VersusMatchStart& start);
// The local field's picture as the next snapshot carries it (the combo block beside the grid is
// told by the combo count, not drawn).
OwnFieldView ToOwnFieldView(const FieldSnapshot& snapshot);
// The opponent's field as its last snapshot showed it, kept inside a field of 5 by 12 cells.
FieldSnapshot ToFieldSnapshot(const NetMsgFieldSnapshot& snapshot);
