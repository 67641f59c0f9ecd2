#pragma once
// The recordings of a player's last games, one file each in a folder beside the profile
// ("NAME.replays" next to "NAME.kvp"), so the profile itself stays small. A file is named by its
// game's start time, "YYYYMMDD-HHMMSS.kvreplay" ("-2", "-3"... when games started in the same
// second), written atomically; beyond the last kKeptReplays the oldest are removed. A file that
// cannot be read is skipped with a log line and left where it is; it never touches the profile.
#include "Rules/GameReplay.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kKeptReplays = 20;
inline constexpr char kReplayExtension[] = ".kvreplay";
// Larger than a week of play: a larger file is not a replay.
inline constexpr uintmax_t kLargestReplayFile = 64u * 1024 * 1024;

// The folder of the player's replays in the profiles folder.
std::filesystem::path ReplayFolder(std::u16string_view name);

// Writes the replay into `folder` (made when missing) and removes the oldest files beyond
// kKeptReplays; the path written, or none with `error`.
std::optional<std::filesystem::path> KeepReplayFile(const std::filesystem::path& folder,
                                                    const GameReplay& replay, std::string& error);

std::optional<GameReplay> ReadReplayFile(const std::filesystem::path& path, std::string& error);

struct StoredReplay {
    std::filesystem::path path;
    GameReplay replay;
};
// The readable replays of the folder, newest first; none when it does not exist.
std::vector<StoredReplay> ReadReplayFolder(const std::filesystem::path& folder);

// Plays the replay file through with no screen and compares its end with the record it holds:
// `report` gets "score S, products cleared C, mistakes M" (sums in Zivizaze Daraze). Returns 0
// when they are equal, 1 with `error` saying what differs or why the file cannot be replayed.
int VerifyReplay(const std::filesystem::path& path, std::string& report, std::string& error);

// The replay of a history record among `stored`: the one of the same type that started at the
// same moment; none when it was not kept.
const StoredReplay* FindReplayOf(const std::vector<StoredReplay>& stored, GameType type,
                                 const SessionTime& start);
