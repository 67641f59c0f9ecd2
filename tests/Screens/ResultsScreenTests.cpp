#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlLabel.h"
#include "Rules/GameSessionStatsMult.h"
#include "Screens/GUILayoutGameResults.h"

namespace {

TEST(ResultsTexts, PlayTimeIsRoundedToTheMillisecondThenWrittenAsHoursMinutesSeconds) {
    struct Case {
        float seconds;
        const char16_t* text;
    };
    for (const Case& c : {Case{0.0f, u"0:00:00"}, Case{75.4f, u"0:01:15"}, Case{3599.9996f, u"1:00:00"},
                          Case{3725.0f, u"1:02:05"}, Case{-3.0f, u"0:00:00"}})
        EXPECT_EQ(GUILayoutGameResults::PlayTimeText(c.seconds), c.text) << c.seconds;
}

TEST(ResultsTexts, BlocksPerMinute) {
    EXPECT_EQ(GUILayoutGameResults::BlocksPerMinuteText(12, 30.0f), u"24.00");
    EXPECT_EQ(GUILayoutGameResults::BlocksPerMinuteText(1, 180.0f), u"0.33");
    EXPECT_EQ(GUILayoutGameResults::BlocksPerMinuteText(5, 0.0f), u"0.00");
}

class ResultsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        results = Install(std::make_unique<GUILayoutGameResults>(),
                          {LabelRecord(u"title_label", 0, 58, u"Results", kFont),
                           LabelRecord(u"default_label", 606, 130, u"", kFont),
                           ButtonRecord(u"done_button", 400, 640, kSprite)});
    }
    GUILayoutGameResults* results = nullptr;
};

TEST_F(ResultsTest, ACeilingGameFillsTheTableUnderItsHeading) {
    GameSessionStatsMult stats;
    stats.gameType = kModeCeiling;
    stats.playTime = 30.0f;
    stats.score = 420;
    stats.difficulty = 3;
    stats.clears = 4;
    stats.mistakes = 1;
    stats.longestChain = 2;
    stats.blocksCleared = 12;
    stats.levelReached = 2;
    results->ShowProductResults(stats);

    const auto* title = static_cast<GUICtrlLabel*>(results->FindControl(u"title_label"));
    EXPECT_EQ(title->GetText(), u"Ceiling Results");
    EXPECT_FALSE(results->FindControl(u"default_label")->visible);

    const auto& table = results->TableLabels();
    ASSERT_EQ(table.size(), 16u);
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Time Played:", u"0:00:30"},
        {u"Score:", u"420"},
        {u"Difficulty:", std::u16string(DifficultyName(3))},
        {u"Products Cleared:", u"4"},
        {u"Mistakes:", u"1"},
        {u"Highest Combo:", u"2"},
        {u"Average Blocks Cleared Per Minute:", u"24.00"},
        {u"Level Reached:", u"2"}};
    for (size_t row = 0; row < expected.size(); ++row) {
        const GUICtrlLabel* name = table[2 * row];
        const GUICtrlLabel* value = table[2 * row + 1];
        EXPECT_EQ(name->GetText(), expected[row].first);
        EXPECT_EQ(value->GetText(), expected[row].second);
        // Names end at 594, values start at 606; 20-pixel rows are 50 apart.
        EXPECT_EQ(name->x + name->GetRect().width, 594) << row;
        EXPECT_EQ(value->x, 606);
        EXPECT_EQ(name->y, 130 + 50 * static_cast<int32_t>(row));
        EXPECT_EQ(value->y, name->y);
    }
}

TEST_F(ResultsTest, AnAdditionGameHasItsOwnLines) {
    GameSessionStatsAdd stats;
    stats.playTime = 75.4f;
    stats.sumTotal = 310;
    stats.sumsCleared = 9;
    stats.mistakes = 2;
    stats.difficulty = 4;
    results->ShowAdditionResults(stats);
    const auto& table = results->TableLabels();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[0]->GetText(), u"Time Played:");
    EXPECT_EQ(table[1]->GetText(), u"0:01:15");
    EXPECT_EQ(table[3]->GetText(), u"310");
    EXPECT_EQ(table[5]->GetText(), std::u16string(DifficultyName(4)));
    EXPECT_EQ(table[6]->GetText(), u"Sums Cleared:");
    EXPECT_EQ(static_cast<GUICtrlLabel*>(results->FindControl(u"title_label"))->GetText(),
              u"Zivizaze Daraze Results");
}

TEST_F(ResultsTest, LeavingRemovesTheTableAndDoneLeadsToTheTitle) {
    Install(std::make_unique<GameGUILayout>(0), {});
    GameSessionStatsMult stats;
    stats.gameType = kModeKelvado;
    results->ShowProductResults(stats);
    gui.SwitchToLayout(GUILayoutGameResults::kLayoutId);
    NextFrame();
    const size_t withTable = results->GetDrawList().size();
    EXPECT_EQ(withTable, 3u + 16u);

    Click(410, 650); // Done
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 0u);
    EXPECT_TRUE(results->TableLabels().empty());
    EXPECT_EQ(results->GetControls().size(), 3u);
    // The heading stays until the next game.
    EXPECT_EQ(static_cast<GUICtrlLabel*>(results->FindControl(u"title_label"))->GetText(),
              u"Kelvado Results");
}

} // namespace
