#pragma once
// Files that must never be lost half-written (a player's profile holds years of play). The new
// content goes to a temporary file in the same folder, reaches the disk, and then replaces the
// old file with one rename; a crash, a kill or a full disk at any moment leaves either the old
// file or the new one, complete.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class FileWriteResult {
    kWritten,
    kCannotCreate, // no temporary file could be made in the folder
    kWriteFailed,  // the content could not be written or flushed to the disk
    kCannotReplace // the rename over the old file failed
};

// Fills the temporary file through `write` (a binary output stream; it returns false to give up)
// and puts it in place of `path`. On anything but kWritten the old file is untouched, `detail`
// (when given) says what the system reported and `systemError` its error number (0 when none).
FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                    const std::function<bool(std::ofstream&)>& write,
                                    std::string* detail = nullptr, int* systemError = nullptr);

// Writes `bytes` as the whole new content of `path`, as WriteFileAtomically does. On failure
// `error` says "cannot write PATH (what the system reported)" and the old file is untouched.
bool WriteWholeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The steps of a write that the system can refuse.
enum class FileWriteStep { kCreate, kWrite, kSync, kReplace };
// Tests make a step fail as the system would (a full disk, a folder that cannot be written, a
// rename refused): the hook returns the error number for the step, or 0 to let it run. An empty
// hook removes the faults.
void SetFileWriteFaultForTesting(std::function<int(FileWriteStep)> fault);

// Keeps the file's bytes under a name of its own beside it: `stem` + "-YYYYMMDD-HHMMSS" (local
// time), with "-2", "-3"... added when that name is taken; an existing file is never replaced.
// The file itself stays where it is. Returns the new path, or an empty one (with `detail`) when
// no copy could be made.
std::filesystem::path KeepCopyAside(const std::filesystem::path& file, const std::string& stem,
                                    std::string* detail = nullptr);

// What killed writes left in `folder`: the temporary files, each with the name of the file it
// was to replace ("." + that name + "." + six characters).
struct LeftoverTemporary {
    std::string target;
    std::filesystem::path path;
};
std::vector<LeftoverTemporary> LeftoverTemporaries(const std::filesystem::path& folder);

// Whether the folder exists and this process may create files in it.
bool IsWritableFolder(const std::filesystem::path& folder);
