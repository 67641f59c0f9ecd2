#include "Learning/PlayerStatistics.h"

#include "Core/Format.h"
#include "Core/Translate.h"

#include <algorithm>

namespace {
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kSecondsPerHour = 3600;
// Only games against the five-minute clock compete for the best addition result.
constexpr uint32_t kBestSumsTimeLimit = 300;

std::u16string Number(uint32_t value) {
    return FormatText(u"%u", value);
}

// Play times are added up in single precision, as they are stored.
template <typename Record> float TotalPlayTime(const std::vector<Record>& records) {
    float total = 0;
    for (const Record& record : records)
        total += record.playTime;
    return total;
}

// A float taken to an unsigned count, truncated; nothing below 0, nothing past the range.
uint32_t Truncated(float value) {
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}
} // namespace

std::u16string PlayerStatistics::PlayTimeText(float seconds) {
    const uint32_t s = Truncated(seconds);
    const uint32_t days = s / kSecondsPerDay;
    const uint32_t hours = (s - kSecondsPerDay * days) / kSecondsPerHour;
    const uint32_t minutes = (s - kSecondsPerDay * days - kSecondsPerHour * hours) / 60;
    if (days > 0)
        return FormatText(TrPlural(u"%u Day %u:%02u", u"%u Days %u:%02u", days), days, hours, minutes);
    return FormatText(u"%u:%02u", hours, minutes);
}

std::vector<StatRow> PlayerStatistics::Overview(const std::vector<GameSessionStatsMult>& mult,
                                                const std::vector<GameSessionStatsAdd>& add) {
    const uint32_t games = static_cast<uint32_t>(mult.size() + add.size());
    return {{TrMark(u"Number of games played:"), Number(games)},
            {TrMark(u"Total time played:"), PlayTimeText(TotalPlayTime(mult) + TotalPlayTime(add))}};
}

std::vector<StatRow> PlayerStatistics::Multiplication(const std::vector<GameSessionStatsMult>& mult) {
    uint32_t factors = 0;
    uint32_t clears = 0;
    uint32_t mistakes = 0;
    for (const GameSessionStatsMult& record : mult) {
        for (uint32_t used : record.primeUsed)
            factors += used;
        clears += record.clears;
        mistakes += record.mistakes;
    }
    const float minutes = TotalPlayTime(mult) / 60.0f;
    const uint32_t perEquation = clears > 0 ? factors / clears : 0;
    const uint32_t perMinute = minutes > 0 ? Truncated(static_cast<float>(clears) / minutes) : 0;
    // TRANSLATORS: an equation is one product cleared with its prime factors, the results'
    // "Products Cleared"; the translation may call it a product.
    return {{TrMark(u"Average number of factors per equation:"), Number(perEquation)},
            // TRANSLATORS: the products cleared per minute (an equation is one product cleared).
            {TrMark(u"Average equations per minute:"), Number(perMinute)},
            {TrMark(u"Number of mistakes made:"), Number(mistakes)}};
}

std::vector<StatRow> PlayerStatistics::Addition(const std::vector<GameSessionStatsAdd>& add) {
    uint32_t addends = 0;
    uint32_t sums = 0;
    uint32_t mistakes = 0;
    uint32_t best = 0;
    for (const GameSessionStatsAdd& record : add) {
        addends += record.addendsUsed;
        sums += record.sumsCleared;
        mistakes += record.mistakes;
        if (record.timeLimit == kBestSumsTimeLimit)
            best = std::max(best, record.sumsCleared);
    }
    return {{TrMark(u"Average sum size:"), Number(sums > 0 ? addends / sums : 0)},
            {TrMark(u"Mistakes made:"), Number(mistakes)},
            {TrMark(u"Most sums cleared in 5 minutes:"), Number(best)}};
}
