#pragma once
// Questions the screens ask about the game in progress, answered without the screens having to
// see the field's headers (whose mouse-button names differ from the GUI's).
#include <cstdint>
#include <optional>

// The screen x of the left edge of the running game's field; none without a game or field.
std::optional<int32_t> CurrentFieldLeft();
