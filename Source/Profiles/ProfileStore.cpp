#include "Profiles/ProfileStore.h"

#include "Core/BinaryStream.h"
#include "Core/DurableFile.h"
#include "Core/Logger.h"
#include "Profiles/PlayerProfile.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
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
                       [](char16_t c) { return c == u' ' || std::iswalnum(static_cast<wint_t>(c)) != 0; });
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

std::vector<std::u16string> ListProfiles() {
    std::vector<std::u16string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(ProfilesFolder(), ec);
    if (ec)
        return names;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, kExtension) != 0)
            continue;
        const std::string stem = file.substr(0, file.size() - 4);
        std::u16string name = FromUtf8(stem);
        // A name that does not come back to the same bytes could not be opened again.
        if (IsValidProfileName(name) && ToUtf8(name) == stem && entry.is_regular_file(ec))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

std::unique_ptr<PlayerProfile> LoadProfile(std::u16string_view name) {
    if (!IsValidProfileName(name))
        return nullptr;
    const std::filesystem::path path = ProfilePath(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        auto profile = std::make_unique<PlayerProfile>(std::u16string(name));
        LOG_NOTE(u"Creating profile %s", profile->Name());
        SaveProfile(*profile);
        return profile;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LOG_ERROR(u"Failed to open the profile file %s for reading.", path.string());
        return nullptr;
    }
    auto profile = std::make_unique<PlayerProfile>(std::u16string(name));
    BinaryStream stream(in);
    if (!profile->Serialize(stream) && std::filesystem::file_size(path, ec) > 0) {
        profile->SetKeepsFileUnchanged(true);
        LOG_WARNING(
            u"The profile file %s was written by another version of the game or is damaged; it is left "
            u"as it is and this session's games are not saved to it.",
            path.string());
    }
    LOG_NOTE(u"Loaded profile %s", profile->Name());
    return profile;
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
    const FileWriteResult result = WriteFileAtomically(
        path,
        [&profile](std::ofstream& out) {
            BinaryStream stream(out);
            return profile.Serialize(stream) && out.good();
        },
        &detail);
    if (result == FileWriteResult::kWritten) {
        LOG_NOTE(u"Saved profile %s", profile.Name());
        return true;
    }
    if (result == FileWriteResult::kCannotCreate)
        LOG_ERROR(u"Failed to open file for saving profile.");
    LOG_ERROR(u"Profile %s was not saved (%s); the file keeps its previous content.", profile.Name(), detail);
    return false;
}
