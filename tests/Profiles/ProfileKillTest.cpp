// A save killed at any moment must leave the old profile or the new one, complete: a child
// process saves two different contents in turn, as fast as it can, and is killed at random
// moments spread over a few saves.
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileTestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void Fill(PlayerProfile& profile, uint32_t games, uint32_t scoreBase) {
    ProfileSubsetMultiplication* history = profile.Multiplication();
    for (uint32_t i = 0; i < games; ++i) {
        GameSessionStatsMult record;
        record.playTime = 30.0f + static_cast<float>(i);
        record.score = scoreBase + i;
        history->InsertSession(record);
    }
}

// A kill, unlike a power cut, loses nothing the kernel already holds, so the disk's own flush time
// has no part in this test: it runs in memory when it can, for many rounds in a few seconds.
class ProfileKill : public ProfileFolderTest {
protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
        std::string pattern = "/dev/shm/kv-kill-XXXXXX";
        if (std::filesystem::is_directory("/dev/shm") && ::mkdtemp(pattern.data())) {
            std::filesystem::remove_all(folder);
            folder = pattern;
            SetProfilesFolderForTesting(folder);
        }
    }
};

TEST_F(ProfileKill, EveryKilledSaveLeavesTheOldOrTheNewProfileComplete) {
    PlayerProfile first(u"Kim");
    Fill(first, 60, 0);
    PlayerProfile second(u"Kim");
    Fill(second, 75, 100000);
    const Bytes firstBytes = SavedBytes(first);
    const auto saveStart = Clock::now();
    const Bytes secondBytes = SavedBytes(second);
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - saveStart).count();
    ASSERT_NE(firstBytes, secondBytes);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, saveMicros);
    constexpr int kRounds = 300;
    // Only a safety net for a badly overloaded machine; the rounds normally end well before.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int rounds = 0;
    int killedMidway = 0;
    for (; rounds < kRounds && Clock::now() < deadline; ++rounds) {
        // The child tells of each save it begins; the kill comes at a random moment after one of
        // the first few has begun.
        int begun[2];
        ASSERT_EQ(::pipe(begun), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(begun[0]);
            for (uint32_t n = 0;; ++n) {
                const char mark = 1;
                (void)!::write(begun[1], &mark, 1);
                SaveProfile(n % 2 ? first : second);
            }
        }
        ::close(begun[1]);
        for (int saves = std::uniform_int_distribution<int>(1, 3)(random); saves > 0; --saves) {
            char mark = 0;
            ASSERT_EQ(::read(begun[0], &mark, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(begun[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Bytes now = ReadFileBytes(PathOf(u"Kim"));
        ASSERT_TRUE(now == firstBytes || now == secondBytes)
            << "round " << rounds << ": " << now.size() << " bytes";
        auto loaded = LoadProfile(u"Kim");
        ASSERT_NE(loaded, nullptr);
        const size_t games = loaded->Multiplication()->Count();
        ASSERT_TRUE(games == 60 || games == 75) << games;
        // A temporary file left behind shows the kill landed inside a save.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().front() == '.') {
                ++killedMidway;
                std::filesystem::remove(entry.path());
            }
        }
    }
    RecordProperty("rounds", rounds);
    RecordProperty("killed_inside_a_save", killedMidway);
    // Most kills must land inside a save, or the test shows nothing.
    EXPECT_GT(killedMidway, rounds / 3) << killedMidway << " of " << rounds;
}

} // namespace
