// The statistics screen: its three pages of totals from histories stored in profile files, the
// picture swap of its page buttons, the logged-out text, and the numbers of the gameplay page.
#include "Screens/ScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/MsgBox.h"
#include "Learning/GUILayoutViewStats.h"
#include "Learning/GameplayChart.h"
#include "Learning/HistoryFiles.h"
#include "Learning/LearningAnalysis.h"
#include "Learning/PlayerStatistics.h"
#include "Learning/RecentGames.h"
#include "Support/SampleRecords.h"
#include "shared/TextConv.h"

#include <fstream>
#include <sstream>

namespace {

constexpr std::time_t kNow = 1'800'000'000; // a fixed "now" for what counts as recent
constexpr std::time_t kDay = 86400;

TEST(PlayTimeText, DaysHoursAndMinutes) {
    struct Case {
        float seconds;
        std::u16string text;
    };
    for (const Case& c : {Case{90061.9f, u"1 Day 1:01"}, Case{3599, u"0:59"}, Case{86399, u"23:59"},
                          Case{86400, u"1 Day 0:00"}, Case{2 * 86400 + 7260, u"2 Days 2:01"},
                          Case{0, u"0:00"}, Case{59.9f, u"0:00"}, Case{-5, u"0:00"}})
        EXPECT_EQ(PlayerStatistics::PlayTimeText(c.seconds), c.text) << c.seconds;
}

class StatisticsScreen : public ScreenTest {
protected:
    static constexpr uint32_t kNormal = 960; // page button pictures: normal 960 + 2k, hover 961 + 2k

    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<ControlRecord> records = {LabelRecord(u"title_label", 0, 58, u"", kFont),
                                              ButtonRecord(u"back_button", 60, 640, kSprite),
                                              ButtonRecord(u"export_button", 814, 640, kSprite),
                                              LabelRecord(u"chart_font_label", 60, 600, u"", kSmallFont)};
        const char16_t* buttons[] = {u"stat_btn_main", u"stat_btn_mult", u"stat_btn_add", u"stat_btn_game"};
        for (uint32_t k = 0; k < 4; ++k) {
            gfx.AddSprite(kNormal + 2 * k, 40, 40);
            gfx.AddSprite(kNormal + 2 * k + 1, 40, 40);
            records.push_back({{buttons[k], 182 + 170 * static_cast<int32_t>(k), 128, false},
                               ButtonData{kNormal + 2 * k, kNormal + 2 * k + 1, 0, 0, u""}});
        }
        for (int row = 0; row < 6; ++row) {
            if (row == skippedRow)
                continue;
            const std::u16string number(1, static_cast<char16_t>(u'0' + row));
            records.push_back(LabelRecord(u"stat_namelabel_" + number, 300, 220 + 62 * row, u"", kFont));
            records.push_back(LabelRecord(u"stat_valuelabel_" + number, 600, 220 + 62 * row, u"", kFont));
        }
        screen = Install(std::make_unique<GUILayoutViewStats>(), records);
        screen->SetClock([] { return kNow; });
        Install(std::make_unique<GameGUILayout>(0), {});
    }
    void Open() {
        gui.SwitchToLayout(GUILayoutViewStats::kLayoutId);
        NextFrame();
    }
    GUICtrlLabel* Label(const std::u16string& name) const {
        return static_cast<GUICtrlLabel*>(screen->FindControl(name));
    }
    // The texts of the rows that have any, "name=value".
    std::vector<std::u16string> Shown() const {
        std::vector<std::u16string> rows;
        for (int row = 0; row < 6; ++row) {
            const std::u16string number(1, static_cast<char16_t>(u'0' + row));
            GUICtrlLabel* name = Label(u"stat_namelabel_" + number);
            GUICtrlLabel* value = Label(u"stat_valuelabel_" + number);
            if (name && value && !(name->GetText().empty() && value->GetText().empty()))
                rows.push_back(name->GetText() + u"=" + value->GetText());
        }
        return rows;
    }

    int skippedRow = -1;
    HistoryFolder history;
    GUILayoutViewStats* screen = nullptr;
};

using Rows = std::vector<std::u16string>;

TEST_F(StatisticsScreen, PagesOfAPlayerWithoutGames) {
    history.LogIn(u"Ann", {}, {});
    Open();
    struct Case {
        int page;
        std::u16string title;
        Rows rows;
    };
    for (const Case& c : {
             Case{0, u"Main Statistics", {u"Number of games played:=0", u"Total time played:=0:00"}},
             Case{1,
                  u"Multiplication Statistics",
                  {u"Average number of factors per equation:=0", u"Average equations per minute:=0",
                   u"Number of mistakes made:=0"}},
             Case{2,
                  u"Addition Statistics",
                  {u"Average sum size:=0", u"Mistakes made:=0", u"Most sums cleared in 5 minutes:=0"}},
             Case{3, u"Gameplay Statistics", {}},
         }) {
        screen->ShowPage(c.page);
        EXPECT_EQ(Shown(), c.rows) << c.page;
        EXPECT_EQ(Label(u"title_label")->GetText(), c.title);
        EXPECT_EQ(screen->Chart()->visible, c.page == 3);
    }
    EXPECT_EQ(screen->Chart()->Statistics().allTime.games, 0u);
}

TEST_F(StatisticsScreen, TotalsAveragesAndTheBestFiveMinuteGame) {
    // Ten products with 25 prime factors in five minutes; three addition games, two of them against
    // the five-minute clock. The play times add up to 90061.9 seconds.
    MultGame a{100, 0, 4, 3, {4, 4, 0, 2}, {}};
    MultGame b{200, 0, 6, 4, {6, 3, 2, 4}, {}};
    history.LogIn(
        u"Ann", {a, b},
        {AddGame{300, 12, 1, 40, 300}, AddGame{89000, 40, 2, 120, 0}, AddGame{461.9f, 9, 0, 23, 300}});
    Open();
    struct Case {
        int page;
        Rows rows;
    };
    for (const Case& c : {
             Case{0, {u"Number of games played:=5", u"Total time played:=1 Day 1:01"}},
             Case{1,
                  {u"Average number of factors per equation:=2", u"Average equations per minute:=2",
                   u"Number of mistakes made:=7"}},
             Case{2, {u"Average sum size:=3", u"Mistakes made:=3", u"Most sums cleared in 5 minutes:=12"}},
         }) {
        screen->ShowPage(c.page);
        EXPECT_EQ(Shown(), c.rows) << c.page;
    }
    // Names end at 740 and values start at 750.
    GUICtrlLabel* name = Label(u"stat_namelabel_2");
    EXPECT_EQ(name->x + name->GetRect().width, GUILayoutViewStats::kNameRight);
    EXPECT_EQ(Label(u"stat_valuelabel_2")->x, GUILayoutViewStats::kValueLeft);
}

// The same screen without the labels of row 1.
class StatisticsScreenWithoutARow : public StatisticsScreen {
protected:
    void SetUp() override {
        skippedRow = 1;
        StatisticsScreen::SetUp();
    }
};

TEST_F(StatisticsScreenWithoutARow, RowsWithoutLabelsArePassedOver) {
    history.LogIn(u"Ann", {MultGame{600, 0, 10, 2, {20}, {}}}, {});
    Open();
    // The overview's rows are fixed: the time, meant for row 1, is not shown.
    EXPECT_EQ(Shown(), (Rows{u"Number of games played:=1"}));
    // The other pages move on to the next row that has both labels.
    screen->ShowPage(1);
    EXPECT_EQ(Shown(), (Rows{u"Average number of factors per equation:=2", u"Average equations per minute:=1",
                             u"Number of mistakes made:=2"}));
    EXPECT_EQ(Label(u"stat_namelabel_3")->GetText(), u"Number of mistakes made:");
}

TEST_F(StatisticsScreen, LoggedOutEveryPageAsksToLogIn) {
    Open();
    for (int page = 0; page < 4; ++page) {
        screen->ShowPage(page);
        EXPECT_EQ(Shown(), (Rows{u"You must log-in before you can view stats.="})) << page;
        EXPECT_EQ(Label(u"stat_namelabel_0")->x, 300) << page; // left where the layout put it
        EXPECT_FALSE(screen->Chart()->visible);
    }
}

TEST_F(StatisticsScreen, ThePageOnShowKeepsItsButtonsHoverPicture) {
    history.LogIn(u"Ann", {}, {});
    Open();
    auto pictures = [&] {
        std::vector<uint32_t> normal;
        for (int page = 0; page < 4; ++page)
            normal.push_back(screen->PageButton(page)->normalSprite);
        return normal;
    };
    using Pictures = std::vector<uint32_t>;
    const Pictures laidOut = {kNormal, kNormal + 2, kNormal + 4, kNormal + 6};
    EXPECT_EQ(pictures(), laidOut);
    screen->PressPageButton(screen->PageButton(1));
    EXPECT_EQ(screen->CurrentPage(), 1);
    EXPECT_EQ(pictures(), (Pictures{kNormal + 2, kNormal + 3, kNormal + 4, kNormal + 6}));
    screen->PressPageButton(screen->PageButton(1)); // the page again: no picture changes
    EXPECT_EQ(pictures(), (Pictures{kNormal + 2, kNormal + 3, kNormal + 4, kNormal + 6}));
    Click(192 + 170 * 3, 138); // the gameplay button
    EXPECT_EQ(screen->CurrentPage(), 3);
    EXPECT_EQ(pictures(), (Pictures{kNormal + 2, kNormal + 6, kNormal + 4, kNormal + 7}));
    // Leaving and coming back starts on the overview with the buttons as laid out, so no button
    // keeps a hover look from the last visit.
    Click(70, 650);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout()->GetId(), 0u);
    Open();
    EXPECT_EQ(screen->CurrentPage(), 0);
    EXPECT_EQ(pictures(), laidOut);
}

TEST_F(StatisticsScreen, GameplayPageCountsPrimesOverAllGamesAndTheLastTwoWeeks) {
    // Newest first: a game today, a practice game 13 days ago, one 20 days ago and a lesson of the
    // tutorial, which never counts. The last two weeks are the games learning assistance reads,
    // so the practice game counts only among all games.
    MultGame today{120, 500, 0, 0, {5, 2, 0, 4}, {0, 0, 0, 3}, kModeKelvado, kNow - 3600};
    MultGame practice{
        90, 200, 0, 0, {1, 0, 0, 6}, {0, 1, 0, 4}, kVariantPractice | kModeKelvado, kNow - 13 * kDay};
    MultGame old{300, 900, 0, 0, {9, 9, 9, 9}, {1, 0, 0, 1}, kModeCeiling, kNow - 20 * kDay};
    MultGame lesson{60, 0, 0, 0, {50}, {50}, kVariantTutorial | kModeKelvado, kNow - 2 * kDay};
    history.LogIn(u"Ann", {today, practice, lesson, old}, {});
    Open();
    screen->ShowPage(GUILayoutViewStats::kPageGameplay);
    ASSERT_TRUE(screen->Chart()->visible);
    const GameplayStatistics& stats = screen->Chart()->Statistics();
    PrimeTally all{3, {15, 11, 9, 19}, {1, 1, 0, 8}};
    PrimeTally recent{1, {5, 2, 0, 4}, {0, 0, 0, 3}};
    EXPECT_EQ(stats.allTime, all);
    EXPECT_EQ(stats.recent, recent);
    EXPECT_EQ(stats.scores, (std::vector<uint32_t>{900, 200, 500}));
}

TEST_F(StatisticsScreen, GameplayPageDrawsOnlyWhenShown) {
    history.LogIn(u"Ann", {MultGame{120, 500, 0, 0, {5, 2, 0, 4}, {0, 0, 0, 3}, kModeKelvado, kNow}}, {});
    Open();
    NextFrame(1.0f); // past the static of a new channel
    gfx.drawn.clear();
    screen->Draw();
    EXPECT_EQ(gfx.CountDrawn("'Last 14 days, Kelvado and Ceiling (1)'"), 0);
    screen->ShowPage(GUILayoutViewStats::kPageGameplay);
    gfx.drawn.clear();
    screen->Draw();
    EXPECT_EQ(gfx.CountDrawn("'Last 14 days, Kelvado and Ceiling (1)'"), 1);
    EXPECT_EQ(gfx.CountDrawn("'4 / 3'"), 2); // prime 7 in both panels
    EXPECT_EQ(gfx.CountDrawn("Score of the last game"), 1);
}

// A panel's heading stays over its panel: the smaller font of its face first, then cut.
TEST(GameplayStatistics, AHeadingTooWideForItsPanelTakesTheSmallerFontThenIsCut) {
    FakeGUIGraphics gfx;
    gfx.AddFont(ResourceIds::kLabelFont.id, 20, 10);
    gfx.AddFont(ResourceIds::kSmallFont.id, 16, 8);
    gfx.AddFont(7, 20, 10); // a font without a smaller one
    const uint32_t label = ResourceIds::kLabelFont.id;
    const uint32_t small = ResourceIds::kSmallFont.id;
    struct Case {
        uint32_t font;
        std::u16string heading;
        int32_t width;
        uint32_t shownFont;
        std::u16string shown;
    };
    const Case cases[] = {
        {label, u"Last 14 days (9)", 160, label, u"Last 14 days (9)"},
        {label, u"Last 14 days (10)", 160, small, u"Last 14 days (10)"},
        {label, u"Letzte 14 Tage, Kelvado und Ceiling", 160, small, u"Letzte 14 Tage\u2026"},
        {7, u"Last 14 days (10)", 160, 7, u"Last 14 days\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow8(c.heading));
        const auto [font, shown] = GameplayChart::FitHeading(gfx, c.font, c.heading, c.width);
        EXPECT_EQ(font, c.shownFont);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(gfx.MeasureWidth(font, shown), c.width);
    }
}

TEST(GameplayStatistics, WeakestPrimeNeedsEnoughAttempts) {
    struct Case {
        const char* what;
        PrimeTally tally;
        int weakest;
    };
    for (const Case& c : {
             Case{"nothing played", {}, -1},
             Case{"19 attempts are too few", {1, {0, 10}, {0, 9}}, -1},
             Case{"no mistakes", {1, {100, 100}, {}}, -1},
             Case{"highest share", {1, {90, 13, 0, 60}, {10, 7, 0, 40}}, 3},
             Case{"a tie goes to the smaller prime", {1, {26, 0, 0, 52}, {14, 0, 0, 28}}, 0},
             Case{"three in ten is not often", {1, {70, 0, 0, 0}, {30}}, -1},
             Case{"a quarter is not often", {1, {75, 0, 0, 0}, {25}}, -1},
         })
        EXPECT_EQ(c.tally.WeakestSlot(), c.weakest) << c.what;
    EXPECT_EQ(GameplayChart::WeakestText({1, {0, 0, 0, 65}, {0, 0, 0, 35}}),
              u"Most often wrong: 7 (35% of 100)");
    EXPECT_EQ(GameplayChart::WeakestText({}), u"");
}

// The gameplay page and learning assistance read the same history; the page's recent panel must
// never call a prime the weakest when learning assistance would pick another, or none.
TEST(GameplayStatistics, TheRecentWeakestPrimeIsTheOneLearningAssistanceFocusesOn) {
    auto game = [](GameType type, std::vector<std::array<uint32_t, 3>> primes, std::time_t ago) {
        return RecordOf({type, static_cast<double>(ago) / kDay, 700, 3, std::move(primes)}, kNow);
    };
    constexpr uint32_t kSlot3 = 1, kSlot5 = 2, kSlot7 = 3;
    const GameSessionStatsMult sevenWeak = game(kModeKelvado, {{kSlot7, 13, 7}}, kDay); // 35 % wrong
    struct Case {
        const char* what;
        std::vector<GameSessionStatsMult> history; // newest first
        int32_t weakest;                           // 0: none
    };
    for (const Case& c : {
             Case{"a prime wrong 35 times in 100", {sevenWeak}, 7},
             Case{"a quarter wrong is not weak", {game(kModeKelvado, {{kSlot5, 75, 25}}, kDay)}, 0},
             Case{"19 attempts are too few", {game(kModeCeiling, {{kSlot5, 1, 18}}, kDay)}, 0},
             Case{"practice games are not counted",
                  {game(kVariantPractice | kModeKelvado, {{kSlot5, 50, 50}}, 3600), sevenWeak},
                  7},
             Case{"learning games are not counted",
                  {game(kVariantLearning | kModeKelvado, {{kSlot3, 10, 90}}, 3600), sevenWeak},
                  7},
             Case{"games over two weeks old are not counted",
                  {sevenWeak, game(kModeKelvado, {{kSlot5, 0, 100}}, 20 * kDay)},
                  7},
         }) {
        const GameplayStatistics stats = GameplayStatistics::From(c.history, kNow);
        const int pageSlot = stats.recent.WeakestSlot();
        EXPECT_EQ(pageSlot < 0 ? 0 : kPrimes[static_cast<size_t>(pageSlot)], c.weakest) << c.what;
        LearningAnalysis analysis;
        analysis.Gather(c.history, kNow);
        const LearningDecision advice = DecideLearning(analysis);
        EXPECT_EQ(advice.kind == LearningDecision::Kind::FocusedFactor ? advice.focusPrime : 0, c.weakest)
            << c.what;
        const std::u16string line = GameplayChart::WeakestText(stats.recent);
        EXPECT_EQ(line.empty(), c.weakest == 0) << c.what;
    }
}

TEST(GameplayStatistics, BarsGrowWithTheirCounts) {
    struct Case {
        uint32_t count, largest;
        int32_t length;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 10, 0}, Case{10, 10, 290}, Case{5, 10, 145},
                          Case{1, 1000, 2}, Case{999, 1000, 289}})
        EXPECT_EQ(GameplayChart::BarLength(c.count, c.largest, 290), c.length)
            << c.count << " of " << c.largest;
}

TEST(RecentGames, MeansTheLastFourteenDays) {
    // A start kept with a time of day out of range is read the way the C library normalises it.
    SessionTime lateHour = StartTimeOf(kNow - 16 * kDay);
    lateHour.hour += 72;
    struct Case {
        const char* what;
        SessionTime start;
        bool recent;
    };
    const RecentGames quick(kNow);
    for (const Case& c :
         {Case{"now", StartTimeOf(kNow), true}, Case{"13 days", StartTimeOf(kNow - 13 * kDay), true},
          Case{"14 days", StartTimeOf(kNow - 14 * kDay), true},
          Case{"a second more", StartTimeOf(kNow - 14 * kDay - 1), false},
          Case{"30 days", StartTimeOf(kNow - 30 * kDay), false},
          Case{"tomorrow", StartTimeOf(kNow + kDay), true}, Case{"16 days and 72 hours", lateHour, true},
          Case{"no time kept", SessionTime{}, false}}) {
        EXPECT_EQ(RecentGames::Contains(c.start, kNow), c.recent) << c.what;
        EXPECT_EQ(quick(c.start), c.recent) << c.what;
    }
}

// "Export" writes the player's report of the last two weeks, as the report command would, into the
// folder it then names; without a player it writes nothing and says why.
TEST_F(StatisticsScreen, ExportWritesTheReportAndSaysWhere) {
    const std::filesystem::path documents = history.folder / "Documents";
    std::filesystem::create_directories(documents);
    screen->SetExportFolder(documents);
    Open();
    Click(819, 645);
    ASSERT_NE(screen->OpenBox(), nullptr);
    EXPECT_EQ(screen->OpenBox()->GetLabel()->GetText(), u"You must log-in before you can view stats.");
    EXPECT_TRUE(std::filesystem::is_empty(documents));
    gui.PostKeyDown(vk::kReturn);
    NextFrame();
    NextFrame();

    MultGame recent{120, 456, 9, 1, {3}, {0, 2}, kModeKelvado, kNow - 2 * kDay};
    MultGame old{300, 900, 0, 0, {9}, {1}, kModeCeiling, kNow - 20 * kDay};
    history.LogIn(u"Zoë Li", {recent, old}, {});
    Open();
    Click(819, 645);
    ASSERT_NE(screen->OpenBox(), nullptr);
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(documents))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    const std::string file = written[0].filename().string();
    EXPECT_EQ(file.rfind("Kelvado report Zoë Li ", 0), 0u) << file;
    EXPECT_EQ(screen->OpenBox()->GetLabel()->GetText(), u"The report was saved as \"" + FromUtf8(file) +
                                                            u"\" in " + FromUtf8(documents.string()) + u".");
    std::ifstream in(written[0], std::ios::binary);
    std::stringstream html;
    html << in.rdbuf();
    EXPECT_NE(html.str().find("<h2>Zoë Li</h2>"), std::string::npos);
    EXPECT_NE(html.str().find("<td>456</td>"), std::string::npos);
    EXPECT_EQ(html.str().find("<td>900</td>"), std::string::npos) << "a game of three weeks ago";
}

} // namespace
