// Progress reports: the rows of a report against a history written byte by byte, CSV quoting,
// the period, the weakest prime and trend, the HTML page, and the command's failures (a missing
// or unreadable player leaves no file and exit status 1; the profiles are never changed).
#include "Profiles/ProfileTestSupport.h"

#include "Core/FileLock.h"
#include "Learning/ProgressReport.h"
#include "Learning/ReportFiles.h"
#include "Profiles/ProfileStore.h"
#include "shared/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A stored start: the nine fields of the broken-down local time, written out.
struct Start {
    int year, month, day, hour, minute;
};

struct StoredMult {
    float playTime;
    uint32_t score, clears, mistakes;
    std::array<uint32_t, kPrimeSlotCount> used, missed;
    int32_t difficulty;
    GameType type;
    Start start;
};

struct StoredAdd {
    float playTime;
    uint32_t sumTotal, sumsCleared, mistakes;
    uint32_t difficulty;
    Start start;
};

void WriteStart(ByteWriter& out, const Start& s) {
    out.I32(0).I32(s.minute).I32(s.hour).I32(s.day).I32(s.month - 1).I32(s.year - 1900);
    out.I32(0).I32(0).I32(0);
}

// The profile file of a player with these histories (each newest first), as the game stores it.
Bytes ProfileFile(const std::vector<StoredMult>& mult, const std::vector<StoredAdd>& add) {
    ByteWriter m;
    m.U32(1).U32(kPrimeSlotCount).U32(1).U32(static_cast<uint32_t>(mult.size()));
    for (const StoredMult& g : mult) {
        m.F32(g.playTime).U32(g.score).U32(g.clears).U32(g.mistakes).U32(0);
        for (int slot = 0; slot < kPrimeSlotCount; ++slot)
            m.U32(g.used[slot]).U32(g.missed[slot]);
        m.I32(g.difficulty).U16(g.type).U32(0).U32(0).U32(0).I32(1).U32(0);
        WriteStart(m, g.start);
    }
    ByteWriter a;
    a.U32(1).U32(1).U32(static_cast<uint32_t>(add.size()));
    for (const StoredAdd& g : add) {
        a.F32(g.playTime).U32(g.sumTotal).U32(g.sumsCleared).U32(g.mistakes).U32(0).U32(0).U32(g.difficulty);
        WriteStart(a, g.start);
    }
    return ByteWriter().Header().Record("ADDI", a).Record("MULT", m);
}

const std::string kHeader =
    "player,date,mode,difficulty,play time (s),score,cleared,mistakes,2 right,2 wrong,"
    "3 right,3 wrong,5 right,5 wrong,7 right,7 wrong,11 right,11 wrong,13 right,"
    "13 wrong,17 right,17 wrong,19 right,19 wrong\r\n";

ReportPeriod AllGames() {
    ReportPeriod period;
    period.kind = ReportPeriod::Kind::kAll;
    return period;
}

ReportRequest Request(std::vector<std::u16string> names, std::filesystem::path out = {}) {
    ReportRequest request;
    request.names = std::move(names);
    request.period = AllGames();
    request.out = std::move(out);
    return request;
}

class Reports : public ProfileFolderTest {
protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
        // Newest first, as the profile keeps them; a lesson in between is left out of the report.
        WriteFileBytes(PathOf(u"Ann"),
                       ProfileFile(
                           {
                               {95.5f,
                                340,
                                12,
                                3,
                                {4, 5, 1, 2, 0, 0, 0, 0},
                                {0, 1, 0, 2, 0, 0, 0, 0},
                                3,
                                kModeCeiling,
                                {2026, 12, 3, 16, 5}},
                               {30, 0, 2, 0, {}, {}, 0, kVariantTutorial | kModeKelvado, {2026, 12, 2, 9, 0}},
                               {61,
                                120,
                                6,
                                1,
                                {2, 3, 0, 1, 0, 0, 0, 0},
                                {1, 0, 0, 0, 0, 0, 0, 0},
                                2,
                                kModeKelvado,
                                {2026, 11, 30, 10, 15}},
                           },
                           {{120, 88, 9, 2, 1, {2026, 12, 1, 17, 45}}}));
    }
};

// Every game of the history, oldest first across both histories, and nothing else.
TEST_F(Reports, CsvRowsAreTheGamesOfTheHistory) {
    std::string out;
    std::string error;
    ASSERT_EQ(RunReport(Request({u"Ann"}), out, error), 0) << error;
    EXPECT_EQ(out, kHeader +
                       "Ann,2026-11-30 10:15,Kelvado,Easy,61,120,6,1,2,1,3,0,0,0,1,0,0,0,0,0,0,0,0,0\r\n"
                       "Ann,2026-12-01 17:45,Zivizaze Daraze,Really Easy,120,88,9,2,,,,,,,,,,,,,,,,\r\n"
                       "Ann,2026-12-03 16:05,Ceiling,Normal,95,340,12,3,4,0,5,1,1,0,2,2,0,0,0,0,0,0,0,0\r\n");
    EXPECT_TRUE(error.empty());
}

TEST_F(Reports, SinceLeavesOutEarlierDays) {
    ReportRequest request = Request({u"Ann"});
    request.period = *ReportPeriod::Since("2026-12-01");
    std::string out;
    std::string error;
    ASSERT_EQ(RunReport(request, out, error), 0) << error;
    EXPECT_EQ(out.find("2026-11-30"), std::string::npos);
    EXPECT_NE(out.find("2026-12-01 17:45"), std::string::npos);
    EXPECT_NE(out.find("2026-12-03 16:05"), std::string::npos);
}

TEST_F(Reports, AMissingPlayerFailsWithoutAFileAndNamesThePlayer) {
    const std::filesystem::path out = folder / "report.csv";
    std::string text;
    std::string error;
    EXPECT_EQ(RunReport(Request({u"Ann", u"Bob"}, out), text, error), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(error.find("\"Bob\""), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
}

// A damaged profile is a failure too, and the report changes nothing about it: no copy kept
// aside, no rewrite, the old report file left as it was.
TEST_F(Reports, ADamagedProfileFailsAndIsLeftAlone) {
    const Bytes damaged = ByteWriter().Header().Record("MULT", ByteWriter().U32(1).U32(8).U32(1).U32(5));
    WriteFileBytes(PathOf(u"Cy"), damaged);
    const std::filesystem::path out = folder / "report.html";
    WriteFileBytes(out, Bytes{'o', 'l', 'd'});
    std::string text;
    std::string error;
    EXPECT_EQ(RunReport(Request({u"Cy"}, out), text, error), 1);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(ReadFileBytes(PathOf(u"Cy")), damaged);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 3u) << "Ann's, Cy's and the old report, nothing new";
}

// A player logged in in another window holds the profile's lock: the report still reads it,
// takes nothing from the holder and writes nothing beside it.
TEST_F(Reports, AProfileInPlayIsReadWithoutTouchingIt) {
    FileLock::State state = FileLock::State::kUnavailable;
    FileLock held = FileLock::TryTake(ProfileLockPath(u"Ann"), &state);
    ASSERT_EQ(state, FileLock::State::kHeld);
    const Bytes before = ReadFileBytes(PathOf(u"Ann"));
    const std::filesystem::path out = folder / "ann.csv";
    std::string text;
    std::string error;
    ASSERT_EQ(RunReport(Request({u"Ann"}, out), text, error), 0) << error;
    EXPECT_EQ(ReadFileBytes(PathOf(u"Ann")), before);
    EXPECT_TRUE(held.Held());
    std::ifstream in(out, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str().rfind(kHeader, 0), 0u);
    EXPECT_NE(written.str().find("Ann,2026-12-03 16:05,Ceiling"), std::string::npos);
}

TEST_F(Reports, AllPlayersListsEveryProfile) {
    WriteFileBytes(PathOf(u"Bea"), ProfileFile({}, {{60, 10, 1, 0, 0, {2026, 12, 5, 8, 0}}}));
    ReportRequest request = Request({});
    request.allPlayers = true;
    std::string out;
    std::string error;
    ASSERT_EQ(RunReport(request, out, error), 0) << error;
    EXPECT_NE(out.find("\r\nAnn,2026-11-30"), std::string::npos);
    EXPECT_NE(out.find("\r\nBea,2026-12-05 08:00,Zivizaze Daraze,Super Easy,60,10,1,0"), std::string::npos);
}

TEST(CsvField, QuotesWhatWouldBreakTheRecord) {
    struct Case {
        std::string text;
        std::string field;
    };
    for (const Case& c :
         {Case{"Ann", "Ann"}, Case{"Smith, Jo", "\"Smith, Jo\""},
          Case{"Jo \"JJ\" Lee", "\"Jo \"\"JJ\"\" Lee\""}, Case{"two\nlines", "\"two\nlines\""},
          Case{" padded", "\" padded\""}, Case{"", ""}, Case{"Zoë", "Zoë"}})
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// A name with a comma and quotes stays one field of each row.
TEST(ReportCsv, ANameWithCommaAndQuotesIsOneField) {
    PlayerReport report;
    report.name = u"Lee, \"Jo\"";
    ReportGame game;
    game.addition = true;
    game.gameType = kModeAddition;
    game.start.yearsSince1900 = 126;
    game.start.dayOfMonth = 1;
    game.score = 7;
    report.games.push_back(game);
    const std::string csv = ReportCsv({report});
    EXPECT_EQ(csv.substr(kHeader.size()),
              "\"Lee, \"\"Jo\"\"\",2026-01-01 00:00,Zivizaze Daraze,Super Easy,0,7,0,0,,,,,,,,,,,,,,,,\r\n");
}

TEST(ReportPeriod, SinceTakesRealCalendarDaysOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c :
         {Case{"2026-12-01", true}, Case{"2024-02-29", true}, Case{"2026-02-29", false},
          Case{"2026-13-01", false}, Case{"2026-00-10", false}, Case{"2026-1-01", false},
          Case{"26-12-01", false}, Case{"2026/12/01", false}, Case{"2026-12-01x", false}, Case{"", false}})
        EXPECT_EQ(ReportPeriod::Since(c.text).has_value(), c.valid) << c.text;
    const ReportPeriod since = *ReportPeriod::Since("2026-12-01");
    SessionTime day{};
    day.yearsSince1900 = 126;
    day.month = 10;
    day.dayOfMonth = 30;
    day.hour = 23;
    EXPECT_FALSE(since.Covers(day));
    day.month = 11;
    day.dayOfMonth = 1;
    day.hour = 0;
    EXPECT_TRUE(since.Covers(day));
}

TEST(ScoreTrend, LaterHalfAgainstEarlierHalf) {
    struct Case {
        std::vector<uint32_t> scores;
        ScoreTrend trend;
    };
    for (const Case& c :
         {Case{{100, 100, 100}, ScoreTrend::kTooFewGames}, Case{{100, 100, 120, 120}, ScoreTrend::kRising},
          Case{{100, 100, 110, 110}, ScoreTrend::kSteady}, Case{{100, 100, 5, 89, 89}, ScoreTrend::kFalling},
          Case{{0, 0, 0, 0}, ScoreTrend::kSteady}})
        EXPECT_EQ(TrendOf(c.scores), c.trend) << ::testing::PrintToString(c.scores);
}

// The weakest prime comes from the plain games alone, as learning assistance reads them: a
// practice game full of 7s gone wrong does not make 7 the weakest.
TEST(PlayerReport, WeakestPrimeFromPlainGamesOnly) {
    GameSessionStatsMult plain;
    plain.gameType = kModeKelvado;
    plain.playTime = 60;
    plain.primeUsed[1] = 12; // 3: 12 right, 10 wrong
    plain.primeMissed[1] = 10;
    plain.primeUsed[3] = 30; // 7: 30 right, 2 wrong
    plain.primeMissed[3] = 2;
    GameSessionStatsMult practice = plain;
    practice.gameType = kVariantPractice | kModeKelvado;
    practice.primeUsed = {};
    practice.primeMissed = {};
    practice.primeMissed[3] = 90;
    const PlayerReport report = BuildPlayerReport(u"Ann", {practice, plain}, {}, AllGames());
    EXPECT_EQ(report.games.size(), 2u);
    EXPECT_EQ(report.weakestSlot, 1);
    EXPECT_EQ(report.wrong[3], 2u);
}

TEST(ReportHtml, OnePageWithBarsAndEscapedNames) {
    GameSessionStatsMult game;
    game.gameType = kModeKelvado;
    game.playTime = 61;
    game.score = 77;
    game.primeUsed[0] = 5;
    game.primeMissed[4] = 3;
    const std::string html =
        ReportHtml({BuildPlayerReport(u"<Al & Bo>", {game}, {}, AllGames())}, AllGames());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("&lt;Al &amp; Bo&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<Al"), std::string::npos);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // Nothing fetched from elsewhere: the page stands alone.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_NE(html.find("5 right, 0 wrong"), std::string::npos);
    EXPECT_NE(html.find("0 right, 3 wrong"), std::string::npos);
    EXPECT_NE(html.find("<td>77</td>"), std::string::npos);
}

TEST(ReportRequest, FromTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool valid;
        ReportRequest::Format format;
        std::vector<std::u16string> names;
    };
    const std::vector<Case> cases = {
        {{"--report", "Ann", "Zoë Li"}, true, ReportRequest::Format::kCsv, {u"Ann", u"Zoë Li"}},
        {{"--report", "Ann", "--out", "/tmp/x.html"}, true, ReportRequest::Format::kHtml, {u"Ann"}},
        {{"--report", "Ann", "--out", "x.html", "--format", "csv"},
         true,
         ReportRequest::Format::kCsv,
         {u"Ann"}},
        {{"--report", "--all", "--format", "html"}, true, ReportRequest::Format::kHtml, {}},
        {{"--report"}, false, {}, {}},
        {{"--report", "Ann", "--format", "pdf"}, false, {}, {}},
        {{"--report", "Ann", "--since", "yesterday"}, false, {}, {}},
        {{"--report", "Ann", "--out"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"kelvado"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine commandLine;
        commandLine.ParseArguments(static_cast<int>(argv.size()), argv.data());
        ReportRequest request;
        std::string error;
        const bool valid = ParseReportRequest(commandLine, 1'800'000'000, request, error);
        EXPECT_EQ(valid, c.valid) << ::testing::PrintToString(c.args) << error;
        if (!valid) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(request.format, c.format) << ::testing::PrintToString(c.args);
        EXPECT_EQ(request.names, c.names);
        EXPECT_EQ(request.period.kind, ReportPeriod::Kind::kLastTwoWeeks);
    }
}

TEST(DocumentsFolder, VariableThenUserDirsThenHome) {
    struct Case {
        std::string variable;
        std::string userDirs;
        std::filesystem::path folder;
    };
    const std::string userDirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                 "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    for (const Case& c :
         {Case{"/srv/docs", userDirs, "/srv/docs"}, Case{"", userDirs, "/home/ann/Dokumente"},
          Case{"", "XDG_DOCUMENTS_DIR=\"/data/ann\"\n", "/data/ann"}, Case{"relative", "", "/home/ann"},
          Case{"", "XDG_DOCUMENTS_DIR=\"docs\"\n", "/home/ann"}, Case{"", "", "/home/ann"}})
        EXPECT_EQ(DocumentsFolderFrom(c.variable, c.userDirs, "/home/ann"), c.folder)
            << c.variable << c.userDirs;
}

} // namespace
