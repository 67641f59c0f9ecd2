#pragma once
// Logging players in and out and starting a game for screens that also show message boxes,
// without them having to see the game manager's header (whose message box names differ from
// the GUI's).
#include <cstdint>
#include <string_view>

bool IsPlayerLoggedIn();
// Loads the named profile (creating it when it has no file yet) and makes it the game manager's
// player; false, with the current player kept, when it cannot be opened.
bool LogInPlayer(std::u16string_view name);
// Saves the current player and logs them out.
void LogOutPlayer();
// Starts a game of the type word with the default practice parameters; false when none runs.
bool StartGameOfType(uint16_t type);
