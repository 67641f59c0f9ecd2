#pragma once
// The language the game speaks. At start it is the one the environment asks for (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG); a player who picks one on the language panel of the title screen
// keeps it in their profile, and logging in brings it back. A change shows at once: every screen
// lays its texts out again.
#include <string>
#include <vector>

namespace Language {

// The languages offered: English and each one with a catalogue installed, in the order of the
// known languages (any other installed code after them).
std::vector<std::string> Offered();
// A language's name in its own language ("Deutsch"); the code itself for one the game has no name for.
std::u16string NameOf(const std::string& code);

// Makes `code` the game's language now, refreshes every screen's texts and keeps the choice in
// the logged-in player's profile. False, with English spoken, when its catalogue cannot be read.
bool Choose(const std::string& code);
// At log-in: the player's stored choice becomes the game's language; a player without one keeps
// the language the game speaks.
void ApplyPlayer();

} // namespace Language
