#include "Learning/RecentGames.h"

namespace {
// Days since 1970-01-01 of a calendar date (month 1 to 12), by the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The local calendar day of a stored start, or none for a date out of the calendar's ranges.
bool DayOf(const SessionTime& start, int64_t& day) {
    if (start.month < 0 || start.month > 11 || start.dayOfMonth < 1 || start.dayOfMonth > 31)
        return false;
    day = DaysFromCivil(int64_t{start.yearsSince1900} + 1900, start.month + 1, start.dayOfMonth);
    return true;
}

} // namespace

std::time_t SessionStartTime(const SessionTime& start) {
    std::tm tm{};
    tm.tm_sec = start.second;
    tm.tm_min = start.minute;
    tm.tm_hour = start.hour;
    tm.tm_mday = start.dayOfMonth;
    tm.tm_mon = start.month;
    tm.tm_year = start.yearsSince1900;
    tm.tm_wday = start.dayOfWeek;
    tm.tm_yday = start.dayOfYear;
    tm.tm_isdst = start.daylightSaving;
    return std::mktime(&tm);
}

bool RecentGames::Contains(const SessionTime& start, std::time_t now) {
    const std::time_t started = SessionStartTime(start);
    if (started == static_cast<std::time_t>(-1))
        return false;
    return started >= now || now - started <= kWindowSeconds;
}

RecentGames::RecentGames(std::time_t now) : now_(now) {
    const std::time_t cutoff = now - kWindowSeconds;
    std::tm tm{};
    if (localtime_r(&cutoff, &tm))
        cutoffKnown_ = DayOf(SessionTime::From(tm), cutoffDay_);
}

bool RecentGames::operator()(const SessionTime& start) const {
    // Converting a local time is slow; only starts within a day or so of the cutoff need it. A
    // local day and a real one differ by no more than a clock change.
    int64_t day = 0;
    const bool inRange = start.hour >= 0 && start.hour < 24 && start.minute >= 0 && start.minute < 60 &&
                         start.second >= 0 && start.second <= 60;
    if (cutoffKnown_ && inRange && DayOf(start, day)) {
        if (day >= cutoffDay_ + 2)
            return true;
        if (day <= cutoffDay_ - 2)
            return false;
    }
    return Contains(start, now_);
}
