#pragma once
// The game's texts in the player's language: Tr, TrMark and the choice of language. They live with
// the launcher's shared code, so that --help speaks the player's language too.
#include "shared/Translate.h"
