#pragma once
// Where profiles live and the ways in and out of them: the folder, the name rules, listing,
// loading (the one way to log in) and saving.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerProfile;

constexpr size_t kMaxProfileNameLength = 63;

// At least 1 and at most 63 characters, the first not a space, each a letter or digit (the
// runtime's wide-character test) or a space. Such a name is always a plain file name: it cannot
// hold a path separator or a dot, so it can neither leave the profiles folder nor hide a file.
bool IsValidProfileName(std::u16string_view name);

// The folder of "Profiles" beside the program when the program's folder lets us write there;
// otherwise $XDG_DATA_HOME/kelvado/Profiles (by default ~/.local/share/kelvado/Profiles). Chosen
// once, on first use, and logged.
const std::filesystem::path& ProfilesFolder();
// The choice itself: programFolder/Profiles when that folder is writable, or can be made in a
// writable program folder; otherwise the per-user folder from the two variables' values (either
// may be empty).
std::filesystem::path ChooseProfilesFolder(const std::filesystem::path& programFolder,
                                           std::string_view xdgDataHome, std::string_view home);
// Tests point the store at a folder of their own; an empty path goes back to the real choice.
void SetProfilesFolderForTesting(std::filesystem::path folder);

// ProfilesFolder() / (name + ".kvp"). No name check here.
std::filesystem::path ProfilePath(std::u16string_view name);

// The names of the profile files in the folder that pass the name rule, sorted alphabetically
// without regard to letter case. Empty when the folder is missing.
std::vector<std::u16string> ListProfiles();

// The profile of that name: read from its file, or, when there is none, made new and saved at
// once. None for an invalid name or a file that cannot be opened.
std::unique_ptr<PlayerProfile> LoadProfile(std::u16string_view name);

// Writes the profile to its file so that the old file is replaced only by a complete new one.
// The folder is made when missing. False (logged) when nothing was written.
bool SaveProfile(PlayerProfile& profile);
