#pragma once
// Where profiles live and the ways in and out of them: the folder, the name rules, listing,
// loading (the one way to log in) and saving.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerProfile;

constexpr size_t kMaxProfileNameLength = 63;

// At least 1 and at most 63 characters, the first not a space, each a space, a digit or a letter
// (English letters and those of Latin-1 Supplement and Latin Extended-A, in every locale). Such a
// name is always a plain file name: it cannot hold a path separator, a dot or a control
// character, so it can neither leave the profiles folder nor hide a file.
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

// The hidden file whose lock a logged-in profile holds: "." + name + ".kvp.lock" beside it. It is
// never removed; the system lets go of the lock when the process ends, however it ends.
std::filesystem::path ProfileLockPath(std::u16string_view name);

// The names of the profile files in the folder that pass the name rule, sorted alphabetically
// without regard to letter case. Empty when the folder is missing. Opening the folder also clears
// away what killed saves left behind, for every profile nobody is logged in to.
std::vector<std::u16string> ListProfiles();
// The same names, without clearing anything away: for readers that must not change the folder.
std::vector<std::u16string> ListProfilesUntouched();

// What opening a profile found.
enum class ProfileOpenResult {
    kLoaded,       // read from its file
    kCreated,      // it had no file yet: made and saved at once
    kDamaged,      // its file, or a history in it, could not be read: the file was kept aside
                   // (keptAside) and the profile starts afresh from what could be read, saved
    kNewerVersion, // a newer version of the game wrote it: it loads, but is never saved over
    kInUse,        // another copy of the game has it logged in: no profile
    kCannotOpen,   // the file cannot be read: no profile
    kInvalidName,  // no profile
};
struct ProfileOpening {
    std::unique_ptr<PlayerProfile> profile;
    ProfileOpenResult result = ProfileOpenResult::kCannotOpen;
    // Where the unreadable file was kept; empty when no copy could be made (the file is then
    // left as it is and not saved over).
    std::filesystem::path keptAside;
};

// The one way to log in: the profile of that name, read from its file or, when there is none,
// made new and saved at once, holding the profile's lock for as long as it lives.
ProfileOpening OpenProfile(std::u16string_view name);
// A profile read only to be looked at (a report): nothing is made, kept aside, tidied or written,
// and no lock is taken. A save replaces the file with one rename, so what is read is one whole
// version of it even while the player plays in another window. None, with the reason in `why`,
// for an invalid name, a player without a file, or a file or history that cannot be read whole
// (damaged, or written by a newer version of the game).
std::unique_ptr<PlayerProfile> ReadProfileForViewing(std::u16string_view name, std::string* why = nullptr);
// OpenProfile's profile alone.
std::unique_ptr<PlayerProfile> LoadProfile(std::u16string_view name);

// Why a save failed, in the terms a player is told.
enum class SaveFailure { kDiskFull, kFolderNotWritable, kOther };
// Hears of every save that fails (after the log has); none by default. The screens tell the
// player.
void SetSaveFailureListener(std::function<void(const std::u16string& name, SaveFailure why)> listener);

// Writes the profile to its file so that the old file is replaced only by a complete new one.
// The folder is made when missing. False (logged, and told to the listener) when nothing was
// written; a profile kept from a newer version is refused without a word to the listener, the
// player was told at log-in.
bool SaveProfile(PlayerProfile& profile);
