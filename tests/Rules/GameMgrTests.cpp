#include "GameDriver.h"
#include "Rules/GameLogicTutorAdd.h"
#include "Rules/GameLogicTutorCeiling.h"
#include "Rules/GameLogicTutorKVCombo.h"

#include <typeinfo>

#include <gtest/gtest.h>

namespace {

// A logic the rules core does not make itself (a tutorial, the addition game): it counts what
// reaches it.
class CountingLogic : public GameLogic {
public:
    CountingLogic(GameMgr& mgr, bool ignoresFastRise) : GameLogic(mgr), ignores_(ignoresFastRise) {}
    bool Start() override {
        ++starts;
        return true;
    }
    void UpdatePlay(float) override { ++updates; }
    void End() override { ++ends; }
    int OnBlockSelected(GameFieldBlock*) override { return 0; }
    GameField* GetField() override { return nullptr; }
    bool IgnoresFastRise() const override { return ignores_; }
    void StartFastRise() override { ++fastRises; }
    const GameSessionStatsAdd* AdditionStats() const override { return &stats; }
    int starts = 0, updates = 0, ends = 0, fastRises = 0;
    GameSessionStatsAdd stats;

private:
    bool ignores_;
};

class Manager : public ::testing::Test {
protected:
    Manager() : table_(CompositesUpTo(200)) {
        d.mgr.SetLogicFactory([this](GameType type, GameMgr& mgr) -> std::unique_ptr<GameLogic> {
            auto logic = std::make_unique<CountingLogic>(mgr, GameMode(type) == kModeAddition);
            made = logic.get();
            return logic;
        });
    }
    ProductTableFolder table_;
    GameDriver d;
    CountingLogic* made = nullptr;
};

std::vector<float> Heights(const GameFieldMult& field) {
    std::vector<float> ys;
    for (const auto& b : field.Blocks())
        ys.push_back(b->y);
    return ys;
}

} // namespace

TEST_F(Manager, MessageBoxPausesEverything) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.Step(90);
    const float elapsed = d.mgr.Elapsed();
    const std::vector<float> before = Heights(d.Field());
    const int clockUpdates = d.services.display.clockUpdates;

    int answers = 0, answer = -100;
    MsgBoxHandle box = d.services.CreateMsgBox(u"Paused", MsgBoxButtons::kOk);
    d.mgr.ShowMessage(box, [&](int r) {
        ++answers;
        answer = r;
    });
    EXPECT_TRUE(d.mgr.IsPaused());
    EXPECT_TRUE(d.services.BoxInfo(box)->shown);
    d.Step(120);
    EXPECT_EQ(d.mgr.Elapsed(), elapsed);
    EXPECT_EQ(Heights(d.Field()), before);
    EXPECT_EQ(d.services.display.clockUpdates, clockUpdates);

    d.services.Answer(box, MsgBoxResult::kOk);
    d.Step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, MsgBoxResult::kOk);
    EXPECT_TRUE(d.services.BoxInfo(box)->closed);
    EXPECT_FALSE(d.mgr.IsPaused());
    EXPECT_EQ(d.mgr.Elapsed(), elapsed); // the answering frame itself stands still
    d.Step();
    EXPECT_GT(d.mgr.Elapsed(), elapsed);
    EXPECT_EQ(answers, 1);
}

TEST_F(Manager, NewBoxReplacesTheOpenOneAndTellsItsHandler) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    std::vector<int> first, second;
    MsgBoxHandle a = d.services.CreateMsgBox(u"A", MsgBoxButtons::kOk);
    MsgBoxHandle b = d.services.CreateMsgBox(u"B", MsgBoxButtons::kOk);
    d.mgr.ShowMessage(a, [&](int r) { first.push_back(r); });
    d.mgr.ShowMessage(b, [&](int r) { second.push_back(r); });
    EXPECT_EQ(first, std::vector<int>{MsgBoxResult::kNone});
    EXPECT_TRUE(d.services.BoxInfo(a)->closed);
    EXPECT_TRUE(d.mgr.IsPaused());
    // Ending the game closes the open box unanswered.
    d.mgr.RequestEnd();
    d.Step();
    EXPECT_EQ(second, std::vector<int>{MsgBoxResult::kNone});
    EXPECT_FALSE(d.mgr.IsRunning());
}

TEST_F(Manager, EscapeAsksOnceAndNoCarriesOn) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.PressKey(kKeyEscape);
    MsgBoxHandle box = d.OpenBox();
    ASSERT_NE(box, 0);
    EXPECT_EQ(d.services.BoxInfo(box)->text, GameMgrCtrl::kQuitQuestion);
    EXPECT_EQ(d.services.BoxInfo(box)->buttonLayout, MsgBoxButtons::kYesNo);
    EXPECT_TRUE(d.mgr.IsPaused());
    d.PressKey(kKeyEscape);
    EXPECT_EQ(d.services.boxes.size(), 1u);
    const float elapsed = d.mgr.Elapsed();
    d.Step(10);
    EXPECT_EQ(d.mgr.Elapsed(), elapsed);

    d.Answer(MsgBoxResult::kNo);
    d.Step();
    EXPECT_FALSE(d.mgr.IsPaused());
    EXPECT_TRUE(d.mgr.IsRunning());
    EXPECT_TRUE(d.services.BoxInfo(box)->closed);
    EXPECT_GT(d.mgr.Elapsed(), elapsed);
}

TEST_F(Manager, CtrlReachesOnlyLogicsThatRise) {
    struct Case {
        GameType type;
        int fastRises;
    } cases[] = {{0x2001, 1}, {0x0003, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(d.Start(c.type, 2, 1));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(d.ctrl->OnKeyDown(kKeyControl), c.fastRises == 1);
        EXPECT_EQ(made->fastRises, c.fastRises);
        EXPECT_TRUE(d.ctrl->OnKeyUp(kKeyControl));
        EXPECT_FALSE(d.ctrl->OnKeyDown('A'));
        d.mgr.Cleanup();
    }
}

TEST_F(Manager, WhereAGameEndsDependsOnItsType) {
    struct Case {
        GameType type;
        int layout;
        bool productResults;
        bool additionResults;
    } cases[] = {
        {0x0001, GameLayouts::kResults, true, false}, {0x0002, GameLayouts::kResults, true, false},
        {0x0003, GameLayouts::kResults, false, true}, {0x1001, GameLayouts::kResults, true, false},
        {0x3001, GameLayouts::kResults, true, false}, {0x2001, GameLayouts::kTitle, false, false},
        {0x4001, GameLayouts::kTitle, false, false},
    };
    for (const Case& c : cases) {
        d.services.productResults.reset();
        d.services.additionResults.reset();
        ASSERT_TRUE(d.Start(c.type, 2, 1)) << std::hex << c.type;
        d.Step(3);
        d.mgr.RequestEnd();
        d.Step();
        EXPECT_FALSE(d.mgr.IsRunning());
        EXPECT_EQ(d.services.layouts.back(), c.layout) << std::hex << c.type;
        EXPECT_EQ(d.services.productResults.has_value(), c.productResults) << std::hex << c.type;
        EXPECT_EQ(d.services.additionResults.has_value(), c.additionResults) << std::hex << c.type;
        EXPECT_EQ(d.services.menuMusic.back(), GameResources::kMusicMenu);
    }
}

TEST_F(Manager, StartsTheGameMusic) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    EXPECT_EQ(d.services.menuMusic.back(), 0); // the menu music fades out
    EXPECT_EQ(d.services.streamsPlayed,
              (std::vector<int>{GameResources::kMusicGame, GameResources::kMusicDanger}));
    EXPECT_EQ(d.services.streamVolume.at(GameResources::kMusicGame), 0.5f);
    EXPECT_EQ(d.services.streamVolume.at(GameResources::kMusicDanger), 0.0f);
    d.Step();
    EXPECT_EQ(d.services.streamSpeed.at(GameResources::kMusicGame),
              1.0f); // a low field plays at normal speed
}

TEST_F(Manager, MissingMusicPlaysNothing) {
    d.services.missingMusic = {GameResources::kMusicGame, GameResources::kMusicDanger};
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.Step(5);
    EXPECT_TRUE(d.services.streamsPlayed.empty());
    EXPECT_TRUE(d.services.streamSpeed.empty());
    EXPECT_EQ(d.mgr.GameMusic(), 0);
}

TEST_F(Manager, AStartThatFailsGoesBackToTheMenuWithItsMusic) {
    // The options screen (6) asked for the in-game screen and then for the game.
    struct Case {
        GameType type;
        bool withFactory;
        int from;
        int backTo;
    } cases[] = {
        {0x0000, true, 6, 6},
        {0x0004, true, 6, 6},
        {0x1000, true, 4, 4},
        {0x0005, false, 6, 6},
        {0x2005, false, 5, 5},
        {0x0005, false, -1, GameLayouts::kTitle},
        {0x0005, false, 8, GameLayouts::kTitle},
    };
    for (const Case& c : cases) {
        if (!c.withFactory)
            d.mgr.SetLogicFactory(nullptr);
        d.services.currentLayout = c.from;
        d.services.menuMusic.clear();
        EXPECT_FALSE(d.Start(c.type, 2, 1));
        EXPECT_FALSE(d.mgr.IsRunning());
        EXPECT_EQ(d.mgr.Logic(), nullptr);
        EXPECT_EQ(d.services.layouts.back(), c.backTo) << std::hex << c.type;
        // The menu music either never stopped or is back.
        EXPECT_TRUE(d.services.menuMusic.empty() || d.services.menuMusic.back() == GameResources::kMusicMenu);
    }
    EXPECT_TRUE(d.services.streamsPlayed.empty());
}

TEST_F(Manager, QuitWithNoGameRunningLeavesTheInGameScreen) {
    d.mgr.SetLogicFactory(nullptr);
    EXPECT_FALSE(d.Start(0x0005, 2, 1));
    d.services.layouts.clear();
    d.PressKey(kKeyEscape);
    d.Answer(MsgBoxResult::kYes);
    d.Step();
    ASSERT_FALSE(d.services.layouts.empty());
    EXPECT_EQ(d.services.layouts.back(), GameLayouts::kTitle);
    EXPECT_FALSE(d.mgr.IsPaused());
}

TEST_F(Manager, WithoutAFactoryEachTypeWordGetsItsLogic) {
    d.mgr.SetLogicFactory(nullptr);
    struct Case {
        GameType type;
        const std::type_info& logic;
    };
    for (const Case& c : {Case{0x0001, typeid(GameLogicProduct)}, Case{0x1002, typeid(GameLogicProduct)},
                          Case{0x2001, typeid(GameLogicTutorKV)}, Case{0x4001, typeid(GameLogicTutorKVCombo)},
                          Case{0x2002, typeid(GameLogicTutorCeiling)}, Case{0x0003, typeid(GameLogicAdd)},
                          Case{0x2003, typeid(GameLogicTutorAdd)}}) {
        ASSERT_TRUE(d.Start(c.type, 2, 1)) << c.type;
        GameLogic& logic = *d.mgr.Logic();
        EXPECT_TRUE(typeid(logic) == c.logic) << c.type;
        EXPECT_EQ(logic.type, c.type);
        EXPECT_NE(logic.GetField(), nullptr) << c.type;
    }
}

TEST_F(Manager, GameEndedAtOnceLeavesNoRecord) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.mgr.RequestEnd();
    d.Step();
    EXPECT_TRUE(d.profile->multiplication.empty());
    ASSERT_TRUE(d.services.productResults.has_value());
    EXPECT_EQ(d.services.productResults->playTime, 0.0f);
}

TEST_F(Manager, ReplacingTheProfileSavesTheOldOne) {
    struct SavingProfile : RecordingProfile {
        explicit SavingProfile(int& counter) : saved(counter) {}
        void Save() override { ++saved; }
        int& saved;
    };
    int saves = 0;
    d.mgr.SetProfile(std::make_unique<SavingProfile>(saves));
    d.profile = nullptr;
    EXPECT_EQ(saves, 0);
    auto next = std::make_unique<SavingProfile>(saves);
    IGameProfile* current = next.get();
    d.mgr.SetProfile(std::move(next));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(d.mgr.Profile(), current);
    d.mgr.SetProfile(nullptr);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(d.mgr.Profile(), nullptr);
}

TEST_F(Manager, ClicksReachTheFieldThroughTheControl) {
    ASSERT_TRUE(d.Start(kModeKelvado, 2, 1));
    d.ScriptField({{P(2)}, {}, {}, {}, {}});
    EXPECT_TRUE(d.ctrl->OnMouseDown(kMouseLeft, 389 + 20, 61 + 660 - 20));
    EXPECT_TRUE(d.Field().clicked);
    d.Step();
    EXPECT_EQ(d.Field().selection.size(), 1u);
}

TEST_F(Manager, PracticeAndLearningGamesKeepTheirProductsAndLearningItsFocus) {
    const PracticeParameters focus{0b11111, 0, 0, 39, 1, 4};
    struct Case {
        GameType type;
        bool keepsParameters;
    };
    for (const Case& c : {Case{0x1001, true}, Case{0x3001, true}, Case{0x0001, false}, Case{0x0002, false}}) {
        d.profile->multiplication.clear();
        d.services.SwitchToLayout(GameLayouts::kInGame);
        ASSERT_EQ(d.mgr.StartGame(c.type, focus, {0x102, u"Focus on 7"}), 1) << c.type;
        EXPECT_EQ(d.Logic().params == focus, c.keepsParameters) << c.type;
        EXPECT_EQ(d.Logic().practice, c.keepsParameters) << c.type;
        // Each attempt, the one before a retry included, keeps the focus in its record.
        d.Step(30);
        d.mgr.RequestRestart();
        d.Step(30);
        d.mgr.RequestEnd();
        d.Step();
        ASSERT_EQ(d.profile->multiplication.size(), 2u) << c.type;
        for (const GameSessionStatsMult& record : d.profile->multiplication) {
            EXPECT_EQ(record.gameType, c.type);
            EXPECT_EQ(record.focusMark, 0x102u);
        }
    }
    // A game started without a focus records none.
    d.services.SwitchToLayout(GameLayouts::kInGame);
    ASSERT_EQ(d.mgr.StartGame(kModeKelvado), 1);
    d.Step(30);
    d.mgr.RequestEnd();
    d.Step();
    EXPECT_EQ(d.profile->multiplication.front().focusMark, 0u);
}
