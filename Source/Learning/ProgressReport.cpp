#include "Learning/ProgressReport.h"

#include "Learning/LearningAnalysis.h"
#include "Learning/RecentGames.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

uint32_t SaturatingSum(uint32_t total, uint64_t more) {
    return static_cast<uint32_t>(std::min<uint64_t>(total + more, UINT32_MAX));
}

auto StartKey(const SessionTime& t) {
    return std::make_tuple(t.yearsSince1900, t.month, t.dayOfMonth, t.hour, t.minute, t.second);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateText(const SessionTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.yearsSince1900 + 1900, t.month + 1,
                  t.dayOfMonth, t.hour, t.minute);
    return text;
}

std::string Number(uint64_t value) {
    return std::to_string(value);
}

// Whole seconds: a report shows what a clock would.
std::string Seconds(float seconds) {
    return seconds > 0 ? Number(static_cast<uint64_t>(seconds)) : "0";
}

std::string MinutesText(float seconds) {
    const uint64_t whole = seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(whole / 60),
                  static_cast<unsigned long long>(whole % 60));
    return text;
}

std::string ModeText(const ReportGame& game) {
    return ToUtf8(GameTypeName(game.gameType));
}

std::string DifficultyText(const ReportGame& game) {
    return ToUtf8(DifficultyName(game.difficulty));
}

std::string Html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string WeakestText(const PlayerReport& report) {
    if (report.weakestSlot < 0)
        return "none";
    return Number(static_cast<uint64_t>(kPrimes[report.weakestSlot]));
}

// The per-prime bars of the statistics screen: for each prime a green bar for right and a red
// bar for wrong, scaled to the longest.
std::string PrimeBarsSvg(const PlayerReport& report) {
    uint32_t largest = 1;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot)
        largest = std::max({largest, report.right[slot], report.wrong[slot]});
    constexpr int kBarArea = 360;
    constexpr int kRowHeight = 26;
    constexpr int kLeft = 40;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"560\" height=\"" +
                      Number(kRowHeight * kPrimeSlotCount + 30) +
                      "\" role=\"img\" aria-label=\"How often each prime was right and wrong\">\n";
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const int y = 10 + slot * kRowHeight;
        const auto length = [&](uint32_t count) {
            return Number(static_cast<uint64_t>(count) * kBarArea / largest);
        };
        const bool weakest = slot == report.weakestSlot;
        svg += "<text x=\"0\" y=\"" + Number(y + 16) + "\" font-size=\"14\"" +
               (weakest ? " font-weight=\"bold\"" : "") + ">" + Number(kPrimes[slot]) + "</text>";
        svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(y) + "\" width=\"" +
               length(report.right[slot]) + "\" height=\"10\" fill=\"#2e8b3d\"/>";
        svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(y + 11) + "\" width=\"" +
               length(report.wrong[slot]) + "\" height=\"10\" fill=\"#c0392b\"/>";
        svg += "<text x=\"" + Number(kLeft + kBarArea + 8) + "\" y=\"" + Number(y + 16) +
               "\" font-size=\"12\">" + Number(report.right[slot]) + " right, " + Number(report.wrong[slot]) +
               " wrong</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace

std::optional<ReportPeriod> ReportPeriod::Since(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8};
    const size_t lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (size_t k = 0; k < lengths[i]; ++k) {
            const char c = date[starts[i] + k];
            if (c < '0' || c > '9')
                return std::nullopt;
            fields[i] = fields[i] * 10 + (c - '0');
        }
    }
    if (fields[0] < 1900 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 ||
        fields[2] > DaysInMonth(fields[0], fields[1]))
        return std::nullopt;
    ReportPeriod period;
    period.kind = Kind::kSince;
    period.year = fields[0];
    period.month = fields[1];
    period.day = fields[2];
    return period;
}

bool ReportPeriod::Covers(const SessionTime& start) const {
    switch (kind) {
    case Kind::kAll:
        return true;
    case Kind::kSince:
        return std::make_tuple(start.yearsSince1900 + 1900, start.month + 1, start.dayOfMonth) >=
               std::make_tuple(year, month, day);
    case Kind::kLastTwoWeeks:
        return RecentGames::Contains(start, now);
    }
    return false;
}

std::string ReportPeriod::Describe() const {
    switch (kind) {
    case Kind::kAll:
        return "all games";
    case Kind::kSince: {
        char text[32];
        std::snprintf(text, sizeof text, "since %04d-%02d-%02d", year, month, day);
        return text;
    }
    case Kind::kLastTwoWeeks:
        return "the last 14 days";
    }
    return {};
}

ScoreTrend TrendOf(const std::vector<uint32_t>& oldestFirst, uint32_t* firstHalf, uint32_t* secondHalf) {
    const size_t n = oldestFirst.size();
    if (n < 4)
        return ScoreTrend::kTooFewGames;
    const size_t half = n / 2;
    uint64_t early = 0;
    uint64_t late = 0;
    for (size_t i = 0; i < half; ++i)
        early += oldestFirst[i];
    for (size_t i = n - half; i < n; ++i)
        late += oldestFirst[i];
    // Compared as sums of equally many games: late / early against 11/10 and 9/10.
    if (firstHalf)
        *firstHalf = static_cast<uint32_t>(early / half);
    if (secondHalf)
        *secondHalf = static_cast<uint32_t>(late / half);
    if (late * 10 > early * 11)
        return ScoreTrend::kRising;
    if (late * 10 < early * 9)
        return ScoreTrend::kFalling;
    return ScoreTrend::kSteady;
}

std::string_view TrendName(ScoreTrend trend) {
    switch (trend) {
    case ScoreTrend::kTooFewGames:
        return "too few games";
    case ScoreTrend::kRising:
        return "rising";
    case ScoreTrend::kSteady:
        return "steady";
    case ScoreTrend::kFalling:
        return "falling";
    }
    return {};
}

PlayerReport BuildPlayerReport(std::u16string name, const std::vector<GameSessionStatsMult>& mult,
                               const std::vector<GameSessionStatsAdd>& add, const ReportPeriod& period) {
    PlayerReport report;
    report.name = std::move(name);
    // The histories are newest first: walking them backwards gives each oldest first, and a
    // stable sort by start keeps that order among games started in the same second.
    for (auto it = mult.rbegin(); it != mult.rend(); ++it) {
        const GameSessionStatsMult& record = *it;
        // Lessons follow a script, not the player.
        if (IsLesson(record.gameType) || !period.Covers(record.startTime))
            continue;
        ReportGame game;
        game.start = record.startTime;
        game.gameType = record.gameType;
        game.difficulty = static_cast<uint32_t>(std::max(record.difficulty, 0));
        game.playTime = record.playTime;
        game.score = record.score;
        game.cleared = record.clears;
        game.mistakes = record.mistakes;
        game.right = record.primeUsed;
        game.wrong = record.primeMissed;
        report.games.push_back(game);
    }
    for (auto it = add.rbegin(); it != add.rend(); ++it) {
        const GameSessionStatsAdd& record = *it;
        if (!period.Covers(record.startTime))
            continue;
        ReportGame game;
        game.start = record.startTime;
        game.addition = true;
        game.gameType = kModeAddition;
        game.difficulty = record.difficulty;
        game.playTime = record.playTime;
        game.score = record.sumTotal;
        game.cleared = record.sumsCleared;
        game.mistakes = record.mistakes;
        report.games.push_back(game);
    }
    std::stable_sort(report.games.begin(), report.games.end(), [](const ReportGame& a, const ReportGame& b) {
        return StartKey(a.start) < StartKey(b.start);
    });

    std::array<uint32_t, kPrimeSlotCount> attempts{};
    std::vector<uint32_t> scores;
    for (const ReportGame& game : report.games) {
        report.playTime += game.playTime;
        if (game.addition || GameVariant(game.gameType) != kVariantNormal)
            continue;
        scores.push_back(game.score);
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            report.right[slot] = SaturatingSum(report.right[slot], game.right[slot]);
            report.wrong[slot] = SaturatingSum(report.wrong[slot], game.wrong[slot]);
            attempts[slot] = SaturatingSum(attempts[slot], uint64_t{game.right[slot]} + game.wrong[slot]);
        }
    }
    report.weakestSlot = WeakestPrimeSlot(attempts, report.wrong);
    report.trend = TrendOf(scores, &report.firstHalfAverage, &report.secondHalfAverage);
    return report;
}

std::string CsvField(std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string ReportCsv(const std::vector<PlayerReport>& reports) {
    std::string csv = "player,date,mode,difficulty,play time (s),score,cleared,mistakes";
    for (int prime : kPrimes)
        csv += "," + Number(prime) + " right," + Number(prime) + " wrong";
    csv += "\r\n";
    for (const PlayerReport& report : reports) {
        const std::string name = CsvField(ToUtf8(report.name));
        for (const ReportGame& game : report.games) {
            csv += name + "," + DateText(game.start) + "," + CsvField(ModeText(game)) + "," +
                   CsvField(DifficultyText(game)) + "," + Seconds(game.playTime) + "," + Number(game.score) +
                   "," + Number(game.cleared) + "," + Number(game.mistakes);
            for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
                // An addition game has no primes: its cells stay empty rather than 0.
                if (game.addition)
                    csv += ",,";
                else
                    csv += "," + Number(game.right[slot]) + "," + Number(game.wrong[slot]);
            }
            csv += "\r\n";
        }
    }
    return csv;
}

std::string ReportHtml(const std::vector<PlayerReport>& reports, const ReportPeriod& period) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Kelvado progress report</title>\n<style>\n"
                       "body{font-family:sans-serif;margin:2em;color:#222}\n"
                       "h1{font-size:1.6em}h2{font-size:1.3em;margin-top:1.5em}\n"
                       "table{border-collapse:collapse;font-size:0.85em;margin:0.5em 0}\n"
                       "th,td{border:1px solid #999;padding:2px 6px;text-align:right}\n"
                       "th{background:#eee}td.text{text-align:left;white-space:nowrap}\n"
                       ".player{page-break-after:always}.player:last-child{page-break-after:auto}\n"
                       "@media print{body{margin:0}}\n"
                       "</style>\n</head>\n<body>\n<h1>Kelvado progress report</h1>\n<p>Games of " +
                       Html(period.Describe()) + ".</p>\n";
    for (const PlayerReport& report : reports) {
        html += "<section class=\"player\">\n<h2>" + Html(ToUtf8(report.name)) + "</h2>\n";
        html += "<p>" + Number(report.games.size()) + " games, " + MinutesText(report.playTime) +
                " minutes of play. Weakest prime: <b>" + WeakestText(report) + "</b>. Scores: <b>" +
                std::string(TrendName(report.trend)) + "</b>";
        if (report.trend != ScoreTrend::kTooFewGames)
            html += " (average " + Number(report.firstHalfAverage) + " in the earlier half, " +
                    Number(report.secondHalfAverage) + " in the later half)";
        html += ".</p>\n";
        html += "<p>Kelvado-mode and Ceiling games: how often each prime was part of a right product "
                "(green) and of a wrong one (red).</p>\n";
        html += PrimeBarsSvg(report);
        html += "<table>\n<tr><th>date</th><th>mode</th><th>difficulty</th><th>play time</th><th>score</th>"
                "<th>cleared</th><th>mistakes</th>";
        for (int prime : kPrimes)
            html += "<th>" + Number(prime) + " right / wrong</th>";
        html += "</tr>\n";
        for (const ReportGame& game : report.games) {
            html += "<tr><td class=\"text\">" + DateText(game.start) + "</td><td class=\"text\">" +
                    Html(ModeText(game)) + "</td><td class=\"text\">" + Html(DifficultyText(game)) +
                    "</td><td>" + MinutesText(game.playTime) + "</td><td>" + Number(game.score) +
                    "</td><td>" + Number(game.cleared) + "</td><td>" + Number(game.mistakes) + "</td>";
            for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
                if (game.addition)
                    html += "<td></td>";
                else
                    html += "<td>" + Number(game.right[slot]) + " / " + Number(game.wrong[slot]) + "</td>";
            }
            html += "</tr>\n";
        }
        html += "</table>\n</section>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}
