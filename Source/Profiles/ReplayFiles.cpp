#include "Profiles/ReplayFiles.h"

#include "Core/DurableFile.h"
#include "Core/Logger.h"
#include "Profiles/ProfileStore.h"
#include "Rules/ReplayPlayback.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {
constexpr const char16_t* kLogSource = u"Source/ReplayFiles";

std::string FileStem(const SessionTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d",
                  std::clamp(t.yearsSince1900 + 1900, 0, 9999), std::clamp(t.month + 1, 0, 99),
                  std::clamp(t.dayOfMonth, 0, 99), std::clamp(t.hour, 0, 99), std::clamp(t.minute, 0, 99),
                  std::clamp(t.second, 0, 99));
    return text;
}

// The replay files of the folder, oldest first (their names sort by time).
std::vector<std::filesystem::path> ReplayPaths(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->path().extension() == kReplayExtension &&
            it->is_regular_file(ec))
            paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}
} // namespace

std::filesystem::path ReplayFolder(std::u16string_view name) {
    return ProfilesFolder() / (ToUtf8(name) + ".replays");
}

std::optional<std::filesystem::path> KeepReplayFile(const std::filesystem::path& folder,
                                                    const GameReplay& replay, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string stem = FileStem(replay.startTime);
    std::filesystem::path path = folder / (stem + kReplayExtension);
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (stem + "-" + std::to_string(n) + kReplayExtension);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    if (!WriteWholeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error))
        return std::nullopt;
    // Killed writes of earlier games leave hidden temporaries behind.
    for (const LeftoverTemporary& leftover : LeftoverTemporaries(folder))
        std::filesystem::remove(leftover.path, ec);
    std::vector<std::filesystem::path> kept = ReplayPaths(folder);
    for (size_t i = 0; i + kKeptReplays < kept.size(); ++i)
        if (!std::filesystem::remove(kept[i], ec))
            LOG_WARNING(u"The old replay %s cannot be removed: %s", kept[i].string(), ec.message());
    return path;
}

std::optional<GameReplay> ReadReplayFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + " (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kLargestReplayFile) {
        error = path.string() + " is too large to be a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::string why;
    std::optional<GameReplay> replay = DecodeReplay(bytes.data(), bytes.size(), why);
    if (!replay)
        error = path.string() + ": " + why;
    return replay;
}

std::vector<StoredReplay> ReadReplayFolder(const std::filesystem::path& folder) {
    std::vector<StoredReplay> stored;
    const std::vector<std::filesystem::path> paths = ReplayPaths(folder);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        std::string error;
        if (std::optional<GameReplay> replay = ReadReplayFile(*it, error))
            stored.push_back({*it, std::move(*replay)});
        else
            LOG_WARNING(u"A replay is skipped: %s", error);
    }
    return stored;
}

namespace {
std::string Figures(const ReplayOutcome& outcome, bool sums) {
    return "score " + std::to_string(outcome.score) + (sums ? ", sums cleared " : ", products cleared ") +
           std::to_string(outcome.cleared) + ", mistakes " + std::to_string(outcome.mistakes);
}
} // namespace

int VerifyReplay(const std::filesystem::path& path, std::string& report, std::string& error) {
    const std::optional<GameReplay> replay = ReadReplayFile(path, error);
    if (!replay)
        return 1;
    const std::optional<ReplayOutcome> reached = RunReplayHeadless(*replay);
    if (!reached) {
        error = path.string() + ": the game it records cannot be started";
        return 1;
    }
    const bool sums = GameMode(replay->type) == kModeAddition;
    report = Figures(*reached, sums) + "\n";
    const ReplayOutcome& recorded = replay->outcome;
    if (reached->score == recorded.score && reached->cleared == recorded.cleared &&
        reached->mistakes == recorded.mistakes)
        return 0;
    error = path.string() + ": the replay ends with " + Figures(*reached, sums) +
            ", but its game ended with " + Figures(recorded, sums);
    return 1;
}

const StoredReplay* FindReplayOf(const std::vector<StoredReplay>& stored, GameType type,
                                 const SessionTime& start) {
    for (const StoredReplay& s : stored)
        if (s.replay.type == type && s.replay.startTime == start)
            return &s;
    return nullptr;
}
