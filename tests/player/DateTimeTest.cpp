// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "player/DateTime.h"

namespace {
// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string because setenv may overwrite the storage getenv points to. If TZ
        // was unset, old_ stays empty, and the destructor then removes the variable instead of
        // setting it.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own copy of the zone rules, so it has to reread TZ after the
        // restore too.
        tzset();
    }

  private:
    std::optional<std::string> old_;
};
using K = DateTime::Kind;
}  // namespace

TEST(DateTimeTest, CivilFieldsRoundTrip) {
    std::mt19937_64 rng(42);
    for (int n = 0; n < 2000; ++n) {
        // The remainder is taken on unsigned values, so ticks lies between 0 and kMaxTicks - 1 and
        // cannot be negative.
        int64_t ticks = static_cast<int64_t>(rng() % static_cast<uint64_t>(DateTime::kMaxTicks));
        DateTime d{ticks, K::Unspecified};
        DateTime back =
            DateTime::FromCivil(d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second());
        // The rebuilt date has whole seconds only, so the expected value drops the ticks below a
        // second.
        ASSERT_EQ(back.ticks, ticks - ticks % DateTime::kTicksPerSecond) << d.ToString();
    }
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
}

TEST(DateTimeTest, DayOfWeekAndLeapYears) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).DayOfWeek(), 1);             // a Monday
    EXPECT_EQ(DateTime::FromCivil(2021, 3, 3).DayOfWeek(), 3);          // Wednesday
    EXPECT_EQ(DateTime::FromCivil(2021, 3, 7, 23, 59).DayOfWeek(), 0);  // Sunday
    EXPECT_EQ(DateTime::FromCivil(2000, 2, 29).DayOfWeek(), 2);
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    // Divisible by 100 but not by 400, unlike 2000.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_THROW(DateTime::FromCivil(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::FromCivil(2023, 1, 1, 24), std::out_of_range);
}

TEST(DateTimeTest, AddMonthsClampsToTheMonthsLength) {
    // The day is held to the length of the target month, so 31 January plus one month gives the
    // 29th or the 28th of February. Going back 13 months from January 2021 crosses two year
    // boundaries and lands in December 2019.
    struct Case {
        int y, m, d, add;
        std::string want;
    } cases[] = {
        {2024, 1, 31, 1, "2024-02-29"},   {2023, 1, 31, 1, "2023-02-28"},
        {2024, 3, 31, -1, "2024-02-29"},  {2021, 12, 15, 1, "2022-01-15"},
        {2021, 1, 15, -13, "2019-12-15"}, {2021, 5, 31, 0, "2021-05-31"},
    };
    for (auto& c : cases)
        EXPECT_EQ(DateTime::FromCivil(c.y, c.m, c.d).AddMonths(c.add).DateString(), c.want);
    // Only the date is clamped; the time of day is carried over.
    EXPECT_EQ(DateTime::FromCivil(2021, 1, 31, 13, 14, 15).AddMonths(1).ToString(),
              "2021-02-28 13:14:15");
    // The result would fall in the year 10000, past the supported range.
    EXPECT_THROW(DateTime::FromCivil(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTimeTest, LocalAndUniversalFollowTheTimeZoneRules) {
    // A POSIX rule: five hours behind UTC, and four from the second Sunday in March to the first
    // Sunday in November. Noon UTC is therefore 08:00 in July and 07:00 in January. Writing the
    // rule out makes the test independent of the machine's zone. It must be in place before the
    // first conversion.
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    DateTime summer = DateTime::FromCivil(2021, 7, 1, 12, 0, 0, K::Utc);
    DateTime winter = DateTime::FromCivil(2021, 1, 1, 12, 0, 0, K::Utc);
    EXPECT_EQ(summer.ToLocalTime().ToString(), "2021-07-01 08:00:00");
    EXPECT_EQ(winter.ToLocalTime().ToString(), "2021-01-01 07:00:00");
    EXPECT_EQ(summer.ToLocalTime().kind, K::Local);
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime().ticks, summer.ticks);
    // Unspecified is taken as UTC on the way to local time and as local on the way back.
    DateTime plain = DateTime::FromCivil(2021, 1, 1, 12, 0, 0);
    EXPECT_EQ(plain.ToLocalTime().ToString(), "2021-01-01 07:00:00");
    EXPECT_EQ(plain.ToUniversalTime().ToString(), "2021-01-01 17:00:00");
    // Conversions to the clock a value is already on change nothing.
    DateTime local = DateTime::FromCivil(2021, 1, 1, 12, 0, 0, K::Local);
    EXPECT_EQ(local.ToLocalTime().ticks, local.ticks);
    EXPECT_EQ(winter.ToUniversalTime().ticks, winter.ticks);
}
