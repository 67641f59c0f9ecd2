#pragma once
// The folder of the running program: the base of every file the game opens by name.
#include <string>
#include <string_view>

// Computed once on first use from /proc/self/exe (falling back to the command line's first
// word); always ends in "/".
const std::u16string& ProgramDirectory();
// File name of the running executable (name plus extension).
const std::u16string& ExecutableName();
// ProgramDirectory() + name as a UTF-8 path for the file APIs.
std::string ProgramFilePath(std::u16string_view name);

// Tests point the game at a folder of fixtures; an empty text restores the real folder.
void SetProgramDirectoryForTesting(std::u16string directory);

// The pure steps of the computation, exposed for tests.
// exePath: full path of the executable (may be empty); commandLine: the process's command line
// (first word = program); cwd: the current working directory.
std::u16string ComputeProgramDirectory(std::u16string_view exePath, std::u16string_view commandLine,
                                       std::u16string_view cwd);
// Makes sure a folder name ends in "/" (unless its last four characters hold a ".") and folds
// every "/./" into "/".
std::u16string NormaliseProgramDirectory(std::u16string directory);
