// S and M on any screen: the effects and the music volume step full -> half -> off -> full, both
// show for a moment, and the logged-in player keeps them; logging in brings them back.
#include "Screens/ScreenTestSupport.h"

#include "Audio/AudioMgr.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetVolumes.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GameGUILayout.h"
#include "Screens/Volumes.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr uint32_t kKeyS = 'S', kKeyM = 'M';

class VolumeKeysTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gfx.AddFont(Volumes::kFont, 20, 10);
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-volume-profiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetProfilesFolderForTesting(folder);
        LogOutPlayer();
        audio.SetMasterVolume(1.0f);
        audio.SetMusicVolume(1.0f);
        Volumes::Get().Hide();
        screen = Install(std::make_unique<GameGUILayout>(3), {TextBoxRecord(u"name", 100, 100, kFont, 200)});
        gui.SwitchToLayout(3);
        NextFrame();
    }
    void TearDown() override {
        LogOutPlayer();
        audio.SetMasterVolume(1.0f);
        audio.SetMusicVolume(1.0f);
        ScreenTest::TearDown();
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(folder);
    }
    void Press(uint32_t key) {
        gui.PostKeyDown(key);
        NextFrame();
    }
    std::string Overlay() {
        gfx.drawn.clear();
        Volumes::Get().Draw();
        for (const std::string& line : gfx.drawn)
            if (const size_t at = line.find("Effects"); at != std::string::npos)
                return line.substr(at, line.find('\'', at) - at);
        return "";
    }

    AudioMgr& audio = AudioMgr::Get();
    GameGUILayout* screen = nullptr;
    std::filesystem::path folder;
};

TEST_F(VolumeKeysTest, SAndMEachStepTheirOwnVolumeAndShowBoth) {
    struct Step {
        uint32_t key;
        float effects, music;
        const char* shown;
    } steps[] = {
        {kKeyM, 1.0f, 0.5f, "Effects 100%   Music 50%"}, {kKeyM, 1.0f, 0.0f, "Effects 100%   Music 0%"},
        {kKeyS, 0.5f, 0.0f, "Effects 50%   Music 0%"},   {kKeyM, 0.5f, 1.0f, "Effects 50%   Music 100%"},
        {kKeyS, 0.0f, 1.0f, "Effects 0%   Music 100%"},  {kKeyS, 1.0f, 1.0f, "Effects 100%   Music 100%"},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_NEAR(audio.MasterVolume(), step.effects, 0.01f) << step.shown;
        EXPECT_NEAR(audio.MusicVolume(), step.music, 0.01f) << step.shown;
        EXPECT_EQ(Overlay(), step.shown);
    }
}

TEST_F(VolumeKeysTest, TheLevelsShowForAMomentAndThenGo) {
    EXPECT_EQ(Overlay(), "");
    Press(kKeyM);
    Volumes::Get().Update(Volumes::kShownSeconds - 0.1f);
    EXPECT_NE(Overlay(), "");
    Volumes::Get().Update(0.2f);
    EXPECT_EQ(Overlay(), "");
    EXPECT_FALSE(Volumes::Get().Shown());
}

TEST_F(VolumeKeysTest, LettersTypedIntoANameTurnNoVolume) {
    Click(110, 110); // the text box takes the focus
    Press(kKeyS);
    Press(kKeyM);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_EQ(Overlay(), "");
}

TEST_F(VolumeKeysTest, ThePlayerKeepsTheLevelsAndLoggingInBringsThemBack) {
    // A new player has no levels stored: logging in changes nothing.
    Press(kKeyM); // music half before anybody logs in
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    EXPECT_NEAR(audio.MusicVolume(), 0.5f, 0.01f);
    Press(kKeyS); // effects half, music stays half: both kept for Ann
    LogOutPlayer();
    // Logged out, the levels stay as they are and are no one's.
    Press(kKeyS);
    Press(kKeyM);
    EXPECT_NEAR(audio.MasterVolume(), 0.0f, 0.01f);
    EXPECT_NEAR(audio.MusicVolume(), 0.0f, 0.01f);
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    EXPECT_NEAR(audio.MasterVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(audio.MusicVolume(), 0.5f, 0.01f);
    // What is in Ann's file.
    LogOutPlayer();
    auto stored = LoadProfile(u"Ann");
    ASSERT_NE(stored, nullptr);
    const auto* volumes = static_cast<ProfileSubsetVolumes*>(stored->GetSubset(kSubsetVolumes));
    EXPECT_EQ(volumes->effects, 127u);
    EXPECT_EQ(volumes->music, 127u);
}

} // namespace
