// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, with the clock it is read on: local time of the device, UTC,
// or unspecified (a wall-clock value that names no zone). Conversions between local time and
// UTC go through the platform's time zone rules (the TZ environment on desktop).
struct DateTime {
    enum class Kind { Unspecified, Utc, Local };

    static constexpr int64_t kTicksPerSecond = 10000000;
    static constexpr int64_t kTicksPerMillisecond = 10000;
    static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    // 1970-01-01 00:00:00 in ticks.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;

    int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    // 0001-01-01 00:00:00, unspecified.
    static DateTime MinValue() { return {}; }
    // The device's real clock, in UTC (not the game's server time, which is anchored only when
    // a server gives it).
    static DateTime UtcNow();
    // Out-of-range fields throw std::out_of_range.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, Kind kind = Kind::Unspecified);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // Sunday 0 ... Saturday 6
    DateTime Date() const;  // the same day at 00:00:00, same kind

    DateTime AddTicks(int64_t t) const;
    DateTime AddSeconds(int64_t s) const { return AddTicks(s * kTicksPerSecond); }
    DateTime AddDays(int days) const { return AddTicks(days * kTicksPerDay); }
    // Same day of another month, clamped to that month's length.
    DateTime AddMonths(int months) const;

    // Local is kept as it is; UTC and unspecified are taken as UTC.
    DateTime ToLocalTime() const;
    // UTC is kept as it is; local and unspecified are taken as local.
    DateTime ToUniversalTime() const;

    // "yyyy-MM-dd"
    std::string DateString() const;
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    // Equal when they hold the same ticks, whatever their kinds (as wall-clock values).
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
};
