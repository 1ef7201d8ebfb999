// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "player/DateTime.h"

// Calendar helpers: a server time anchored once from outside and advanced with the device's
// real-time clock, timestamps to dates and back, day counts in a fixed UTC+8 day grid, day and
// minute rollovers, and week and month boundaries. Dates come back in the device's local time.
//
// Units: seconds since 1970-01-01 UTC for stamps (`GetRealDateTimeStamp`, the text given to
// `StampToDateTime`), milliseconds for `SetServerTime`, `GetTimeStamp`, `StrToTimeStamp` and
// the arguments of the day-count helpers.
class TimeUtil {
  public:
    static void SetServerTime(int64_t serverTimeMS);
    // Seconds of real time since the last anchor (since program start before any).
    static double GetRealtimeSinceStartup();
    static int64_t GetRealDateTimeStamp();
    // 0 until a server time is given.
    static double GetRealTimeStamp();
    static DateTime GetRealDateTime();
    // `timeStamp` is a plain whole number of seconds; anything else throws
    // std::invalid_argument, a stamp beyond the calendar std::out_of_range.
    static DateTime StampToDateTime(const std::string& timeStamp);
    static int64_t GetTimeStamp(const DateTime& dt);
    // Accepts "yyyy-MM-dd", "yyyy/MM/dd", "MM/dd/yyyy", each optionally followed by " HH:mm",
    // " HH:mm:ss" (or "T" instead of the space, and a fraction of a second), month, day and
    // hour with one or two digits. Anything else gives the minimum date-time.
    static DateTime StrToDate(const std::string& str);
    static int64_t StrToTimeStamp(const std::string& str);

    // Day numbers in UTC+8: (ms + 8 h) / 1 day.
    static int GetCurDays();  // counted from 2021-03-06
    static int GetTimeStampOffset(int64_t tm1, int64_t tm2);
    static int GetCurDaysFrom(int64_t tm2);

    // True when the recorded day of the month differs from the stored "IsOtherDay" (which it
    // then becomes).
    static bool IsOtherDay();
    static bool IsNextDay();
    static bool IsNextMinute();

    // Weeks from Sunday to Saturday.
    DateTime GetWeekFirstDaySun(const DateTime& datetime) const;
    static DateTime GetWeekLastDaySat(const DateTime& datetime);
    // Weeks from Monday to Sunday, as "yyyy-MM-dd".
    static std::string GetWeekFirstDayMon(const DateTime& datetime);
    static std::string GetWeekLastDaySun(const DateTime& datetime);
    static DateTime GetCurrentMonthLastDay(const DateTime& dateTime);

    // Replaces the real-time clock (seconds since program start); null restores it. The real
    // clock cannot be stepped, so tests of rollovers drive their own.
    static void SetRealtimeSourceForTests(std::function<double()> source);
    // Back to the never-anchored state with the real clock. The fields are class-level and
    // would otherwise carry one test's anchor into the next.
    static void ResetForTests();

  private:
    static double now();

    static double serverTimeStamp;
    static double realtimeSinceStartup;
    static const DateTime EpochUtc;
    static int currentDay;
    static int currentMinute;
};
