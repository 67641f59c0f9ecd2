#include "Core/DurableFile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileTestSupport.h"

#include "shared/TextConv.h"

#include <fstream>

namespace {

TEST(ProfileNames, FollowTheNameRule) {
    const std::u16string longest(63, u'a');
    struct Case {
        std::u16string name;
        bool valid;
    };
    const Case cases[] = {
        {u"Ann", true},
        {u"Two Words ", true},
        {u"Player 2", true},
        {longest, true},
        {longest + u"a", false},
        {u"", false},
        {u" Ann", false},
        {u"Ann_B", false},
        {u"Ann.B", false},
        // Nothing that could leave the folder, hide a file or cut the file name short.
        {u"..", false},
        {u".hidden", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"../../etc/passwd", false},
        {std::u16string(u"a\0b", 3), false},
        {u"tab\there", false},
        {u"new\nline", false},
        // The letters of Latin-1 Supplement and Latin Extended-A, whatever the locale.
        {u"Zo\u00eb", true},
        {u"caf\u00e9", true},
        {u"\u0141ukasz \u015eule", true},
        {u"\u00c0\u00ff\u017f", true},
        {u"2\u00d73", false},      // multiplication sign
        {u"6\u00f72", false},      // division sign
        {u"no\u00a0break", false}, // no-break space
        {u"soft\u00adhyphen", false},
        {u"\u0180", false}, // beyond Latin Extended-A
        {u"\u2215slash", false},
        {u"\u3164", false}, // a letter that shows as nothing
        {u"\u0085next", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidProfileName(c.name), c.valid) << ToUtf8(c.name);
}

class ProfileStore : public ProfileFolderTest {};

TEST_F(ProfileStore, ListsTheValidProfileFilesAlphabetically) {
    for (const char* file : {"bob.kvp", "Ann.kvp", "Carl Two .kvp", ".hidden.kvp", "under_score.kvp",
                             ".Ann.kvp.x1Y2z3", "notes.txt", "Dan.KVP", ".kvp", "\xff\xfe.kvp"})
        std::ofstream(folder / file) << "x";
    std::filesystem::create_directory(folder / "Folder.kvp");
    EXPECT_EQ(ListProfiles(), (std::vector<std::u16string>{u"Ann", u"bob", u"Carl Two "}));

    SetProfilesFolderForTesting(folder / "missing");
    EXPECT_TRUE(ListProfiles().empty());
}

TEST_F(ProfileStore, LoadRefusesInvalidNamesAndCreatesNothing) {
    for (const char16_t* name : {u"", u" Ann", u"../Ann", u".Ann"})
        EXPECT_EQ(LoadProfile(name), nullptr) << ToUtf8(name);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ProfileStore, ProfilesLiveBesideTheProgramWhenItsFolderIsWritable) {
    const std::filesystem::path program = folder / "game";
    std::filesystem::create_directories(program);
    const std::filesystem::path readOnlyFs = "/proc/self"; // a folder no one can make files in
    std::ofstream(folder / "plainfile") << "x";
    struct Case {
        const char* what;
        std::filesystem::path program;
        std::string xdg, home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"writable program folder", program, "/data", "/home/u", program / "Profiles"},
        {"program folder that is a file", folder / "plainfile", "/data", "/home/u", "/data/kelvado/Profiles"},
        {"missing program folder, no XDG", folder / "gone", "", "/home/u",
         "/home/u/.local/share/kelvado/Profiles"},
        {"relative XDG is ignored", folder / "gone", "rel", "/home/u",
         "/home/u/.local/share/kelvado/Profiles"},
        {"read-only program folder", readOnlyFs, "/data", "", "/data/kelvado/Profiles"},
    };
    for (const Case& c : cases) {
        if (c.program == readOnlyFs && IsWritableFolder(readOnlyFs))
            continue; // a system that lets us write there has no read-only folder to offer
        EXPECT_EQ(ChooseProfilesFolder(c.program, c.xdg, c.home), c.expected) << c.what;
    }
}

} // namespace
