#pragma once
// Names from the network are as long as their senders like: they are cut to the room their
// control gives them, measured in the control's own font.
#include <cstdint>
#include <string>
#include <string_view>

// The text as it fits into `width` pixels in the font: whole when it fits, otherwise cut at
// its end with "..." (never inside a surrogate pair); only "..." when nothing else fits.
std::u16string ElideToWidth(uint32_t fontId, std::u16string_view text, int32_t width);
