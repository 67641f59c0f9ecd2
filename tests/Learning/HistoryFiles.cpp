#include "Learning/HistoryFiles.h"

#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameMgr.h"

#include <cstdlib>
#include <unistd.h>

namespace {
// The nine fields of the stored broken-down local time.
void WriteTime(ByteWriter& out, std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    out.I32(tm.tm_sec).I32(tm.tm_min).I32(tm.tm_hour).I32(tm.tm_mday).I32(tm.tm_mon).I32(tm.tm_year);
    out.I32(tm.tm_wday).I32(tm.tm_yday).I32(tm.tm_isdst);
}
} // namespace

Bytes MultPayload(const std::vector<MultGame>& games) {
    ByteWriter out;
    out.U32(1).U32(kPrimeSlotCount).U32(1).U32(static_cast<uint32_t>(games.size()));
    for (const MultGame& g : games) {
        out.F32(g.playTime).U32(g.score).U32(g.clears).U32(g.mistakes).U32(0);
        for (int slot = 0; slot < kPrimeSlotCount; ++slot)
            out.U32(g.used[slot]).U32(g.missed[slot]);
        // Difficulty, type, Kelvado clears, longest chain, time limit, level, focus mark.
        out.I32(3).U16(g.type).U32(0).U32(0).U32(0).I32(1).U32(0);
        WriteTime(out, g.start);
    }
    return out;
}

Bytes AddPayload(const std::vector<AddGame>& games) {
    ByteWriter out;
    out.U32(1).U32(1).U32(static_cast<uint32_t>(games.size()));
    for (const AddGame& g : games) {
        out.F32(g.playTime)
            .U32(0)
            .U32(g.sumsCleared)
            .U32(g.mistakes)
            .U32(g.addendsUsed)
            .U32(g.timeLimit)
            .U32(1);
        WriteTime(out, 0);
    }
    return out;
}

HistoryFolder::HistoryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-learning-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        folder = pattern;
    SetProfilesFolderForTesting(folder);
}

HistoryFolder::~HistoryFolder() {
    GameMgr::Get().SetProfile(nullptr);
    SetProfilesFolderForTesting({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void HistoryFolder::LogIn(const std::u16string& name, const std::vector<MultGame>& mult,
                          const std::vector<AddGame>& add) {
    WriteFileBytes(ProfilePath(name),
                   ByteWriter().Header().Record("ADDI", AddPayload(add)).Record("MULT", MultPayload(mult)));
    GameMgr::Get().SetProfile(LoadProfile(name));
}

void HistoryFolder::LogOut() {
    GameMgr::Get().SetProfile(nullptr);
}
