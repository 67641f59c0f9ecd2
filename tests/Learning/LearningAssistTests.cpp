// The help-me-learn menu and learning assistance on the real GUI manager. Every history is a
// profile file written to a folder of the test's own, then logged in as the game does.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/MsgBox.h"
#include "Learning/GUILayoutHelpMeLearn.h"
#include "Learning/GUILayoutLearningAssistance.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/CurrentPlayer.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/ScreenGameServices.h"
#include "Support/SampleRecords.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSlot2 = 0, kSlot3 = 1, kSlot5 = 2, kSlot7 = 3, kSlot11 = 4, kSlot19 = 7;
constexpr GameType kLearningGame = 0x3001;
constexpr uint32_t kSpecialMark = 2 | (1 << 8);
constexpr uint32_t kInsaneMark = 2 | (2 << 8);

// One finished game: how long ago it started, for how long, and how each prime went.
using Game = PlayedGame;

// A game without mistakes on prime 2: enough play, and a player for harder games.
Game Flawless(int32_t difficulty = 3, float seconds = 700) {
    return {kModeKelvado, 1, seconds, difficulty, {{kSlot2, 100, 0}}};
}

std::u16string Unwrapped(std::u16string text) {
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

class LearningAssistTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The product table of the build.
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        char pattern[] = "/tmp/kv-learning-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        SetProfilesFolderForTesting(folder);
        GameMgr::Get().SetPorts(services.Ports());
        Install(std::make_unique<GameGUILayout>(0), {});
        Install(std::make_unique<GameGUILayout>(5), {});
        Install(std::make_unique<GameGUILayout>(14), {});
        menu = Install(
            std::make_unique<GUILayoutHelpMeLearn>(),
            {ListRecord(u"main_list", 400, 200, {u"How To Play", u"Learning Assistance", u"Practice"}, kFont),
             LabelRecord(u"help_label", 86, 420, u"", kFont),
             ButtonRecord(u"back_button", 60, 640, kSprite)});
        learning = Install(std::make_unique<GUILayoutLearningAssistance>(),
                           {LabelRecord(u"inst_label", 110, 150, u"", kFont),
                            ButtonRecord(u"play_button", 480, 560, kSprite),
                            ButtonRecord(u"back_button", 60, 640, kSprite)});
        inGame = Install(std::make_unique<GUILayoutInGame>(),
                         {LabelRecord(u"level_label", 716, 202, u"", kFont),
                          LabelRecord(u"tutorial_note_label", 45, 424, u"", kFont)});
    }
    void TearDown() override {
        // The manager outlives the test: end a game a test started, or the next test finds it
        // still running.
        if (GameMgr::Get().IsRunning()) {
            GameMgr::Get().RequestEnd();
            GameMgr::Get().Update(0);
        }
        GameMgr::Get().Cleanup();
        LogOutPlayer();
        services.CloseAllBoxes();
        GameMgr::Get().SetPorts({});
        SetProfilesFolderForTesting({});
        std::filesystem::remove_all(folder);
        ScreenTest::TearDown();
    }

    // Writes the games, newest first, as the history of a profile file and logs that player in.
    void LogInWithHistory(const std::vector<Game>& newestFirst) {
        // Logging out saves the player before: first, so the new file stays.
        LogOutPlayer();
        {
            PlayerProfile profile(u"Learner");
            for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
                ASSERT_TRUE(profile.Multiplication()->InsertSession(RecordOf(*it)));
            ASSERT_TRUE(SaveProfile(profile));
        }
        ASSERT_TRUE(LogInPlayer(u"Learner"));
    }
    // The learning-assistance screen as it shows after entering.
    const LearningDecision& ShowLearning() {
        gui.SwitchToLayout(0);
        Frame();
        gui.SwitchToLayout(GUILayoutLearningAssistance::kLayoutId);
        Frame();
        return learning->Decision();
    }
    void Frame(float seconds = 0.02f) {
        gui.Update(seconds);
        if (GameMgr::Get().IsRunning())
            GameMgr::Get().Update(seconds);
    }
    std::u16string Text(GUILayout* layout, std::u16string_view name) {
        return Unwrapped(static_cast<GUICtrlLabel*>(layout->FindControl(name))->GetText());
    }
    bool PlayShown() { return learning->FindControl(u"play_button")->visible; }
    void ClickPlay() { Click(490, 570); }

    std::filesystem::path folder;
    ScreenGameServices services;
    GUILayoutHelpMeLearn* menu = nullptr;
    GUILayoutLearningAssistance* learning = nullptr;
    GUILayoutInGame* inGame = nullptr;
};

TEST_F(LearningAssistTest, TooLittleRecentPlayTellsHowMuchAndOffersNoGame) {
    struct Case {
        float seconds;
        std::u16string phrase;
    };
    const std::u16string tail =
        u" but you need to have played at least 10 minutes for learning assistance to be "
        u"accurate. Please play the multiplication modes more then try again.";
    for (const Case& c : {Case{0, u"not played within the last 2 weeks,"},
                          Case{30, u"played about 1 minute within the last 2 weeks,"},
                          Case{125, u"played about 3 minutes within the last 2 weeks,"},
                          Case{599, u"played about 9 minutes within the last 2 weeks,"}}) {
        LogInWithHistory(c.seconds > 0 ? std::vector<Game>{Flawless(3, c.seconds)} : std::vector<Game>{});
        ShowLearning();
        EXPECT_EQ(Text(learning, u"inst_label"), u"You have " + c.phrase + tail) << c.seconds;
        EXPECT_FALSE(PlayShown()) << c.seconds;
    }
    // The text keeps clear of the television's frame on the right.
    EXPECT_EQ(learning->TextArea(), (Rect{110, 150, 804, 618}));
    // Ten minutes exactly are enough.
    LogInWithHistory({Flawless(3, 600)});
    EXPECT_EQ(ShowLearning().kind, LearningDecision::Kind::Challenge);
    EXPECT_TRUE(PlayShown());
}

TEST_F(LearningAssistTest, OnlyRecentPlainGamesCount) {
    struct Case {
        GameType type;
        double daysAgo;
        bool counts;
    };
    // Five minutes of a plain game plus five of the game under test: only a game that counts
    // makes the ten minutes.
    for (const Case& c :
         {Case{0x1001, 1, false}, Case{0x2001, 1, false}, Case{kLearningGame, 1, false},
          Case{kModeKelvado, 15, false}, Case{kModeCeiling, 13.9, true}, Case{kModeKelvado, -1, true}}) {
        Game other = Flawless(3, 300);
        other.type = c.type;
        other.daysAgo = c.daysAgo;
        LogInWithHistory({Flawless(3, 300), other});
        const LearningDecision& d = ShowLearning();
        EXPECT_EQ(d.kind != LearningDecision::Kind::NotEnoughData, c.counts) << c.type << " " << c.daysAgo;
        if (!c.counts) {
            EXPECT_NE(d.text.find(u"played about 6 minutes"), std::u16string::npos) << c.type;
        }
    }
}

TEST_F(LearningAssistTest, ThePrimeMissedMostOftenIsTheFocus) {
    struct Case {
        std::vector<std::array<uint32_t, 3>> primes; // slot, used, missed
        int32_t focus;                               // 0: no focused game
    };
    for (const Case& c : {
             // 19 attempts never count, however many were missed.
             Case{{{kSlot3, 66, 34}, {kSlot7, 0, 19}}, 3},
             // 7 of 20 (0.35) beats 34 of 100 (0.34).
             Case{{{kSlot3, 66, 34}, {kSlot7, 13, 7}}, 7},
             // The same share: the smaller prime.
             Case{{{kSlot5, 26, 14}, {kSlot7, 13, 7}}, 5},
             // Exactly three in ten is not weak.
             Case{{{kSlot5, 70, 30}}, 0},
         }) {
        Game game = Flawless();
        game.primes.insert(game.primes.end(), c.primes.begin(), c.primes.end());
        LogInWithHistory({game});
        const LearningDecision& d = ShowLearning();
        if (c.focus == 0) {
            EXPECT_NE(d.kind, LearningDecision::Kind::FocusedFactor);
            continue;
        }
        ASSERT_EQ(d.kind, LearningDecision::Kind::FocusedFactor) << c.focus;
        EXPECT_EQ(d.focusPrime, c.focus);
        const std::u16string p = FromUtf8(std::to_string(c.focus));
        EXPECT_EQ(
            Text(learning, u"inst_label"),
            u"After analyzing your most recent gameplay it appears that you make the most mistakes when "
            u"trying to use " +
                p + u" as a factor. The following session will focus on using the number " + p +
                u". Press 'Play' to continue.");
        EXPECT_TRUE(PlayShown());
    }
}

TEST_F(LearningAssistTest, AFocusedGameRequiresThePrimeOnTheStepOfTheUsualDifficulty) {
    struct Case {
        int slot;
        std::vector<int32_t> difficulties;
        PracticeParameters expected;
    };
    // The prime and the next join the step's primes, every product has the prime, and the largest
    // product is at least the prime times the step's largest prime.
    for (const Case& c : {
             Case{kSlot11, {3}, {0b110111, 0b10000, 0, 55, 1, 4}},
             // Averages are whole: 2 and 5 make 3.
             Case{kSlot11, {2, 5}, {0b110111, 0b10000, 0, 55, 1, 4}},
             Case{kSlot7, {0}, {0b11011, 0b1000, 0, 21, 1, 2}},
             // Above the ladder's top the top step; there is no prime after 19.
             Case{kSlot19, {9}, {0xFF, 0x80, 0, 361, 1, 20}},
             Case{kSlot19, {4}, {0b10000111, 0x80, 0, 95, 1, 5}},
             // A small prime keeps the step's own largest product.
             Case{kSlot2, {6}, {0b111111, 0b1, 0, 135, 1, 9}},
         }) {
        std::vector<Game> games;
        for (int32_t difficulty : c.difficulties) {
            Game g = Flawless(difficulty, 700);
            g.primes.push_back({static_cast<uint32_t>(c.slot), 10, 10});
            games.push_back(g);
        }
        LogInWithHistory(games);
        const LearningDecision& d = ShowLearning();
        ASSERT_EQ(d.kind, LearningDecision::Kind::FocusedFactor) << c.slot;
        EXPECT_EQ(d.params, c.expected) << c.slot << " at " << c.difficulties.front();
        EXPECT_EQ(d.focusMark, 0u);
    }
}

TEST_F(LearningAssistTest, FewMistakesEarnAHarderGame) {
    // Mistakes spread over all primes so that none is weak: 125 of 1000 is the most allowed.
    for (const auto& [missed, harder] : {std::pair{125u, true}, std::pair{126u, false}}) {
        Game g = Flawless(3, 700);
        g.primes.clear();
        for (uint32_t slot = 0; slot < 8; ++slot) {
            const uint32_t m = missed / 8 + (slot < missed % 8 ? 1 : 0);
            g.primes.push_back({slot, 125 - m, m});
        }
        LogInWithHistory({g});
        const LearningDecision& d = ShowLearning();
        EXPECT_EQ(d.kind == LearningDecision::Kind::Challenge, harder) << missed;
        EXPECT_EQ(PlayShown(), harder) << missed;
        if (harder) {
            EXPECT_EQ(d.params, LearningStepParameters(4));
            EXPECT_EQ(d.focusMark, 0u);
            EXPECT_EQ(
                Text(learning, u"inst_label"),
                u"You are a really great player and it appears that you need more of a challenge. You will "
                u"be presented with a difficulty level harder than what you usually play. Try it out and "
                u"let's see how you do!");
        } else {
            // Neither advice fits: the screen says so rather than staying empty.
            EXPECT_NE(Text(learning, u"inst_label"), u"");
        }
    }
}

TEST_F(LearningAssistTest, ChallengeLadderFollowsTheLatestChallengeGame) {
    const Game top = Flawless(7);
    auto challenge = [](uint32_t mark, uint32_t clears, uint32_t mistakes, float seconds, double daysAgo) {
        Game g{kLearningGame, daysAgo, seconds, 7, {}, clears, mistakes, mark};
        return g;
    };
    const Game specialGood = challenge(kSpecialMark, 30, 3, 400, 2);
    const Game specialWeak = challenge(kSpecialMark, 30, 4, 400, 2);  // 4 of 34 mistakes: above 0.1
    const Game specialShort = challenge(kSpecialMark, 30, 0, 300, 2); // five minutes are not more
    const Game specialFew = challenge(kSpecialMark, 20, 0, 400, 2);   // 20 clears are not more
    const Game insaneGood = challenge(kInsaneMark, 25, 1, 600, 20);   // reached three weeks ago
    const Game specialOldGood = challenge(kSpecialMark, 30, 0, 400, 12);
    struct Case {
        const char* what;
        std::vector<Game> history; // newest first
        uint32_t mark;
        std::u16string opening;
    };
    const std::u16string superHard = u"After analyzing your recent gameplay, it looks like the normal";
    const std::u16string still = u"You're still doing very well";
    const std::u16string impressive = u"Most impressive";
    const std::u16string backForMore = u"Back for more?";
    for (const Case& c : {
             Case{"no challenge yet", {top}, kSpecialMark, superHard},
             Case{"special met the bar", {specialGood, top}, kInsaneMark, impressive},
             Case{"special missed the bar", {specialWeak, top}, kSpecialMark, still},
             Case{"special too short", {specialShort, top}, kSpecialMark, still},
             Case{"special too few clears", {specialFew, top}, kSpecialMark, still},
             // The latest challenge decides, not the oldest.
             Case{"latest met, oldest missed", {specialGood, top, specialWeak}, kInsaneMark, impressive},
             Case{"latest missed, oldest met", {specialWeak, top, specialOldGood}, kSpecialMark, still},
             Case{"insane before, latest met", {specialGood, top, insaneGood}, kInsaneMark, backForMore},
             Case{"insane before, latest missed", {specialWeak, top, insaneGood}, kSpecialMark, still},
         }) {
        LogInWithHistory(c.history);
        const LearningDecision& d = ShowLearning();
        ASSERT_EQ(d.kind, LearningDecision::Kind::Challenge) << c.what;
        EXPECT_EQ(d.focusMark, c.mark) << c.what;
        EXPECT_EQ(d.params, ChallengeParameters(c.mark == kInsaneMark ? ChallengeLevel::Insane
                                                                      : ChallengeLevel::Special))
            << c.what;
        EXPECT_EQ(Text(learning, u"inst_label").rfind(c.opening, 0), 0u) << c.what;
    }
    EXPECT_EQ(ChallengeParameters(ChallengeLevel::Special), (PracticeParameters{0xFF, 0, 0, 575, 1, 20}));
    EXPECT_EQ(ChallengeParameters(ChallengeLevel::Insane), (PracticeParameters{0xFF, 0, 0, 1300, 1, 20}));
}

TEST_F(LearningAssistTest, PlayStartsTheFocusedGameAndItsRecordComesBack) {
    Game weakOn7 = Flawless(3, 800);
    weakOn7.primes.push_back({kSlot7, 30, 30});
    LogInWithHistory({weakOn7});
    const LearningDecision& d = ShowLearning();
    ASSERT_EQ(d.kind, LearningDecision::Kind::FocusedFactor);
    // The advice waits for Play.
    EXPECT_FALSE(GameMgr::Get().IsRunning());
    ClickPlay();
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout(), inGame);
    auto* logic = dynamic_cast<GameLogicProduct*>(GameMgr::Get().Logic());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->type, kLearningGame);
    EXPECT_EQ(logic->params, (PracticeParameters{0b11111, 0b1000, 0, 39, 1, 4}));
    EXPECT_EQ(Text(inGame, u"tutorial_note_label"), u"Focus on 7");
    EXPECT_TRUE(inGame->FindControl(u"tutorial_note_label")->visible);
    EXPECT_FALSE(inGame->FindControl(u"level_label")->visible);

    // Every product the game makes is one the focus allows, and 7 is among them.
    int sevens = 0;
    for (int row = 0; row < 300; ++row) {
        for (const auto& block : logic->GenerateRow()) {
            if (!block->isProduct)
                continue;
            EXPECT_LE(block->value, 39);
            int32_t rest = block->value;
            int factors = 0;
            for (int prime : {2, 3, 5, 7, 11})
                for (; rest % prime == 0; rest /= prime)
                    ++factors;
            EXPECT_EQ(rest, 1) << block->value;
            EXPECT_LE(factors, 4) << block->value;
            sevens += block->value % 7 == 0;
        }
    }
    EXPECT_GT(sevens, 0);

    for (int i = 0; i < 50; ++i)
        Frame(0.1f);
    GameMgr::Get().RequestEnd();
    Frame();
    const GameSessionStatsMult& newest = LoggedInProfile()->Multiplication()->Records().front();
    EXPECT_EQ(newest.gameType, kLearningGame);
    EXPECT_EQ(newest.focusMark, 0u);
    EXPECT_GT(newest.playTime, 4.0f);
}

TEST_F(LearningAssistTest, ASpecialGameIsTaggedAndLeadsBackToSpecial) {
    LogInWithHistory({Flawless(7)});
    ASSERT_EQ(ShowLearning().focusMark, kSpecialMark);
    ClickPlay();
    ASSERT_TRUE(GameMgr::Get().IsRunning());
    Frame();
    EXPECT_EQ(Text(inGame, u"tutorial_note_label"), u"Special challenge");
    // A retry is the same challenge.
    GameMgr::Get().RequestRestart();
    Frame();
    EXPECT_EQ(Text(inGame, u"tutorial_note_label"), u"Special challenge");
    Frame(2.0f);
    GameMgr::Get().RequestEnd();
    Frame();
    // The attempt before the retry and the game after it both keep the tag.
    const auto& records = LoggedInProfile()->Multiplication()->Records();
    ASSERT_GE(records.size(), 2u);
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        EXPECT_EQ(records[i].gameType, kLearningGame) << i;
        EXPECT_EQ(records[i].focusMark, kSpecialMark) << i;
    }
    // A short special game is not enough for the insane level: special again.
    const LearningDecision& again = ShowLearning();
    EXPECT_EQ(again.focusMark, kSpecialMark);
    EXPECT_EQ(again.text.rfind(u"You're still doing very well", 0), 0u);
}

TEST_F(LearningAssistTest, HelpMeLearnRowsLeadOnAndLearningNeedsAPlayer) {
    struct Case {
        int32_t row;
        bool loggedIn;
        uint32_t expected;
    };
    for (const Case& c : {Case{0, false, 5}, Case{2, false, 14}, Case{1, true, 3}, Case{1, false, 13}}) {
        LogOutPlayer();
        if (c.loggedIn)
            LogInWithHistory({});
        gui.SwitchToLayout(GUILayoutHelpMeLearn::kLayoutId);
        Frame();
        menu->ChooseRow(c.row);
        Frame();
        EXPECT_EQ(gui.GetCurrentLayout()->GetId(), c.expected) << c.row;
        EXPECT_EQ(menu->LoggedOutBox() != nullptr, c.expected == 13) << c.row;
    }
    // The box holds the message, which names the row the player picked; while it is open the rows
    // do nothing; Enter dismisses it.
    MsgBox* box = menu->LoggedOutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui.GetMsgBox(), box);
    const std::u16string picked = static_cast<GUICtrlList*>(menu->FindControl(u"main_list"))->GetItemText(1);
    EXPECT_NE(Unwrapped(box->GetLabel()->GetText()).find(u"\"" + picked + u"\""), std::u16string::npos)
        << ToUtf8(box->GetLabel()->GetText());
    menu->ChooseRow(0);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 13u);
    gui.PostKeyDown(13);
    Frame();
    Frame();
    EXPECT_EQ(menu->LoggedOutBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    // Leaving with the box open closes it.
    menu->ChooseRow(1);
    ASSERT_NE(gui.GetMsgBox(), nullptr);
    gui.SwitchToLayout(0);
    Frame();
    EXPECT_EQ(menu->LoggedOutBox(), nullptr);
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
}

TEST_F(LearningAssistTest, HelpFollowsTheRowUnderThePointer) {
    gui.SwitchToLayout(GUILayoutHelpMeLearn::kLayoutId);
    Frame();
    EXPECT_EQ(menu->HelpArea(), (Rect{85, 420, 853, 220}));
    auto* list = static_cast<GUICtrlList*>(menu->FindControl(u"main_list"));
    const Rect rows = list->GetRect();
    constexpr int32_t kRowPitch = 30; // one and a half times the font's height
    for (int32_t row : {1, 0, 2, -1}) {
        const int32_t y = row < 0 ? rows.y + rows.height + 40 : rows.y + kRowPitch * row + 5;
        gui.SetMousePos(rows.x + 5, y);
        Frame();
        Frame();
        EXPECT_EQ(Text(menu, u"help_label"), std::u16string(GUILayoutHelpMeLearn::HelpText(row))) << row;
    }
    EXPECT_EQ(std::u16string(GUILayoutHelpMeLearn::HelpText(1)),
              u"Based on your previous gameplay, you will be given a specially "
              u"setup game field that focuses on your weakest points.");
}

TEST_F(LearningAssistTest, BackAndTheLoggedOutPlayerLeadToTheMenu) {
    LogInWithHistory({});
    ShowLearning();
    ASSERT_EQ(gui.GetCurrentLayout()->GetId(), 3u);
    Click(70, 650);
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 13u);

    LogOutPlayer();
    gui.SwitchToLayout(GUILayoutLearningAssistance::kLayoutId);
    Frame();
    Frame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 13u);
}

} // namespace
