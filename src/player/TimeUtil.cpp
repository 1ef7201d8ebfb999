// SPDX-License-Identifier: MIT
#include "player/TimeUtil.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/store/Settings.h"

// Keeps server time running between syncs: SetServerTime stores the server's seconds with a
// reading of now(), and later times add the seconds elapsed since. now() reads the test source if
// one is set, else the current World's clock, else a steady clock. A serverTimeStamp of 0 means no
// time was set yet, and GetRealTimeStamp and the IsNext checks test for it. Day numbers use a
// fixed UTC+8 grid, while dates and their fields follow the device's time zone.
CP_REGISTER_RESET(TimeUtil, &TimeUtil::ResetForTests);

double TimeUtil::serverTimeStamp = 0;
double TimeUtil::realtimeSinceStartup = 0;
const DateTime TimeUtil::EpochUtc{DateTime::kUnixEpochTicks, DateTime::Kind::Utc};
int TimeUtil::currentDay = 0;
int TimeUtil::currentMinute = 0;

namespace {
constexpr int64_t kGridOffsetMs = 28800000;  // UTC+8
constexpr int64_t kDayMs = 86400000;
constexpr int64_t kGridStartDay = 18692;  // 2021-03-06 in UTC+8

// Empty unless a test has set a source. Built on first use, so it does not depend on the order of
// static initialisation.
std::function<double()>& clockOverride() {
    static std::function<double()> f;
    return f;
}

double steadySinceFirstUse() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes milliseconds since 1970. The shift makes the number change at midnight in UTC+8, which is
// 16:00 UTC: 57600000 + 28800000 = 86400000, day 1.
int64_t gridDay(int64_t ms) {
    return (ms + kGridOffsetMs) / kDayMs;
}

// Cursor over the text being parsed.
struct Scan {
    // Held by reference, so the text must outlive the cursor.
    const std::string& s;
    size_t i = 0;
    bool done() const { return i == s.size(); }
    bool take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& out) {
        size_t start = i;
        out = 0;
        // Stops after maxDigits and leaves further digits to the next step, which then fails on
        // them. Digits already read stay consumed even when the result is false.
        while (i < s.size() && static_cast<int>(i - start) < maxDigits &&
               std::isdigit(static_cast<unsigned char>(s[i])))
            out = out * 10 + (s[i++] - '0');
        return static_cast<int>(i - start) >= minDigits;
    }
};

// Tries year, month, day first, then month/day/year. For "3/6/2021" the four-digit year fails, the
// cursor goes back, and the second form reads month 3, day 6.
bool parseDate(Scan& sc, int& y, int& m, int& d) {
    size_t start = sc.i;
    if (sc.number(4, 4, y)) {
        char sep = sc.i < sc.s.size() ? sc.s[sc.i] : '\0';
        // The same separator must stand in both places, so "2021-03/06" is refused.
        if ((sep == '-' || sep == '/') && sc.take(sep) && sc.number(1, 2, m) && sc.take(sep) &&
            sc.number(1, 2, d))
            return true;
    }
    sc.i = start;
    return sc.number(1, 2, m) && sc.take('/') && sc.number(1, 2, d) && sc.take('/') &&
           sc.number(4, 4, y);
}

// Seconds are optional, and so is a fraction after them; what was left out keeps the caller's
// zero.
bool parseTime(Scan& sc, int& h, int& mi, int& s, int64_t& fracTicks) {
    if (!(sc.number(1, 2, h) && sc.take(':') && sc.number(2, 2, mi))) return false;
    if (!sc.take(':')) return true;
    if (!sc.number(2, 2, s)) return false;
    if (sc.take('.')) {
        int64_t scale = DateTime::kTicksPerSecond;
        int digits = 0;
        while (!sc.done() && std::isdigit(static_cast<unsigned char>(sc.s[sc.i]))) {
            // Seven digits fill a tick: ".25" adds 2 * 1000000 + 5 * 100000 = 2500000. Further
            // digits are read past without rounding.
            if (digits++ < 7) {
                scale /= 10;
                fracTicks += (sc.s[sc.i] - '0') * scale;
            }
            ++sc.i;
        }
        if (digits == 0) return false;
    }
    return true;
}
}  // namespace

double TimeUtil::now() {
    double real;
    if (clockOverride()) {
        real = clockOverride()();
    } else if (World* w = World::Current()) {
        real = w->realtimeSinceStartup();
    } else {
        real = steadySinceFirstUse();
    }
    // The platform reports this clock as a 32-bit float.
    return static_cast<double>(static_cast<float>(real));
}

void TimeUtil::SetServerTime(int64_t serverTimeMS) {
    // The integer division drops the milliseconds: 1999 becomes 1.
    serverTimeStamp = static_cast<double>(serverTimeMS / 1000);
    // Must be set before GetRealDateTime, which measures the elapsed time from it.
    realtimeSinceStartup = now();
    DateTime d = GetRealDateTime();
    // Starting from the new day and minute makes IsNextDay and IsNextMinute report only changes
    // after this sync.
    currentDay = d.Day();
    currentMinute = d.Minute();
}

double TimeUtil::GetRealtimeSinceStartup() {
    return now() - realtimeSinceStartup;
}

// Elapsed time is cut to whole seconds: a stamp of 1000 with 2.9 seconds elapsed gives 1002.
// Without a server time the count starts at 0.
int64_t TimeUtil::GetRealDateTimeStamp() {
    return static_cast<int64_t>(serverTimeStamp) +
           static_cast<int32_t>(std::trunc(GetRealtimeSinceStartup()));
}

double TimeUtil::GetRealTimeStamp() {
    if (serverTimeStamp == 0) return 0;
    return serverTimeStamp + GetRealtimeSinceStartup();
}

DateTime TimeUtil::GetRealDateTime() {
    double s = serverTimeStamp + static_cast<int32_t>(std::trunc(GetRealtimeSinceStartup()));
    char buf[32];
    // Prints plain digits with no exponent or decimal point, the form StampToDateTime accepts.
    std::snprintf(buf, sizeof buf, "%.0f", s);
    return StampToDateTime(buf);
}

DateTime TimeUtil::StampToDateTime(const std::string& timeStamp) {
    // Seconds become 100 ns ticks by appending seven zeros, as the text says.
    std::string ticksText = timeStamp + "0000000";
    int64_t ticks = 0;
    const char* first = ticksText.data();
    const char* last = first + ticksText.size();
    auto [end, ec] = std::from_chars(first, last, ticks);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("time stamp '" + timeStamp + "' is out of range");
    // A partly numeric text stops before its end and is refused. The empty stamp needs its own
    // test, since the zeros alone would parse as 0.
    if (ec != std::errc() || end != last || timeStamp.empty())
        throw std::invalid_argument("time stamp '" + timeStamp + "' is not a whole number");
    return EpochUtc.AddTicks(ticks).ToLocalTime();
}

int64_t TimeUtil::GetTimeStamp(const DateTime& dt) {
    // Both sides are local readings, so this is the distance on the local clock from the epoch's
    // own local time.
    int64_t diff = dt.ToLocalTime().ticks - EpochUtc.ToLocalTime().ticks;
    int64_t q = diff / DateTime::kTicksPerMillisecond;
    int64_t r = diff % DateTime::kTicksPerMillisecond;
    // Makes the remainder non-negative for the rounding below: a difference of -1 tick becomes q =
    // -1, r = 9999, and then rounds up to 0.
    if (r < 0) {
        r += DateTime::kTicksPerMillisecond;
        --q;
    }
    // Nearest millisecond, an exact half to the even neighbour.
    const int64_t half = DateTime::kTicksPerMillisecond / 2;
    // 15000 ticks give q = 1 with an exact half and go up to 2; 25000 give q = 2 and stay.
    if (r > half || (r == half && (q % 2 != 0))) ++q;
    return q;
}

// Gives local time for readable text and MinValue for anything else, so callers get no exception
// for a bad date. A date without a time means midnight.
DateTime TimeUtil::StrToDate(const std::string& str) {
    size_t b = 0, e = str.size();
    while (b < e && std::isspace(static_cast<unsigned char>(str[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(str[e - 1]))) --e;
    if (b == e) return DateTime::MinValue();
    std::string text = str.substr(b, e - b);
    Scan sc{text};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int64_t frac = 0;
    if (!parseDate(sc, y, mo, d)) return DateTime::MinValue();
    if (!sc.done()) {
        if (!(sc.take('T') || sc.take(' '))) return DateTime::MinValue();
        // Further spaces between date and time are skipped.
        while (sc.take(' ')) {
        }
        if (!parseTime(sc, h, mi, s, frac) || !sc.done()) return DateTime::MinValue();
    }
    // The parser checks digit counts only: "2021-02-30" gets here and FromCivil throws.
    try {
        return DateTime::FromCivil(y, mo, d, h, mi, s, DateTime::Kind::Local).AddTicks(frac);
    } catch (const std::out_of_range&) {
        return DateTime::MinValue();
    }
}

// Unreadable text is not an error here: it gives the stamp of MinValue, a large negative number.
int64_t TimeUtil::StrToTimeStamp(const std::string& str) {
    return GetTimeStamp(StrToDate(str));
}

int TimeUtil::GetCurDays() {
    // Seconds are turned into milliseconds for the grid; the start day itself counts as 0.
    return static_cast<int>(gridDay(GetRealDateTimeStamp() * 1000) - kGridStartDay);
}

// Both arguments are in milliseconds, and the result is positive when tm1 is on the later day.
// Grid days are compared, not hours: two stamps a minute apart across the grid's midnight give 1.
int TimeUtil::GetTimeStampOffset(int64_t tm1, int64_t tm2) {
    return static_cast<int>(gridDay(tm1) - gridDay(tm2));
}

int TimeUtil::GetCurDaysFrom(int64_t tm2) {
    return static_cast<int>(gridDay(GetRealDateTimeStamp() * 1000) - gridDay(tm2));
}

// Compares with the day kept in the store, so the answer outlasts a restart; saving it makes the
// next call return false. currentDay moves only through SetServerTime and IsNextDay, apart from
// the reset.
bool TimeUtil::IsOtherDay() {
    SettingsStore& store = Settings::Get();
    if (store.GetInt("IsOtherDay", 0) == currentDay) return false;
    store.SetInt("IsOtherDay", currentDay);
    return true;
}

// True once per change of day, as the new day is kept at once. This also moves the day that
// IsOtherDay compares.
bool TimeUtil::IsNextDay() {
    if (serverTimeStamp == 0) return false;
    int d = GetRealDateTime().Day();
    if (d == currentDay) return false;
    currentDay = d;
    return true;
}

bool TimeUtil::IsNextMinute() {
    if (serverTimeStamp == 0) return false;
    int m = GetRealDateTime().Minute();
    if (m == currentMinute) return false;
    currentMinute = m;
    return true;
}

// The boundaries are dates at midnight without a zone, as a "yyyy-MM-dd" text read back.
DateTime TimeUtil::GetWeekFirstDaySun(const DateTime& datetime) const {
    // Sunday is 0, so a Wednesday, 3, goes back three days.
    DateTime d = datetime.AddDays(-datetime.DayOfWeek()).Date();
    return {d.ticks, DateTime::Kind::Unspecified};
}

DateTime TimeUtil::GetWeekLastDaySat(const DateTime& datetime) {
    DateTime d = datetime.AddDays(6 - datetime.DayOfWeek()).Date();
    return {d.ticks, DateTime::Kind::Unspecified};
}

std::string TimeUtil::GetWeekFirstDayMon(const DateTime& datetime) {
    int dow = datetime.DayOfWeek();
    // Weeks run from Monday here, so a Sunday goes back six days to the week it closes; a
    // Wednesday goes 1 - 3 = -2.
    return datetime.AddDays(dow == 0 ? -6 : 1 - dow).DateString();
}

std::string TimeUtil::GetWeekLastDaySun(const DateTime& datetime) {
    int dow = datetime.DayOfWeek();
    // A Sunday is already the last day; a Wednesday adds 7 - 3 = 4.
    return datetime.AddDays(dow == 0 ? 0 : 7 - dow).DateString();
}

DateTime TimeUtil::GetCurrentMonthLastDay(const DateTime& dateTime) {
    // One day before the first of the next month, so month lengths and leap years need no cases:
    // any day in February 2024 gives March 1 less a day, the 29th.
    return DateTime::FromCivil(dateTime.Year(), dateTime.Month(), 1).AddMonths(1).AddDays(-1);
}

// An empty function removes the override, and now() goes back to the real clocks.
void TimeUtil::SetRealtimeSourceForTests(std::function<double()> source) {
    clockOverride() = std::move(source);
}

void TimeUtil::ResetForTests() {
    serverTimeStamp = 0;
    realtimeSinceStartup = 0;
    currentDay = 0;
    currentMinute = 0;
    clockOverride() = nullptr;
}
