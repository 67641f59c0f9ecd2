#pragma once
// A progress report for teachers and parents: per player the games of a period, oldest first,
// with their totals, the weakest prime (learning assistance's rule) and the trend of the scores;
// written as CSV for spreadsheets or as one printable HTML page. Built from the histories alone,
// so it runs without a window or a sound device.
#include "Rules/GameDefines.h"
#include "Rules/GameSessionStatsMult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which games a report covers: those started on or after a calendar day (the stored local date),
// the last two weeks (the window of learning assistance), or all of them.
struct ReportPeriod {
    enum class Kind { kLastTwoWeeks, kSince, kAll };
    Kind kind = Kind::kLastTwoWeeks;
    int year = 0; // kSince: the first day, month 1 to 12
    int month = 0;
    int day = 0;
    std::time_t now = 0; // kLastTwoWeeks: the current time

    // "YYYY-MM-DD" of a real calendar day; none otherwise.
    static std::optional<ReportPeriod> Since(std::string_view date);
    bool Covers(const SessionTime& start) const;
    // "since 2026-12-01", "the last 14 days", "all games".
    std::string Describe() const;
};

struct ReportGame {
    SessionTime start;
    bool addition = false;
    GameType gameType = kModeNone; // the mode and variant; addition games have kModeAddition
    uint32_t difficulty = 0;
    float playTime = 0;
    uint32_t score = 0;
    uint32_t cleared = 0; // products, or sums in an addition game
    uint32_t mistakes = 0;
    // Per prime, how often it was in a right product and in a wrong selection (product games).
    std::array<uint32_t, kPrimeSlotCount> right{};
    std::array<uint32_t, kPrimeSlotCount> wrong{};
    friend bool operator==(const ReportGame&, const ReportGame&) = default;
};

enum class ScoreTrend { kTooFewGames, kRising, kSteady, kFalling };

struct PlayerReport {
    std::u16string name;
    std::vector<ReportGame> games; // oldest first
    float playTime = 0;
    // Totals over the period's plain Kelvado-mode and Ceiling games, the games learning
    // assistance reads; the weakest prime and the trend are worked out from those alone.
    std::array<uint32_t, kPrimeSlotCount> right{};
    std::array<uint32_t, kPrimeSlotCount> wrong{};
    int weakestSlot = -1;
    ScoreTrend trend = ScoreTrend::kTooFewGames;
    uint32_t firstHalfAverage = 0;
    uint32_t secondHalfAverage = 0;
};

// The report of one player from the two histories, newest first as the profile keeps them.
PlayerReport BuildPlayerReport(std::u16string name, const std::vector<GameSessionStatsMult>& mult,
                               const std::vector<GameSessionStatsAdd>& add, const ReportPeriod& period);

// With at least four games, the average of the later half against the earlier half: more than a
// tenth higher is rising, more than a tenth lower is falling, anything between steady.
ScoreTrend TrendOf(const std::vector<uint32_t>& oldestFirst, uint32_t* firstHalf = nullptr,
                   uint32_t* secondHalf = nullptr);
std::string_view TrendName(ScoreTrend trend);

// One field of a CSV record: quoted when it holds a comma, a quote, a line break or leading or
// trailing space, with its quotes doubled.
std::string CsvField(std::string_view text);
// The CSV of the reports: a header row, then one row per game (UTF-8, CRLF line ends).
std::string ReportCsv(const std::vector<PlayerReport>& reports);
// The reports as one self-contained printable HTML page; `period` is shown under the title.
std::string ReportHtml(const std::vector<PlayerReport>& reports, const ReportPeriod& period);
