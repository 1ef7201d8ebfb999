// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"
#include "player/TimeUtil.h"

namespace {
using K = DateTime::Kind;

// Milliseconds since the epoch of a UTC wall time.
int64_t utcMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // Ticks are 100 ns long, so 10000 of them make a millisecond. One second past the epoch is
    // 10,000,000 ticks, which gives 1000.
    return (DateTime::FromCivil(y, mo, d, h, mi, s).ticks - DateTime::kUnixEpochTicks) / 10000;
}

}  // namespace

// A fixed time zone and a hand-driven real-time clock, so every machine sees the same dates.
class TimeUtilTest : public ::testing::Test {
  protected:
    // POSIX zone strings give the offset to add to local time to reach UTC, so the sign is turned
    // round: "-8" here means UTC+8.
    void SetUp() override { setZone("<+08>-8"); }
    // The clock source installed by the constructor captures this fixture, so TimeUtil is reset
    // while the fixture still exists.
    void TearDown() override {
        TimeUtil::ResetForTests();
        // A variable that was not set is removed again rather than set to an empty string, which
        // would be a different state.
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own reading of TZ; without this call later tests could go on
        // with the test's zone.
        tzset();
    }
    // May be called again in the middle of a test to move the device to another zone. TearDown
    // puts back the value from before the first call.
    void setZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // The constructor runs before SetUp, so the TZ value saved here is the one from outside the
    // test, not the zone SetUp sets.
    TimeUtilTest() {
        // Copied into a string because the pointer from getenv may no longer hold after a later
        // setenv.
        if (const char* old = std::getenv("TZ")) oldTz_ = old;
        auto store = std::make_unique<MemorySettingsStore>();
        // The raw pointer is taken before ownership moves to Settings, and is good only for as
        // long as Settings keeps this store.
        store_ = store.get();
        Settings::Install(std::move(store));
        TimeUtil::ResetForTests();
        // The lambda reads clock_ afresh on each call, so a test moves time on just by assigning
        // clock_.
        TimeUtil::SetRealtimeSourceForTests([this] { return clock_; });
    }

    // Seconds on the fake real-time clock.
    double clock_ = 0;
    MemorySettingsStore* store_;
    // Empty when TZ was not set at all before the test.
    std::optional<std::string> oldTz_;
};

// Milliseconds are divided by 1000 and the rest is dropped: 1615046400999 gives 1615046400. A
// negative stamp shows the direction, since -1999 gives -1 where rounding down would give -2.
TEST_F(TimeUtilTest, ServerTimeKeepsWholeSecondsTruncatedTowardZero) {
    clock_ = 50;
    TimeUtil::SetServerTime(1615046400999);
    EXPECT_EQ(TimeUtil::GetRealDateTimeStamp(), 1615046400);
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), 1615046400.0);
    TimeUtil::SetServerTime(-1999);
    EXPECT_EQ(TimeUtil::GetRealDateTimeStamp(), -1);
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), -1.0);
}

// SetServerTime ties the server's time to the clock's reading at that moment, and later reads add
// what the clock has gained since. Here that is 102.75 - 100 = 2.75 s; the integer stamp drops the
// .75 and the double keeps it.
TEST_F(TimeUtilTest, ServerTimeAdvancesWithTheRealClock) {
    clock_ = 100;
    TimeUtil::SetServerTime(1615046400000);
    clock_ = 102.75;
    // Counts from the last SetServerTime, not from the clock's zero, so the answer is 2.75 and not
    // 102.75.
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealtimeSinceStartup(), 2.75);
    EXPECT_EQ(TimeUtil::GetRealDateTimeStamp(), 1615046402);
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), 1615046402.75);
    // 2021-03-06 16:00:02 UTC is 2021-03-07 00:00:02 at UTC+8.
    DateTime now = TimeUtil::GetRealDateTime();
    EXPECT_EQ(now.ToString(), "2021-03-07 00:00:02");
    EXPECT_EQ(now.kind, K::Local);
}

// A float has 24 significant bits. 16777217 lies halfway between two floats and rounds to the even
// one, 16777216, so after this long the time moves in steps larger than a second.
TEST_F(TimeUtilTest, RealClockIsReadAsA32BitFloat) {
    clock_ = 0;
    TimeUtil::SetServerTime(1000);
    clock_ = 16777217.0;  // 2^24 + 1 has no float of its own
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealtimeSinceStartup(), 16777216.0);
}

// With no SetServerTime call the two stamps differ: the fractional one stays at 0, while the
// whole-second one adds the clock's 5 s to the epoch. The date follows the latter, shown at UTC+8.
TEST_F(TimeUtilTest, BeforeAnyAnchorTheClockRunsFromTheEpoch) {
    clock_ = 5;
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), 0.0);
    EXPECT_EQ(TimeUtil::GetRealDateTimeStamp(), 5);
    EXPECT_EQ(TimeUtil::GetRealDateTime().ToString(), "1970-01-01 08:00:05");
    // With no server time set there is no rollover to report, so both checks answer false.
    EXPECT_FALSE(TimeUtil::IsNextDay());
    EXPECT_FALSE(TimeUtil::IsNextMinute());
}

// Day 0 begins at 2021-03-06 00:00 in UTC+8, which is 16:00 UTC on the 5th. One second earlier is
// already day -1, so the division rounds down; truncation would give 0 on both sides of the
// origin.
TEST_F(TimeUtilTest, DayGridStartsAtMidnightUtcPlus8) {
    struct Case {
        int64_t ms;
        int days;
    } cases[] = {
        {utcMs(2021, 3, 5, 16, 0, 0), 0},   {utcMs(2021, 3, 6, 15, 59, 59), 0},
        {utcMs(2021, 3, 6, 16, 0, 0), 1},   {utcMs(2021, 3, 5, 15, 59, 59), -1},
        {utcMs(2022, 3, 5, 16, 0, 0), 365},
    };
    for (auto& c : cases) {
        TimeUtil::SetServerTime(c.ms);
        EXPECT_EQ(TimeUtil::GetCurDays(), c.days) << c.ms;
    }
    // The grid is UTC+8 whatever the device's zone.
    setZone("<-05>5");
    // The time is set again under the new zone, so a dependence on the zone would show whether it
    // lay in the setting or in the reading.
    TimeUtil::SetServerTime(utcMs(2021, 3, 6, 16, 0, 0));
    EXPECT_EQ(TimeUtil::GetCurDays(), 1);
}

// The offset is the first stamp's day number minus the second's, not the elapsed time. One second
// across midnight UTC+8 counts as 1, while 23:59:59 within one day counts as 0.
TEST_F(TimeUtilTest, DayOffsetsBetweenStamps) {
    EXPECT_EQ(TimeUtil::GetTimeStampOffset(utcMs(2021, 3, 6, 16), utcMs(2021, 3, 6, 15, 59, 59)),
              1);
    EXPECT_EQ(TimeUtil::GetTimeStampOffset(utcMs(2021, 3, 6, 15, 59, 59), utcMs(2021, 3, 5, 16)),
              0);
    EXPECT_EQ(TimeUtil::GetTimeStampOffset(utcMs(2021, 3, 1), utcMs(2021, 3, 8)), -7);
    TimeUtil::SetServerTime(utcMs(2021, 3, 10, 12));
    // Now is 20:00 on the 10th in UTC+8, day 4 of the grid; the argument is midnight on the 7th,
    // day 1, so the result is 4 - 1 = 3.
    EXPECT_EQ(TimeUtil::GetCurDaysFrom(utcMs(2021, 3, 6, 16)), 3);  // the 7th to the 10th
    // This stamp is 23:59 on the 10th, later than now but on the same day.
    EXPECT_EQ(TimeUtil::GetCurDaysFrom(utcMs(2021, 3, 10, 15, 59)), 0);
}

// The anchor pairs clock 10 with 23:59:30, so each reading below stands for 23:59:30 plus clock_ -
// 10 seconds. A check that finds a new day or minute records it, which is why the same question
// asked again at once answers false.
TEST_F(TimeUtilTest, NextDayAndNextMinuteRollOverOnce) {
    clock_ = 10;
    TimeUtil::SetServerTime(utcMs(2021, 3, 15, 15, 59, 30));  // 23:59:30 on the 15th, UTC+8
    EXPECT_FALSE(TimeUtil::IsNextDay());
    EXPECT_FALSE(TimeUtil::IsNextMinute());
    clock_ = 29.9;  // 23:59:49
    EXPECT_FALSE(TimeUtil::IsNextDay());
    EXPECT_FALSE(TimeUtil::IsNextMinute());
    clock_ = 40.5;  // 00:00:00 on the 16th
    EXPECT_TRUE(TimeUtil::IsNextDay());
    EXPECT_FALSE(TimeUtil::IsNextDay());
    // Day and minute are recorded separately: the day check above did not use up the minute's
    // rollover.
    EXPECT_TRUE(TimeUtil::IsNextMinute());
    EXPECT_FALSE(TimeUtil::IsNextMinute());
    clock_ = 100.5;  // 00:01:00
    EXPECT_FALSE(TimeUtil::IsNextDay());
    EXPECT_TRUE(TimeUtil::IsNextMinute());
}

// IsOtherDay compares the day of the month TimeUtil has recorded with the integer stored under
// "IsOtherDay", and stores the recorded day when they differ. It does not read the clock for this,
// so its answer changes only after SetServerTime or a rollover check has recorded another day.
TEST_F(TimeUtilTest, OtherDayComparesTheRecordedDayWithTheStoredOne) {
    EXPECT_FALSE(TimeUtil::IsOtherDay());  // fresh install: 0 equals the default 0
    // Equal days cause no write, so the key stays absent.
    EXPECT_FALSE(store_->HasKey("IsOtherDay"));

    // 04:00 UTC is noon on the 15th at UTC+8, far from midnight on either side.
    TimeUtil::SetServerTime(utcMs(2021, 3, 15, 4));
    EXPECT_TRUE(TimeUtil::IsOtherDay());
    EXPECT_EQ(store_->GetInt("IsOtherDay", 0), 15);
    EXPECT_FALSE(TimeUtil::IsOtherDay());

    // The day compared is the recorded one: past midnight it still reads the 15th ...
    clock_ = 86400;
    EXPECT_FALSE(TimeUtil::IsOtherDay());
    // ... until a rollover check records the 16th.
    EXPECT_TRUE(TimeUtil::IsNextDay());
    EXPECT_TRUE(TimeUtil::IsOtherDay());
    EXPECT_FALSE(TimeUtil::IsOtherDay());

    // A later run on the same day: the stored day survives, so no second "other day".
    TimeUtil::ResetForTests();
    // The source is installed again after the reset, in the constructor's order, so that time
    // still follows clock_.
    TimeUtil::SetRealtimeSourceForTests([this] { return clock_; });
    TimeUtil::SetServerTime(utcMs(2021, 3, 16, 9));
    EXPECT_FALSE(TimeUtil::IsOtherDay());
}

// Two kinds of week are checked: Sunday to Saturday, given as dates, and Monday to Sunday, given
// as strings. Sunday 2021-03-07 tells them apart, as it opens the week of the 7th to the 13th in
// the first and closes the week of the 1st to the 7th in the second. The last case crosses a
// year's end.
TEST_F(TimeUtilTest, WeekBoundaries) {
    TimeUtil util;
    struct Case {
        DateTime day;
        std::string sun, sat, mon, sunEnd;
    } cases[] = {
        {DateTime::FromCivil(2021, 3, 3, 18, 45, 0, K::Local), "2021-02-28 00:00:00",
         "2021-03-06 00:00:00", "2021-03-01", "2021-03-07"},
        {DateTime::FromCivil(2021, 3, 7), "2021-03-07 00:00:00", "2021-03-13 00:00:00",
         "2021-03-01", "2021-03-07"},
        {DateTime::FromCivil(2021, 3, 6, 23, 59, 59), "2021-02-28 00:00:00", "2021-03-06 00:00:00",
         "2021-03-01", "2021-03-07"},
        {DateTime::FromCivil(2021, 1, 1), "2020-12-27 00:00:00", "2021-01-02 00:00:00",
         "2020-12-28", "2021-01-03"},
    };
    for (auto& c : cases) {
        DateTime sun = util.GetWeekFirstDaySun(c.day);
        DateTime sat = TimeUtil::GetWeekLastDaySat(c.day);
        EXPECT_EQ(sun.ToString(), c.sun) << c.day.ToString();
        EXPECT_EQ(sat.ToString(), c.sat) << c.day.ToString();
        // The time of day is cut to midnight and the kind is dropped, even for the first case,
        // which goes in as Local.
        EXPECT_EQ(sun.kind, K::Unspecified);
        EXPECT_EQ(sat.kind, K::Unspecified);
        EXPECT_EQ(TimeUtil::GetWeekFirstDayMon(c.day), c.mon) << c.day.ToString();
        EXPECT_EQ(TimeUtil::GetWeekLastDaySun(c.day), c.sunEnd) << c.day.ToString();
    }
}

// 2024 is a leap year, while 1900 divides by 100 but not by 400 and so has 28 days in February.
// The December case must stay in its own year, and its time of day is cut off.
TEST_F(TimeUtilTest, LastDayOfTheMonth) {
    struct Case {
        DateTime in;
        std::string want;
    } cases[] = {
        {DateTime::FromCivil(2024, 2, 10), "2024-02-29 00:00:00"},
        {DateTime::FromCivil(2023, 2, 10), "2023-02-28 00:00:00"},
        {DateTime::FromCivil(1900, 2, 1), "1900-02-28 00:00:00"},
        {DateTime::FromCivil(2021, 12, 31, 23, 59, 59), "2021-12-31 00:00:00"},
        {DateTime::FromCivil(2021, 4, 1), "2021-04-30 00:00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(TimeUtil::GetCurrentMonthLastDay(c.in).ToString(), c.want);
}

// Year-first dates take dashes or slashes, and slashed dates that end in the year are read month
// first, so 3/6/2021 is the 6th of March. One-digit parts and surrounding spaces are accepted, and
// a missing time means midnight.
TEST_F(TimeUtilTest, DateParserAcceptsTheCommonFormsAsLocalTime) {
    const std::pair<const char*, const char*> ok[] = {
        {"2021-03-06", "2021-03-06 00:00:00"},
        {"2021/03/06", "2021-03-06 00:00:00"},
        {"2021-3-6", "2021-03-06 00:00:00"},
        {"2021-03-06T13:45:10", "2021-03-06 13:45:10"},
        {"2021-03-06 13:45", "2021-03-06 13:45:00"},
        {"2021-03-06 13:45:10", "2021-03-06 13:45:10"},
        {"2021/03/06 7:05", "2021-03-06 07:05:00"},
        {"03/06/2021", "2021-03-06 00:00:00"},
        {"3/6/2021 13:45", "2021-03-06 13:45:00"},
        {"03/06/2021 13:45:10", "2021-03-06 13:45:10"},
        {"  2024-02-29  ", "2024-02-29 00:00:00"},
        {"2021-03-06T13:45:10.250", "2021-03-06 13:45:10"},
    };
    for (auto& [in, want] : ok) {
        DateTime d = TimeUtil::StrToDate(in);
        EXPECT_EQ(d.ToString(), want) << in;
        EXPECT_EQ(d.kind, K::Local) << in;
    }
    // ToString shows whole seconds only, so the fraction is checked in the ticks: 0.25 s of
    // 10,000,000 ticks is 2,500,000.
    EXPECT_EQ(TimeUtil::StrToDate("2021-03-06T13:45:10.250").ticks % DateTime::kTicksPerSecond,
              2500000);
}

// Failure is reported by value, not by an exception: the caller gets tick 0, the first moment of
// year 1. The whole text must match, so mixed separators, a two-digit year, an hour without
// minutes or a trailing Z fail, and 13/01/2021 is not retried as day first.
TEST_F(TimeUtilTest, DateParserGivesTheMinimumForAnythingElse) {
    for (const char* bad :
         {"", "   ", "hello", "2021-13-01", "2021-02-29", "2021-03-06 24:00", "2021-03-06 10:60",
          "2021-03-06 10:00:61", "2021-03/06", "21-03-06", "2021-03-06T", "2021-03-06 10",
          "2021-03-06x", "13/01/2021", "2021-03-06 10:00:00Z", "0000-01-01"}) {
        DateTime d = TimeUtil::StrToDate(bad);
        EXPECT_EQ(d.ticks, 0) << "'" << bad << "'";
        EXPECT_EQ(d.ToString(), "0001-01-01 00:00:00");
    }
}

// Stamps given as text are in seconds, while GetTimeStamp and StrToTimeStamp return milliseconds.
TEST_F(TimeUtilTest, StampsAndDatesConvertBothWays) {
    DateTime d = TimeUtil::StampToDateTime("1615046400");
    EXPECT_EQ(d.ToString(), "2021-03-07 00:00:00");
    EXPECT_EQ(d.kind, K::Local);
    // The epoch reads 08:00 at UTC+8, and an hour before that is 07:00.
    EXPECT_EQ(TimeUtil::StampToDateTime("-3600").ToString(), "1970-01-01 07:00:00");
    // The text must be a number to its end; leading digits are not enough.
    EXPECT_THROW(TimeUtil::StampToDateTime("12a"), std::invalid_argument);
    EXPECT_THROW(TimeUtil::StampToDateTime(""), std::invalid_argument);
    // A well-formed number, but some three million years of seconds, so the error is about range
    // and not about format.
    EXPECT_THROW(TimeUtil::StampToDateTime("99999999999999"), std::out_of_range);

    EXPECT_EQ(TimeUtil::GetTimeStamp(d), 1615046400000);
    // Local midnight on the 6th is 16:00 UTC on the 5th.
    EXPECT_EQ(TimeUtil::StrToTimeStamp("2021-03-06"), utcMs(2021, 3, 5, 16));
    // UTC and zone-less values are converted to local time first, so they read as UTC.
    EXPECT_EQ(TimeUtil::GetTimeStamp(DateTime::FromCivil(2021, 3, 6, 16, 0, 0, K::Utc)),
              utcMs(2021, 3, 6, 16));
    EXPECT_EQ(TimeUtil::GetTimeStamp(DateTime::FromCivil(2021, 3, 6, 16)), utcMs(2021, 3, 6, 16));
}

// At 10000 ticks to the millisecond, 15000 is 1.5 and goes to 2, while 25000 is 2.5 and also goes
// to 2. One tick past the half, 25001, goes to 3. Negative values mirror this.
TEST_F(TimeUtilTest, TimeStampRoundsHalvesToEven) {
    DateTime epoch{DateTime::kUnixEpochTicks, K::Utc};
    const std::pair<int64_t, int64_t> cases[] = {
        {15000, 2}, {25000, 2},   {25001, 3},   {4999, 0},
        {5000, 0},  {-15000, -2}, {-25000, -2}, {-5001, -1},
    };
    for (auto& [ticks, ms] : cases)
        EXPECT_EQ(TimeUtil::GetTimeStamp(epoch.AddTicks(ticks)), ms) << ticks;
}

TEST_F(TimeUtilTest, TimeStampMeasuresFromTheEpochOnTheLocalClock) {
    // In a zone with summer time the stamp of a summer date is the local wall-clock distance
    // from the epoch's local reading, an hour more than the UTC distance.
    setZone("EST5EDT,M3.2.0,M11.1.0");
    // In January the zone is five hours behind UTC, as it is at the epoch's reading, so noon gives
    // the true 17:00 UTC.
    EXPECT_EQ(TimeUtil::StrToTimeStamp("2021-01-15 12:00"), utcMs(2021, 1, 15, 17));
    // Noon in July is really 16:00 UTC, but the epoch's local reading uses the winter offset of
    // five hours, so the result is again 17:00.
    EXPECT_EQ(TimeUtil::StrToTimeStamp("2021-07-15 12:00"), utcMs(2021, 7, 15, 17));
}
