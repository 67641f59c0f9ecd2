#include "Profiles/ProfileStore.h"

#include "Core/BinaryStream.h"
#include "Core/DurableFile.h"
#include "Core/FileLock.h"
#include "Core/Logger.h"
#include "Core/NameLetters.h"
#include "Profiles/PlayerProfile.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <mutex>

namespace {
constexpr const char16_t* kLogSource = u"Source/PlayerProfile";
constexpr char kExtension[] = ".kvp";

struct FolderChoice {
    std::mutex lock;
    bool chosen = false;
    std::filesystem::path folder;
    std::filesystem::path testFolder;
};

FolderChoice& TheFolder() {
    static FolderChoice choice;
    return choice;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

char16_t FoldCase(char16_t c) {
    return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c;
}

std::function<void(const std::u16string&, SaveFailure)>& SaveFailureListener() {
    static std::function<void(const std::u16string&, SaveFailure)> listener;
    return listener;
}

SaveFailure FailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SaveFailure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return SaveFailure::kFolderNotWritable;
    default:
        return SaveFailure::kOther;
    }
}

// The profile a leftover temporary file was to become, when it was one.
bool ProfileNameOfFile(const std::string& file, std::u16string& name) {
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, kExtension) != 0)
        return false;
    const std::string stem = file.substr(0, file.size() - 4);
    name = FromUtf8(stem);
    // A name that does not come back to the same bytes could not be opened again.
    return IsValidProfileName(name) && ToUtf8(name) == stem;
}

// Removes the temporary files of saves that were killed half-way. Only a save of a logged-in
// profile writes one, under the profile's lock: a free lock means its writer is gone. `held` is
// the profile whose lock this process has just taken.
void RemoveLeftoverSaves(std::u16string_view held = {}) {
    for (const LeftoverTemporary& leftover : LeftoverTemporaries(ProfilesFolder())) {
        std::u16string name;
        if (!ProfileNameOfFile(leftover.target, name))
            continue;
        FileLock::State state = FileLock::State::kUnavailable;
        FileLock lock;
        if (name != held)
            lock = FileLock::TryTake(ProfileLockPath(name), &state);
        if (name != held && state != FileLock::State::kHeld)
            continue;
        std::error_code ec;
        if (std::filesystem::remove(leftover.path, ec))
            LOG_NOTE(u"Removed %s, left by a save that did not finish.", leftover.path.string());
    }
}

bool NameBefore(const std::u16string& a, const std::u16string& b) {
    const bool shorter = a.size() < b.size();
    const size_t n = shorter ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return FoldCase(a[i]) < FoldCase(b[i]);
    }
    return a.size() != b.size() ? shorter : a < b;
}
} // namespace

bool IsValidProfileName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxProfileNameLength || name.front() == u' ')
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char16_t c) { return c == u' ' || IsNameLetterOrDigit(c); });
}

std::filesystem::path ChooseProfilesFolder(const std::filesystem::path& programFolder,
                                           std::string_view xdgDataHome, std::string_view home) {
    const std::filesystem::path beside = programFolder / "Profiles";
    std::error_code ec;
    if (std::filesystem::exists(beside, ec) ? IsWritableFolder(beside) : IsWritableFolder(programFolder))
        return beside;
    std::filesystem::path data;
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        data = std::filesystem::path(xdgDataHome);
    else if (!home.empty())
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return beside; // nowhere better: saving will fail and say so
    return data / "kelvado" / "Profiles";
}

const std::filesystem::path& ProfilesFolder() {
    FolderChoice& choice = TheFolder();
    std::lock_guard guard(choice.lock);
    if (!choice.testFolder.empty())
        return choice.testFolder;
    if (!choice.chosen) {
        choice.folder = ChooseProfilesFolder(std::filesystem::path(ToUtf8(ProgramDirectory())),
                                             Variable("XDG_DATA_HOME"), Variable("HOME"));
        choice.chosen = true;
        LOG_NOTE(u"Player profiles are kept in %s", choice.folder.string());
    }
    return choice.folder;
}

void SetProfilesFolderForTesting(std::filesystem::path folder) {
    FolderChoice& choice = TheFolder();
    std::lock_guard guard(choice.lock);
    choice.testFolder = std::move(folder);
}

std::filesystem::path ProfilePath(std::u16string_view name) {
    return ProfilesFolder() / (ToUtf8(name) + kExtension);
}

std::filesystem::path ProfileLockPath(std::u16string_view name) {
    return ProfilesFolder() / ("." + ToUtf8(name) + kExtension + ".lock");
}

void SetSaveFailureListener(std::function<void(const std::u16string& name, SaveFailure why)> listener) {
    SaveFailureListener() = std::move(listener);
}

std::vector<std::u16string> ListProfiles() {
    RemoveLeftoverSaves();
    return ListProfilesUntouched();
}

std::vector<std::u16string> ListProfilesUntouched() {
    std::vector<std::u16string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(ProfilesFolder(), ec);
    if (ec)
        return names;
    for (const std::filesystem::directory_entry& entry : it) {
        std::u16string name;
        if (ProfileNameOfFile(entry.path().filename().string(), name) && entry.is_regular_file(ec))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

namespace {
// The first history of the profile that is damaged or of a newer version (in that order), or
// kReadable.
PlayerProfile::RecordState CheckHistories(const PlayerProfile& profile, std::vector<SubsetCode>& damaged) {
    bool newer = false;
    for (SubsetCode code : {kSubsetMultiplication, kSubsetAddition}) {
        switch (profile.CheckStoredRecord(code)) {
        case PlayerProfile::RecordState::kDamaged:
            damaged.push_back(code);
            break;
        case PlayerProfile::RecordState::kNewerVersion:
            newer = true;
            break;
        case PlayerProfile::RecordState::kReadable:
            break;
        }
    }
    if (!damaged.empty())
        return PlayerProfile::RecordState::kDamaged;
    return newer ? PlayerProfile::RecordState::kNewerVersion : PlayerProfile::RecordState::kReadable;
}

// The unreadable file is kept aside, byte for byte; the profile goes on from what could be read
// and is saved at once, so every game from now on is kept.
void KeepDamagedFileAside(ProfileOpening& opening, const std::filesystem::path& path) {
    PlayerProfile& profile = *opening.profile;
    std::string detail;
    opening.keptAside = KeepCopyAside(path, path.filename().string() + ".damaged", &detail);
    opening.result = ProfileOpenResult::kDamaged;
    if (opening.keptAside.empty()) {
        LOG_ERROR(
            u"The profile file %s cannot be read and no copy of it could be kept (%s); it is left as it "
            u"is and this session's games are not saved to it.",
            path.string(), detail);
        profile.SetKeepsFileUnchanged(true);
        return;
    }
    LOG_WARNING(u"The profile file %s cannot be read; it was kept as %s and the profile starts afresh.",
                path.string(), opening.keptAside.string());
    SaveProfile(profile);
}
} // namespace

ProfileOpening OpenProfile(std::u16string_view name) {
    ProfileOpening opening;
    if (!IsValidProfileName(name)) {
        opening.result = ProfileOpenResult::kInvalidName;
        return opening;
    }
    const std::filesystem::path path = ProfilePath(name);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FileLock::State lockState = FileLock::State::kUnavailable;
    FileLock lock = FileLock::TryTake(ProfileLockPath(name), &lockState);
    if (lockState == FileLock::State::kHeldElsewhere) {
        LOG_WARNING(u"Profile %s is logged in by another copy of the game; it is not opened here.", name);
        opening.result = ProfileOpenResult::kInUse;
        return opening;
    }
    if (lockState == FileLock::State::kUnavailable)
        LOG_WARNING(u"Profile %s cannot be locked; another copy of the game could change it too.", name);
    else
        RemoveLeftoverSaves(name);

    if (!std::filesystem::exists(path, ec)) {
        opening.profile = std::make_unique<PlayerProfile>(std::u16string(name));
        opening.profile->HoldLock(std::move(lock));
        opening.result = ProfileOpenResult::kCreated;
        LOG_NOTE(u"Creating profile %s", opening.profile->Name());
        SaveProfile(*opening.profile);
        return opening;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LOG_ERROR(u"Failed to open the profile file %s for reading.", path.string());
        return opening;
    }
    opening.profile = std::make_unique<PlayerProfile>(std::u16string(name));
    PlayerProfile& profile = *opening.profile;
    profile.HoldLock(std::move(lock));
    opening.result = ProfileOpenResult::kLoaded;
    BinaryStream stream(in);
    const bool headerRead = profile.Serialize(stream);
    in.close();
    std::vector<SubsetCode> damaged;
    if (!headerRead && profile.WrittenByNewerVersion()) {
        opening.result = ProfileOpenResult::kNewerVersion;
    } else if (!headerRead && std::filesystem::file_size(path, ec) > 0) {
        KeepDamagedFileAside(opening, path);
    } else {
        const PlayerProfile::RecordState histories = CheckHistories(profile, damaged);
        for (SubsetCode code : damaged)
            profile.DropStoredRecord(code);
        if (profile.EndsInsideARecord() || histories == PlayerProfile::RecordState::kDamaged) {
            KeepDamagedFileAside(opening, path);
        } else if (histories == PlayerProfile::RecordState::kNewerVersion) {
            opening.result = ProfileOpenResult::kNewerVersion;
        }
    }
    if (opening.result == ProfileOpenResult::kNewerVersion) {
        profile.SetKeepsFileUnchanged(true);
        LOG_WARNING(
            u"The profile file %s was written by a newer version of the game; it is left as it is and "
            u"this session's games are not saved to it.",
            path.string());
    }
    LOG_NOTE(u"Loaded profile %s", profile.Name());
    return opening;
}

std::unique_ptr<PlayerProfile> ReadProfileForViewing(std::u16string_view name, std::string* why) {
    const auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return nullptr;
    };
    if (!IsValidProfileName(name))
        return fail("\"" + ToUtf8(name) + "\" is not a player name");
    const std::filesystem::path path = ProfilePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("there is no player \"" + ToUtf8(name) + "\" in " + ProfilesFolder().string());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("the profile file " + path.string() + " cannot be opened");
    auto profile = std::make_unique<PlayerProfile>(std::u16string(name));
    BinaryStream stream(in);
    const bool headerRead = profile->Serialize(stream);
    if (!headerRead && profile->WrittenByNewerVersion())
        return fail("the profile file " + path.string() + " was written by a newer version of the game");
    std::vector<SubsetCode> damaged;
    const PlayerProfile::RecordState histories =
        headerRead ? CheckHistories(*profile, damaged) : PlayerProfile::RecordState::kDamaged;
    if (!headerRead || profile->EndsInsideARecord() || histories == PlayerProfile::RecordState::kDamaged)
        return fail("the profile file " + path.string() + " is damaged and cannot be read whole");
    if (histories == PlayerProfile::RecordState::kNewerVersion)
        return fail("the profile file " + path.string() + " was written by a newer version of the game");
    return profile;
}

std::unique_ptr<PlayerProfile> LoadProfile(std::u16string_view name) {
    return OpenProfile(name).profile;
}

bool SaveProfile(PlayerProfile& profile) {
    const std::filesystem::path path = ProfilePath(profile.Name());
    if (profile.KeepsFileUnchanged()) {
        LOG_WARNING(u"Profile %s is not saved: its file is kept as this version found it.", profile.Name());
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string detail;
    int error = 0;
    const FileWriteResult result = WriteFileAtomically(
        path,
        [&profile](std::ofstream& out) {
            BinaryStream stream(out);
            return profile.Serialize(stream) && out.good();
        },
        &detail, &error);
    if (result == FileWriteResult::kWritten) {
        LOG_NOTE(u"Saved profile %s", profile.Name());
        return true;
    }
    if (result == FileWriteResult::kCannotCreate)
        LOG_ERROR(u"Failed to open file for saving profile.");
    LOG_ERROR(u"Profile %s was not saved (%s); the file keeps its previous content.", profile.Name(), detail);
    if (SaveFailureListener())
        SaveFailureListener()(profile.Name(), FailureOf(error));
    return false;
}
