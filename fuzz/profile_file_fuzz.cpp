// The profile reader on arbitrary bytes: as a whole file, or as the payload of one known record
// (the first byte chooses: 0 MULT, 1 ADDI, 2 STNS, 3 VOLS). The profile must load, hand out every subset
// with every value in range, save, and load again with the same histories; a file of a newer version
// must be left exactly as it was, and a damaged one kept aside byte for byte.
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Profiles/ProfileSubsetVolumes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A folder of this process's own, in memory where the system offers it (saves flush to disk).
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm/kv-fuzz-XXXXXX" : "/tmp/kv-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        SetProfilesFolderForTesting(pattern);
        std::atexit([] { std::filesystem::remove_all(ProfilesFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Put(Bytes& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

Bytes FileFor(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] > 3)
        return Bytes(data + (size ? 1 : 0), data + size);
    static const char* const kCodes[] = {"MULT", "ADDI", "STNS", "VOLS"};
    Bytes file = {'K', 'V', 'P', 'R'};
    Put(file, 1);
    file.insert(file.end(), kCodes[data[0]], kCodes[data[0]] + 4);
    Put(file, static_cast<uint32_t>(size - 1));
    file.insert(file.end(), data + 1, data + size);
    return file;
}

Bytes Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Seen {
    size_t mult, add;
    bool multUnreadable, addUnreadable;
    uint32_t effects, music;
};

Seen Look(PlayerProfile& profile) {
    ProfileSubsetMultiplication* mult = profile.Multiplication();
    ProfileSubsetAddition* add = profile.Addition();
    ProfileSubsetSettings* settings = profile.Settings();
    auto* volumes = static_cast<ProfileSubsetVolumes*>(profile.GetSubset(kSubsetVolumes));
    if (!mult || !add || !settings || !settings->Mode(1) || settings->Mode(4) || !volumes ||
        volumes->effects > ProfileSubsetVolumes::kFull || volumes->music > ProfileSubsetVolumes::kFull)
        __builtin_trap();
    size_t walked = 0;
    for (const GameSessionStatsMult* r = mult->First(); r; r = mult->Next()) {
        ++walked;
        if (!(r->playTime >= 0 && r->playTime <= kMostPlayTime))
            __builtin_trap();
        for (size_t i = 0; i < r->primeUsed.size(); ++i)
            if (r->primeUsed[i] > kMostPrimeCount || r->primeMissed[i] > kMostPrimeCount)
                __builtin_trap();
    }
    if (walked != mult->Count())
        __builtin_trap();
    for (const GameSessionStatsAdd* r = add->First(); r; r = add->Next())
        if (!(r->playTime >= 0 && r->playTime <= kMostPlayTime))
            __builtin_trap();
    const int32_t fewest = settings->Practice().minFactors;
    if (fewest < ProfileSubsetSettings::kFewestFactorsLeast ||
        fewest > ProfileSubsetSettings::kFewestFactorsMost)
        __builtin_trap();
    return {mult->Count(),       add->Count(),     mult->IsUnreadable(),
            add->IsUnreadable(), volumes->effects, volumes->music};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = Folder() / "Fuzz.kvp";
    const Bytes file = FileFor(data, size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    ProfileOpening opening = OpenProfile(u"Fuzz");
    std::unique_ptr<PlayerProfile> profile = std::move(opening.profile);
    if (!profile)
        __builtin_trap();
    if (opening.result == ProfileOpenResult::kDamaged) {
        if (opening.keptAside.empty() || Read(opening.keptAside) != file)
            __builtin_trap();
        std::filesystem::remove(opening.keptAside);
    }
    const Seen first = Look(*profile);
    const bool kept = profile->KeepsFileUnchanged();
    const bool saved = SaveProfile(*profile);
    if (kept == saved)
        __builtin_trap();
    if (kept) {
        if (Read(path) != file)
            __builtin_trap();
        return 0;
    }
    profile.reset(); // logged out: its lock goes with it
    std::unique_ptr<PlayerProfile> again = LoadProfile(u"Fuzz");
    if (!again)
        __builtin_trap();
    const Seen second = Look(*again);
    if (second.mult != first.mult || second.add != first.add ||
        second.multUnreadable != first.multUnreadable || second.addUnreadable != first.addUnreadable ||
        second.effects != first.effects || second.music != first.music)
        __builtin_trap();
    return 0;
}
