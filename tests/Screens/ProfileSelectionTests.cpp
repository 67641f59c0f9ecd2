// The profile selection screen on a small layout fixture, with profiles in a folder of the test's
// own: listing, logging in and out, creating a profile by name, and the tutorial offer.
#include "Screens/ScreenTestSupport.h"

#include "Core/DurableFile.h"
#include "Core/FileLock.h"
#include "Core/Format.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/MsgBox.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Screens/CurrentGame.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutProfileSelection.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/PlayerNotices.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;

class ProfileScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gfx.AddFont(kMsgBoxFont, 20, 10);
        for (uint32_t sprite : {kMsgBoxButtonSprite, kMsgBoxButtonHoverSprite, kMsgBoxButtonPressedSprite})
            gfx.AddSprite(sprite, 100, 40);
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-screen-profiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetProfilesFolderForTesting(folder);
        LogOutPlayer();

        title = Install(std::make_unique<GUILayoutTitleScreen>(),
                        {LabelRecord(u"logged_in_label", 70, 48, u"", kFont)});
        Install(std::make_unique<GameGUILayout>(GameGUILayout::kInGameLayoutId), {});
        ControlRecord list{{u"profile_list", 292, 140, false}, ScrollListData{{}, kFont, kFont, 400, 370}};
        screen = Install(std::make_unique<GUILayoutProfileSelection>(),
                         {list, ButtonRecord(u"profile_list_scroll_up", 702, 140, kSprite),
                          ButtonRecord(u"profile_list_scroll_down", 702, 470, kSprite),
                          ButtonRecord(u"create_button", 182, 538, kSprite),
                          ButtonRecord(u"select_prof_button", 542, 538, kSprite),
                          ButtonRecord(u"logout_button", 480, 604, kSprite),
                          ButtonRecord(u"back_button", 60, 640, kSprite)});
    }
    void TearDown() override {
        SetFileWriteFaultForTesting(nullptr);
        LogOutPlayer();
        TellPlayerOfFailedSaves(false);
        PlayerNotices::Get().CloseAndTakeUnshown();
        ScreenTest::TearDown();
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(folder);
    }

    void Visit() {
        gui.SwitchToLayout(GUILayoutProfileSelection::kLayoutId);
        NextFrame();
    }
    void ClickButton(std::u16string_view name) {
        const Rect r = screen->FindControl(name)->GetHitRect();
        Click(r.x + 5, r.y + 5);
    }
    void Type(std::u16string_view text) {
        for (char16_t c : text)
            gui.PostKeyChar(c);
    }
    // Answers the open box with a key, and lets the screen see the answer.
    void Answer(uint32_t key) {
        gui.PostKeyDown(key);
        NextFrame();
        NextFrame();
    }
    GUICtrlScrollList* List() const {
        return static_cast<GUICtrlScrollList*>(screen->FindControl(u"profile_list"));
    }
    bool LogoutShown() const { return screen->FindControl(u"logout_button")->visible; }
    std::u16string Player() const {
        const PlayerProfile* player = LoggedInProfile();
        return player ? player->Name() : u"(nobody)";
    }
    uint32_t Current() const { return gui.GetCurrentLayout() ? gui.GetCurrentLayout()->GetId() : 999; }
    void MakeProfile(std::u16string_view name, uint32_t games = 0) {
        PlayerProfile profile{std::u16string(name)};
        for (uint32_t i = 0; i < games; ++i) {
            GameSessionStatsMult record;
            record.playTime = 10;
            profile.InsertMultiplicationRecord(record);
        }
        ASSERT_TRUE(SaveProfile(profile));
    }

    // Picks the named row and presses Select.
    void SelectProfile(std::u16string_view name) {
        for (int i = 0; i < List()->GetItemCount(); ++i)
            if (List()->GetItemText(i) == name)
                List()->selectedIndex = i;
        ClickButton(u"select_prof_button");
        NextFrame();
    }
    // The text of the notice showing now, its line breaks as spaces; empty without one.
    std::u16string Notice() const {
        MsgBox* box = PlayerNotices::Get().Box();
        if (!box || gui.GetMsgBox() != box || !box->GetLabel())
            return {};
        std::u16string text = box->GetLabel()->GetText();
        std::replace(text.begin(), text.end(), u'\n', u' ');
        return text;
    }

    std::filesystem::path folder;
    GUILayoutTitleScreen* title = nullptr;
    GUILayoutProfileSelection* screen = nullptr;
};

TEST_F(ProfileScreenTest, ListsTheProfilesAndOffersLogOutOnlyToAPlayer) {
    Visit();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_FALSE(LogoutShown());

    MakeProfile(u"bob");
    MakeProfile(u"Ann");
    std::ofstream(folder / "not a_profile.kvp") << "x";
    gui.SwitchToLayout(0);
    NextFrame();
    Visit();
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->GetItemText(0), u"Ann");
    EXPECT_EQ(List()->GetItemText(1), u"bob");
    EXPECT_EQ(List()->selectedIndex, -1);

    ClickButton(u"select_prof_button"); // nothing selected: nothing happens
    EXPECT_EQ(Player(), u"(nobody)");
    EXPECT_EQ(Current(), GUILayoutProfileSelection::kLayoutId);

    Click(300, 145); // the first row
    ClickButton(u"select_prof_button");
    NextFrame();
    EXPECT_EQ(Player(), u"Ann");
    EXPECT_EQ(Current(), GUILayoutTitleScreen::kLayoutId);
    EXPECT_TRUE(title->FindControl(u"logged_in_label")->visible);
    EXPECT_EQ(static_cast<GUICtrlLabel*>(title->FindControl(u"logged_in_label"))->GetText(), u"Player: Ann");

    Visit();
    EXPECT_TRUE(LogoutShown());
}

TEST_F(ProfileScreenTest, AfterScrollingTheTopRowSelectsTheEntryShownThere) {
    for (char16_t c = u'a'; c <= u'p'; ++c)
        MakeProfile(std::u16string(u"Player ") + c);
    Visit();
    ASSERT_EQ(List()->GetItemCount(), 16);
    for (int i = 0; i < 3; ++i)
        ClickButton(u"profile_list_scroll_down");
    ASSERT_EQ(List()->GetFirstVisible(), 3);
    Click(300, 145);
    ClickButton(u"select_prof_button");
    EXPECT_EQ(Player(), u"Player d");
}

TEST_F(ProfileScreenTest, LoggingOutSavesThePlayerAndGoesBackToTheTitle) {
    MakeProfile(u"Ann");
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    GameSessionStatsMult game;
    game.playTime = 42;
    ASSERT_TRUE(LoggedInProfile()->InsertMultiplicationRecord(game));
    Visit();
    ASSERT_TRUE(LogoutShown());
    ClickButton(u"logout_button");
    NextFrame();
    EXPECT_EQ(Player(), u"(nobody)");
    EXPECT_EQ(Current(), GUILayoutTitleScreen::kLayoutId);
    EXPECT_FALSE(title->FindControl(u"logged_in_label")->visible);
    EXPECT_EQ(LoadProfile(u"Ann")->Multiplication()->Count(), 1u);
}

TEST_F(ProfileScreenTest, ANewNameCreatesTheProfileLogsInAndOffersTheTutorial) {
    Visit();
    ClickButton(u"create_button");
    ASSERT_NE(screen->NameBox(), nullptr);
    EXPECT_EQ(screen->NameBox()->GetTextBox()->GetMaxLength(), 14);
    Type(u"Zed Two 345678901234"); // twenty characters: the box keeps fourteen
    NextFrame();
    EXPECT_EQ(screen->NameBox()->GetTextBox()->GetText(), u"Zed Two 345678");
    Answer(kReturn);
    EXPECT_EQ(screen->NameBox(), nullptr);
    EXPECT_EQ(Player(), u"Zed Two 345678");
    EXPECT_TRUE(std::filesystem::exists(folder / "Zed Two 345678.kvp"));
    ASSERT_NE(screen->TutorialBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), screen->TutorialBox());

    Answer('N');
    NextFrame();
    EXPECT_EQ(screen->TutorialBox(), nullptr);
    EXPECT_EQ(Current(), GUILayoutTitleScreen::kLayoutId);
}

TEST_F(ProfileScreenTest, CancellingTheNameLeavesTheScreenAsItWas) {
    Visit();
    ClickButton(u"create_button");
    Type(u"Zed");
    Answer(kEscape);
    EXPECT_EQ(screen->NameBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_EQ(Player(), u"(nobody)");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(Current(), GUILayoutProfileSelection::kLayoutId);
}

TEST_F(ProfileScreenTest, AnInvalidNameIsExplainedAndTheSecondBoxTakesSixtyFourCharacters) {
    Visit();
    ClickButton(u"create_button");
    Answer(kReturn); // the empty name
    ASSERT_NE(screen->InvalidNameBox(), nullptr);
    EXPECT_EQ(screen->NameBox(), nullptr);
    Answer(kReturn);
    ASSERT_NE(screen->NameBox(), nullptr);
    EXPECT_EQ(screen->NameBox()->GetTextBox()->GetMaxLength(), 64);
    Type(std::u16string(70, u'x'));
    NextFrame();
    EXPECT_EQ(screen->NameBox()->GetTextBox()->GetText().size(), 64u);
    Answer(kReturn); // 64 characters break the name rule
    EXPECT_NE(screen->InvalidNameBox(), nullptr);
    EXPECT_EQ(Player(), u"(nobody)");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ProfileScreenTest, TheNameOfAnExistingProfileLogsIntoIt) {
    MakeProfile(u"Ann", 3);
    Visit();
    ClickButton(u"create_button");
    Type(u"Ann");
    Answer(kReturn);
    ASSERT_EQ(Player(), u"Ann");
    EXPECT_EQ(LoggedInProfile()->Multiplication()->Count(), 3u);
}

TEST_F(ProfileScreenTest, TheTutorialOfferedToANewPlayerStartsTheKelvadoLesson) {
    Visit();
    ClickButton(u"create_button");
    Type(u"Ann");
    Answer(kReturn);
    ASSERT_NE(screen->TutorialBox(), nullptr);
    Answer('Y');
    NextFrame();
    EXPECT_TRUE(CurrentFieldLeft().has_value());
    EXPECT_EQ(Current(), 8u);
    ASSERT_NE(GameMgr::Get().Logic(), nullptr);
    EXPECT_EQ(GameMgr::Get().Logic()->type, 0x2001);
    GameMgr::Get().Cleanup();
}

TEST_F(ProfileScreenTest, LeavingTheScreenClosesItsOpenBox) {
    Visit();
    ClickButton(u"create_button");
    ASSERT_NE(gui.GetMsgBox(), nullptr);
    gui.SwitchToLayout(GUILayoutTitleScreen::kLayoutId);
    NextFrame();
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_EQ(screen->NameBox(), nullptr);
}

TEST_F(ProfileScreenTest, ChoosingThePlayerAlreadyLoggedInKeepsTheSessionsGames) {
    // The ways a child chooses themselves again: their own name as a new profile, and their own
    // row with Select.
    for (const bool byName : {true, false}) {
        MakeProfile(u"Eve", 1);
        ASSERT_TRUE(LogInPlayer(u"Eve"));
        GameSessionStatsMult game;
        game.playTime = 42;
        ASSERT_TRUE(LoggedInProfile()->InsertMultiplicationRecord(game)); // played this session
        Visit();
        if (byName) {
            ClickButton(u"create_button");
            Type(u"Eve");
            Answer(kReturn);
            ASSERT_NE(screen->TutorialBox(), nullptr);
            Answer('N');
        } else {
            SelectProfile(u"Eve");
        }
        NextFrame();
        EXPECT_EQ(Player(), u"Eve");
        EXPECT_EQ(Current(), GUILayoutTitleScreen::kLayoutId);
        EXPECT_EQ(LoggedInProfile()->Multiplication()->Count(), 2u) << (byName ? "by name" : "by Select");
        LogOutPlayer();
        EXPECT_EQ(LoadProfile(u"Eve")->Multiplication()->Count(), 2u) << (byName ? "by name" : "by Select");
    }
}

TEST_F(ProfileScreenTest, APlayerPlayingInAnotherWindowIsToldAndNotLoggedIn) {
    MakeProfile(u"Ann");
    MakeProfile(u"Eve", 1);
    ASSERT_TRUE(LogInPlayer(u"Ann"));
    FileLock otherWindow = FileLock::TryTake(ProfileLockPath(u"Eve"));
    ASSERT_TRUE(otherWindow.Held());
    const std::u16string told = u"Eve is playing in another window. Close it there first.";

    Visit();
    SelectProfile(u"Eve");
    NextFrame();
    EXPECT_EQ(Player(), u"Ann");
    EXPECT_EQ(Current(), GUILayoutProfileSelection::kLayoutId);
    EXPECT_EQ(Notice(), told);
    Answer(kReturn);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);

    ClickButton(u"create_button");
    Type(u"Eve");
    Answer(kReturn);
    NextFrame(); // the notice shows once the name box has gone
    EXPECT_EQ(screen->TutorialBox(), nullptr);
    EXPECT_EQ(Player(), u"Ann");
    EXPECT_EQ(Notice(), told);
    Answer(kReturn);

    // Closed there: now it opens here.
    otherWindow.Release();
    SelectProfile(u"Eve");
    EXPECT_EQ(Player(), u"Eve");
    EXPECT_EQ(LoggedInProfile()->Multiplication()->Count(), 1u);
}

TEST_F(ProfileScreenTest, AProfileThatCannotBeReadOrSavedIsToldToThePlayer) {
    TellPlayerOfFailedSaves(true);
    WriteFileBytes(folder / "Eve.kvp", std::vector<uint8_t>(4096, 0));
    Visit();
    SelectProfile(u"Eve");
    NextFrame();
    ASSERT_EQ(Player(), u"Eve");
    EXPECT_EQ(Notice(), u"Eve's saved games could not be read. A copy of the file was kept, and new games "
                        u"will be saved as before.");
    size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        copies += entry.path().filename().string().rfind("Eve.kvp.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(copies, 1u);
    Answer(kReturn);

    // A game, then a log-out on a full disk: the player hears of it, and the file keeps what it had.
    GameSessionStatsMult game;
    game.playTime = 42;
    ASSERT_TRUE(LoggedInProfile()->InsertMultiplicationRecord(game));
    const std::vector<uint8_t> before = ReadFileBytes(folder / "Eve.kvp");
    SetFileWriteFaultForTesting(
        [](FileWriteStep step) { return step == FileWriteStep::kWrite ? ENOSPC : 0; });
    Visit();
    ClickButton(u"logout_button");
    NextFrame();
    NextFrame();
    EXPECT_EQ(Notice(),
              u"Eve's games could not be saved because the disk is full. The games saved before are safe.");
    EXPECT_EQ(ReadFileBytes(folder / "Eve.kvp"), before);
    Answer(kReturn);
    SetFileWriteFaultForTesting(nullptr);

    // A newer version's file is left whole, and the player knows their games will not be kept.
    const std::vector<uint8_t> newer = {'K', 'V', 'P', 'R', 2, 0, 0, 0};
    WriteFileBytes(folder / "Bob.kvp", newer);
    Visit();
    SelectProfile(u"Bob");
    NextFrame();
    EXPECT_EQ(Player(), u"Bob");
    EXPECT_EQ(Notice(),
              u"Bob's profile comes from a newer version of Kelvado. You can play, but this version cannot "
              u"save your games.");
    Answer(kReturn);
    LogOutPlayer();
    EXPECT_EQ(ReadFileBytes(folder / "Bob.kvp"), newer);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
}

} // namespace
