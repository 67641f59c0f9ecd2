#pragma once
// The launcher: parses the command line, starts the updater, loads the game library and runs it.
#include "shared/CommandLine.h"

#include <string>

inline constexpr char kGameLibraryName[] = "libKelvado.so";
inline constexpr char kUpdaterName[] = "KelvadoUpdater";
inline constexpr char kLauncherTitle[] = "Kelvado: Numberland";
inline constexpr char kVersionText[] = "Kelvado: Numberland 1.1";

// The game library's entry point.
using RunGameFunction = int (*)(void* instance, CommandLine* commandLine, const char16_t* caption);

// Shows an error box without owner (and prints the text to stderr, so a player without a
// display still learns what went wrong).
void ShowLauncherError(const std::string& text);

// The text of the failed-load message for `path`, with the system's reason when it has one.
std::string LoadFailureMessage(const std::string& path, const std::string& reason);

// Starts "<program directory>KelvadoUpdater /silent" when that file exists; never waits for it.
// Returns true when a process was started.
bool StartUpdater(const std::string& directory);

// Loads the game library by bare name (the launcher's run path holds its own folder), then by
// full path. Shows the failure message itself and returns null when both fail.
void* LoadGameLibrary(const std::string& directory);

// The welcome caption in its stored, scrambled form: a count unit, then every unit times three.
const char16_t* ScrambledCaption();

// The whole launcher; returns the process exit status.
int LauncherMain(int argc, const char* const* argv);
