#pragma once
// Files that must never be lost half-written (a player's profile holds years of play). The new
// content goes to a temporary file in the same folder, reaches the disk, and then replaces the
// old file with one rename; a crash, a kill or a full disk at any moment leaves either the old
// file or the new one, complete.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

enum class FileWriteResult {
    kWritten,
    kCannotCreate, // no temporary file could be made in the folder
    kWriteFailed,  // the content could not be written or flushed to the disk
    kCannotReplace // the rename over the old file failed
};

// Fills the temporary file through `write` (a binary output stream; it returns false to give up)
// and puts it in place of `path`. On anything but kWritten the old file is untouched and
// `detail` (when given) says what the system reported.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                    const std::function<bool(std::ofstream&)>& write,
                                    std::string* detail = nullptr);

// Whether the folder exists and this process may create files in it.
bool IsWritableFolder(const std::filesystem::path& folder);
