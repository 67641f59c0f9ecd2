// What keeps a player's games when things go wrong around the profile file: a second copy of the
// game on the same player, saves the system refuses, files that cannot be read or come from a
// newer version, and temporary files left by killed saves.
#include "Core/DurableFile.h"
#include "Core/FileLock.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Profiles/ProfileTestSupport.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

GameSessionStatsMult Game(float playTime, uint32_t score = 100) {
    GameSessionStatsMult game;
    game.playTime = playTime;
    game.score = score;
    return game;
}

// The empty histories and settings of a fresh profile, as stored.
const Bytes kEmptyMult = ByteWriter().U32(1).U32(8).U32(1).U32(0);
const Bytes kEmptyAdd = ByteWriter().U32(1).U32(1).U32(0);

class ProfileSafety : public ProfileFolderTest {
protected:
    void TearDown() override {
        SetFileWriteFaultForTesting(nullptr);
        SetSaveFailureListener(nullptr);
        ProfileFolderTest::TearDown();
    }
    // Files of the folder whose names begin with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }
    // One game on disk for Eve.
    Bytes SaveEveWithOneGame() {
        PlayerProfile eve(u"Eve");
        EXPECT_TRUE(eve.InsertMultiplicationRecord(Game(60)));
        return SavedBytes(eve);
    }
};

TEST_F(ProfileSafety, ASecondOpenOfALoggedInProfileIsRefusedUntilTheFirstLetsGo) {
    SaveEveWithOneGame();
    ProfileOpening first = OpenProfile(u"Eve");
    ASSERT_EQ(first.result, ProfileOpenResult::kLoaded);
    ASSERT_NE(first.profile, nullptr);

    ProfileOpening second = OpenProfile(u"Eve");
    EXPECT_EQ(second.result, ProfileOpenResult::kInUse);
    EXPECT_EQ(second.profile, nullptr);
    // Another player is free all the while.
    EXPECT_EQ(OpenProfile(u"Bob").result, ProfileOpenResult::kCreated);

    first.profile.reset();
    ProfileOpening third = OpenProfile(u"Eve");
    EXPECT_EQ(third.result, ProfileOpenResult::kLoaded);
    ASSERT_NE(third.profile, nullptr);
    EXPECT_EQ(third.profile->Multiplication()->Count(), 1u);
}

TEST_F(ProfileSafety, AnotherProcessHoldsTheProfileUntilItIsKilled) {
    SaveEveWithOneGame();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto eve = LoadProfile(u"Eve");
        const char word = eve ? 'y' : 'n';
        (void)!::write(ready[1], &word, 1);
        for (;;)
            ::pause(); // logged in until killed
    }
    ::close(ready[1]);
    char word = 0;
    ASSERT_EQ(::read(ready[0], &word, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(word, 'y');

    EXPECT_EQ(OpenProfile(u"Eve").result, ProfileOpenResult::kInUse);
    // A killed copy saves nothing and unlocks nothing itself: the system lets go of its lock.
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ProfileOpening after = OpenProfile(u"Eve");
    EXPECT_EQ(after.result, ProfileOpenResult::kLoaded);
    ASSERT_NE(after.profile, nullptr);
    EXPECT_EQ(after.profile->Multiplication()->Count(), 1u);
}

TEST_F(ProfileSafety, ASaveTheSystemRefusesLeavesTheOldFileWholeAndSaysWhy) {
    struct Case {
        const char* what;
        FileWriteStep step;
        int error;
        SaveFailure told;
    };
    const Case cases[] = {
        {"full disk while writing", FileWriteStep::kWrite, ENOSPC, SaveFailure::kDiskFull},
        {"full disk while flushing", FileWriteStep::kSync, ENOSPC, SaveFailure::kDiskFull},
        {"folder that cannot be written", FileWriteStep::kCreate, EACCES, SaveFailure::kFolderNotWritable},
        {"read-only file system", FileWriteStep::kCreate, EROFS, SaveFailure::kFolderNotWritable},
        {"rename refused", FileWriteStep::kReplace, EIO, SaveFailure::kOther},
    };
    for (const Case& c : cases) {
        const Bytes old = SaveEveWithOneGame();
        auto eve = LoadProfile(u"Eve");
        ASSERT_NE(eve, nullptr) << c.what;
        ASSERT_TRUE(eve->InsertMultiplicationRecord(Game(30, 7))) << c.what;

        std::vector<std::pair<std::u16string, SaveFailure>> heard;
        SetSaveFailureListener(
            [&](const std::u16string& name, SaveFailure why) { heard.emplace_back(name, why); });
        SetFileWriteFaultForTesting([&](FileWriteStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(SaveProfile(*eve)) << c.what;
        SetFileWriteFaultForTesting(nullptr);

        EXPECT_EQ(ReadFileBytes(PathOf(u"Eve")), old) << c.what;
        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0].first, u"Eve") << c.what;
        EXPECT_EQ(heard[0].second, c.told) << c.what;
        EXPECT_TRUE(FilesStartingWith(".Eve.kvp.").size() == 1) << c.what << ": only the lock file stays";
        // The games are still in memory: the next save that works keeps them.
        EXPECT_TRUE(SaveProfile(*eve)) << c.what;
        SetSaveFailureListener(nullptr);
    }
}

TEST_F(ProfileSafety, AnUnreadableHeaderIsKeptAsideAndTheFreshProfileSavesItsGames) {
    const Bytes zeros(4096, 0); // what a power cut can leave
    WriteFileBytes(PathOf(u"Eve"), zeros);
    ProfileOpening opening = OpenProfile(u"Eve");
    ASSERT_EQ(opening.result, ProfileOpenResult::kDamaged);
    ASSERT_NE(opening.profile, nullptr);
    EXPECT_FALSE(opening.profile->KeepsFileUnchanged());
    const std::string kept = opening.keptAside.filename().string();
    EXPECT_EQ(kept.rfind("Eve.kvp.damaged-", 0), 0u) << kept;
    EXPECT_EQ(kept.size(), std::string("Eve.kvp.damaged-YYYYMMDD-HHMMSS").size()) << kept;
    EXPECT_EQ(ReadFileBytes(opening.keptAside), zeros);

    ASSERT_TRUE(opening.profile->InsertMultiplicationRecord(Game(45)));
    ASSERT_TRUE(SaveProfile(*opening.profile));
    opening.profile.reset();
    auto again = LoadProfile(u"Eve");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Multiplication()->Count(), 1u);
    EXPECT_EQ(ReadFileBytes(opening.keptAside), zeros);
}

TEST_F(ProfileSafety, AKeptCopyIsNeverWrittenOver) {
    const Bytes first(100, 0x11), second(100, 0x22);
    WriteFileBytes(PathOf(u"Eve"), first);
    const std::filesystem::path one = OpenProfile(u"Eve").keptAside;
    WriteFileBytes(PathOf(u"Eve"), second); // damaged again, within the same second most likely
    const std::filesystem::path two = OpenProfile(u"Eve").keptAside;
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_NE(one, two);
    EXPECT_EQ(ReadFileBytes(one), first);
    EXPECT_EQ(ReadFileBytes(two), second);
}

TEST_F(ProfileSafety, ADamagedHistoryIsKeptAsideAndEverythingReadableStays) {
    Bytes settings = ByteWriter().U32(3).U32(7).U32(0).U32(3).U32(0).U32(3).U32(300).U32(1);
    settings = ByteWriter(settings).I32(-1).I32(-1).I32(0).I32(0).I32(10000).I32(2).I32(100);
    const Bytes oneAdd =
        ByteWriter().U32(1).U32(1).U32(1).F32(300.0f).U32(400).U32(11).U32(2).U32(30).U32(300).U32(4).Raw(
            Bytes(36, 0));
    const Bytes cutMult = ByteWriter().U32(1).U32(8).U32(1).U32(2).Raw(Bytes(146, 0));
    const Bytes cutAdd = ByteWriter().U32(1).U32(1).U32(3).Raw(Bytes(64, 0));
    const Bytes hollowMult = ByteWriter().U32(1).U32(8).U32(0).U32(3).Raw(Bytes(100, 0));
    struct Case {
        const char* what;
        Bytes file;
        size_t addGames; // what stays readable
    };
    const Case cases[] = {
        {"multiplication cut short",
         ByteWriter().Header().Record("ADDI", oneAdd).Record("STNS", settings).Record("MULT", cutMult), 1},
        {"multiplication counting more records than it holds",
         ByteWriter().Header().Record("ADDI", oneAdd).Record("STNS", settings).Record("MULT", hollowMult), 1},
        {"addition cut short", ByteWriter().Header().Record("STNS", settings).Record("ADDI", cutAdd), 0},
        {"file ending inside a record",
         ByteWriter().Header().Record("ADDI", oneAdd).Record("STNS", settings).Tag("MULT").U32(500).U32(1),
         1},
    };
    for (const Case& c : cases) {
        WriteFileBytes(PathOf(u"Eve"), c.file);
        ProfileOpening opening = OpenProfile(u"Eve");
        ASSERT_EQ(opening.result, ProfileOpenResult::kDamaged) << c.what;
        EXPECT_EQ(ReadFileBytes(opening.keptAside), c.file) << c.what;
        PlayerProfile& eve = *opening.profile;
        EXPECT_EQ(eve.Settings()->Mode(1)->difficulty, 7u) << c.what;
        EXPECT_EQ(eve.Addition()->Count(), c.addGames) << c.what;
        EXPECT_TRUE(eve.InsertMultiplicationRecord(Game(20))) << c.what;
        EXPECT_TRUE(SaveProfile(eve)) << c.what;
        opening.profile.reset();
        auto again = LoadProfile(u"Eve");
        EXPECT_EQ(again->Multiplication()->Count(), 1u) << c.what;
        EXPECT_EQ(again->Addition()->Count(), c.addGames) << c.what;
        std::filesystem::remove(opening.keptAside);
    }
}

TEST_F(ProfileSafety, ANewerVersionsFileIsLeftUntouchedAndSaysSo) {
    const Bytes newerMult = ByteWriter().U32(2).U32(8).U32(1).U32(1).Raw(Bytes(200, 0x5A));
    const Bytes newerAdd = ByteWriter().U32(9).U32(1).U32(0);
    const Bytes files[] = {
        ByteWriter().Tag("KVPR").U32(2).Record("MULT", kEmptyMult),
        ByteWriter().Header().Record("ADDI", kEmptyAdd).Record("MULT", newerMult),
        ByteWriter().Header().Record("ADDI", newerAdd).Record("MULT", kEmptyMult),
    };
    int heard = 0;
    SetSaveFailureListener([&](const std::u16string&, SaveFailure) { ++heard; });
    for (const Bytes& file : files) {
        WriteFileBytes(PathOf(u"Eve"), file);
        ProfileOpening opening = OpenProfile(u"Eve");
        ASSERT_EQ(opening.result, ProfileOpenResult::kNewerVersion);
        ASSERT_NE(opening.profile, nullptr);
        EXPECT_TRUE(opening.profile->KeepsFileUnchanged());
        opening.profile->Settings()->Mode(1)->difficulty = 9;
        EXPECT_FALSE(SaveProfile(*opening.profile));
        EXPECT_EQ(ReadFileBytes(PathOf(u"Eve")), file);
        EXPECT_TRUE(FilesStartingWith("Eve.kvp.damaged").empty());
    }
    EXPECT_EQ(heard, 0); // told once, at log-in, not at every save
}

TEST_F(ProfileSafety, OpeningTheFolderRemovesWhatKilledSavesLeftOnlyWhereNobodyWrites) {
    for (const char* name : {".Eve.kvp.a1B2c3", ".Bob.kvp.x9Y8z7", ".Eve.kvp.lock"})
        WriteFileBytes(folder / name, Bytes(10, 1));
    WriteFileBytes(folder / "notes.a1B2c3", Bytes(1, 1));
    // Bob is logged in elsewhere: his save may be under way.
    FileLock bob = FileLock::TryTake(ProfileLockPath(u"Bob"));
    ASSERT_TRUE(bob.Held());
    ListProfiles();
    EXPECT_FALSE(std::filesystem::exists(folder / ".Eve.kvp.a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".Bob.kvp.x9Y8z7"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".Eve.kvp.lock"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.a1B2c3"));

    bob.Release();
    auto bobProfile = LoadProfile(u"Bob");
    ASSERT_NE(bobProfile, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / ".Bob.kvp.x9Y8z7"));
}

TEST_F(ProfileSafety, ValuesNoGameCanHaveAreBroughtIntoRangeOnReading) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored;
        float read;
    };
    const Case times[] = {{nan, 0.0f},          {-5.0f, 0.0f},          {-inf, 0.0f},
                          {inf, kMostPlayTime}, {1e30f, kMostPlayTime}, {75.5f, 75.5f}};
    ByteWriter mult;
    mult.U32(1).U32(8).U32(1).U32(static_cast<uint32_t>(std::size(times)));
    ByteWriter add;
    add.U32(1).U32(1).U32(static_cast<uint32_t>(std::size(times)));
    for (const Case& c : times) {
        mult.F32(c.stored).U32(0).U32(0).U32(0).U32(0);
        for (int i = 0; i < 8; ++i)
            mult.U32(0xFFFFFFFFu).U32(i == 0 ? 5u : 0xFFFFFFF0u);
        mult.I32(3).U16(1).U32(0).U32(0).U32(0).I32(1).U32(0).Raw(Bytes(36, 0));
        add.F32(c.stored).U32(0).U32(0).U32(0).U32(0).U32(0).U32(1).Raw(Bytes(36, 0));
    }
    struct Factors {
        int32_t stored, read;
    };
    const Factors factors[] = {{0, 2}, {-7, 2}, {13, 12}, {0x7FFFFFFF, 12}, {5, 5}};
    for (const Factors& f : factors) {
        const Bytes settings =
            ByteWriter().U32(0).U32(1).I32(-1).I32(-1).I32(0).I32(0).I32(10000).I32(f.stored).I32(100);
        WriteFileBytes(
            PathOf(u"Eve"),
            ByteWriter().Header().Record("ADDI", add).Record("STNS", settings).Record("MULT", mult));
        auto eve = LoadProfile(u"Eve");
        ASSERT_NE(eve, nullptr);
        EXPECT_EQ(eve->Settings()->Practice().minFactors, f.read) << f.stored;
        const auto& games = eve->Multiplication()->Records();
        const auto& sums = eve->Addition()->Records();
        ASSERT_EQ(games.size(), std::size(times));
        ASSERT_EQ(sums.size(), std::size(times));
        for (size_t i = 0; i < std::size(times); ++i) {
            EXPECT_EQ(games[i].playTime, times[i].read) << times[i].stored;
            EXPECT_EQ(sums[i].playTime, times[i].read) << times[i].stored;
            EXPECT_EQ(games[i].primeUsed[3], kMostPrimeCount);
            EXPECT_EQ(games[i].primeMissed[0], 5u);
            EXPECT_EQ(games[i].primeMissed[7], kMostPrimeCount);
        }
    }
}

} // namespace
