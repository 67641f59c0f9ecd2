#pragma once
// Logging players in and out and starting a game for screens that also show message boxes,
// without them having to see the game manager's header (whose message box names differ from
// the GUI's).
#include "Core/Translate.h"

#include <cstdint>
#include <string_view>

// What the player is told when logging in goes wrong or a save fails (%s: the player's name). The
// name the unreadable file was kept under goes to the log and the README explains it: a long
// name cannot be broken over the box's lines.
namespace PlayerTexts {
inline constexpr const char16_t* kInUse = TrMark(u"%s is playing in another window. Close it there first.");
inline constexpr const char16_t* kDamaged =
    TrMark(u"%s's saved games could not be read. A copy of the file was "
           u"kept, and new games will be saved as before.");
inline constexpr const char16_t* kDamagedNotKept =
    TrMark(u"%s's saved games could not be read. The file is left as "
           u"it is, so this time your games cannot be saved.");
inline constexpr const char16_t* kNewerVersion = TrMark(
    u"%s's profile comes from a newer version of Kelvado. You can play, but this version cannot save your "
    u"games.");
inline constexpr const char16_t* kDiskFull =
    TrMark(u"%s's games could not be saved because the disk is full. The games saved before are safe.");
inline constexpr const char16_t* kFolderNotWritable =
    TrMark(u"%s's games could not be saved because the profiles folder cannot be written to. The games saved "
           u"before are safe.");
inline constexpr const char16_t* kNotSaved =
    TrMark(u"%s's games could not be saved. The games saved before are safe.");
} // namespace PlayerTexts

struct GameReplay;

bool IsPlayerLoggedIn();

// The recording of the last game that ended, none before one has.
const GameReplay* LastGameRecording();
// Shows a recorded game on the in-game screen, as it was played; the screen showing now comes
// back when it ends or Escape is pressed. False when it cannot be started.
bool WatchReplay(const GameReplay& replay);
// The one way to log a player in, from the profile screen and the command line alike. Naming the
// player already logged in changes nothing (their games so far are saved, never read back over);
// another name loads that profile (creating it when it has no file yet), saves the previous
// player and makes it the game manager's. False, with the current player kept, when the name is
// invalid, the profile cannot be opened or another copy of the game has it; the player is told
// (through PlayerNotices) what needs telling.
bool LogInPlayer(std::u16string_view name);
// Saves the current player and logs them out.
void LogOutPlayer();
// Failed saves are told to the player from now on (on) or only logged (off).
void TellPlayerOfFailedSaves(bool on);
// Starts a game of the type word with the default practice parameters; false when none runs.
bool StartGameOfType(uint16_t type);
