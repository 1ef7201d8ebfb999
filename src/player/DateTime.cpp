// SPDX-License-Identifier: MIT
#include "player/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {
// Turns tick counts into calendar fields and back. daysFromCivil and civilFromDays work in days
// from 1970, and this constant shifts them to the day index counted from year 1 that ticks divided
// by kTicksPerDay gives. FromCivil, AddTicks and AddMonths throw when a result or field is out of
// range, while the clock reading and the zone conversions clamp to the first or last tick instead.
constexpr int64_t kDaysTo1970 = 719162;  // from 0001-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last:
    // 2024-02-29 becomes year 2023, day 365 counted from March 1.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is first moved down by 399 to round down:
    // year -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on March 1, from 0. The month term adds up the lengths of the
    // months before: April is month 1, and (153 + 2) / 5 = 31, the days of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. The last term moves the zero from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of daysFromCivil, with the same eras and March-based years: day 0 gives 1970-01-01.
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken off before dividing by 365, or the last day of a leap year would count
    // as the next year: day 1460 gives 1459 / 365 = 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Plain division rounds down only for ticks of zero or more, the range that AddTicks and
// clampTicks keep.
int64_t dayIndex(int64_t ticks) {
    return ticks / DateTime::kTicksPerDay;
}
int64_t timeOfDay(int64_t ticks) {
    return ticks % DateTime::kTicksPerDay;
}

int64_t clampTicks(int64_t t) {
    return std::clamp<int64_t>(t, 0, DateTime::kMaxTicks);
}

// Rounds toward minus infinity, so for a positive divisor the remainder is never negative: -1 by
// 12 gives -1, where plain division gives 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month out of range");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             Kind kind) {
    // The month is tested before DaysInMonth is reached, so a bad month fails here with this
    // message and not with that method's own.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        throw std::out_of_range("date-time fields out of range");
    int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    int64_t secs = hour * 3600 + minute * 60 + second;
    return {days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

int DateTime::Year() const {
    return civilFromDays(dayIndex(ticks) - kDaysTo1970).year;
}
int DateTime::Month() const {
    return civilFromDays(dayIndex(ticks) - kDaysTo1970).month;
}
int DateTime::Day() const {
    return civilFromDays(dayIndex(ticks) - kDaysTo1970).day;
}
int DateTime::Hour() const {
    return static_cast<int>(timeOfDay(ticks) / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>(timeOfDay(ticks) / (60 * kTicksPerSecond) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(timeOfDay(ticks) / kTicksPerSecond % 60);
}
// Day index 0 gives 1, and index 6 gives 7 % 7 = 0, a Sunday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((dayIndex(ticks) + 1) % 7);
}
DateTime DateTime::Date() const {
    return {ticks - timeOfDay(ticks), kind};
}

DateTime DateTime::AddTicks(int64_t t) const {
    int64_t r = ticks + t;
    if (r < 0 || r > kMaxTicks) throw std::out_of_range("date-time out of range");
    return {r, kind};
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = civilFromDays(dayIndex(ticks) - kDaysTo1970);
    // Months are counted in one running number, so year changes need no special case. 2024-01-31
    // plus one month is 24288 + 0 + 1 = 24289, which is year 2024 with remainder 1, February; the
    // day is then cut to 29.
    int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    int year = static_cast<int>(floorDiv(index, 12));
    int month = static_cast<int>(index - static_cast<int64_t>(year) * 12) + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("date-time out of range");
    int day = std::min(c.day, DaysInMonth(year, month));
    // The time of day is added as ticks because FromCivil takes whole seconds only and would lose
    // the fraction.
    return FromCivil(year, month, day, 0, 0, 0, kind).AddTicks(timeOfDay(ticks));
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    int64_t sinceEpoch =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
    return {clampTicks(sinceEpoch + kUnixEpochTicks), Kind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == Kind::Local) return *this;
    int64_t sinceEpoch = ticks - kUnixEpochTicks;
    // Rounded down so that the fraction is never negative before 1970: one tick before the epoch
    // is second -1 with fraction 9999999.
    int64_t secs = floorDiv(sinceEpoch, kTicksPerSecond);
    int64_t frac = sinceEpoch - secs * kTicksPerSecond;
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // If the platform cannot convert the moment, the ticks stay as they are and only the kind
    // changes.
    if (!localtime_r(&t, &tm)) return {ticks, Kind::Local};
    int64_t days =
        daysFromCivil(static_cast<int64_t>(tm.tm_year) + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                      static_cast<unsigned>(tm.tm_mday)) +
        kDaysTo1970;
    int64_t local = days * kTicksPerDay +
                    (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * kTicksPerSecond + frac;
    return {clampTicks(local), Kind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == Kind::Utc) return *this;
    Civil c = civilFromDays(dayIndex(ticks) - kDaysTo1970);
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = Hour();
    tm.tm_min = Minute();
    tm.tm_sec = Second();
    // A negative value leaves it to mktime to work out whether daylight saving time applies on
    // that date.
    tm.tm_isdst = -1;
    std::time_t t = mktime(&tm);
    // mktime knows whole seconds only, so the fraction is kept aside and added back.
    int64_t frac = ticks % kTicksPerSecond;
    int64_t utc = static_cast<int64_t>(t) * kTicksPerSecond + kUnixEpochTicks + frac;
    return {clampTicks(utc), Kind::Utc};
}

std::string DateTime::DateString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
    return buf;
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}
