// SPDX-License-Identifier: MIT
// A run's date is stored in UTC and shown in local time in the language's own format; dates
// of earlier versions (local, or the unset clock's 1970) and unreadable ones are handled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "localisation/i18n.h"
#include "localisation/langs.h"
#include "player/RunRecords.h"
#include "ui/PanelRecords.h"
#include "ui/ShellFixture.h"

class PanelRecordsTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        setenv("TZ", "<+08>-8", 1);
        tzset();
        langs::ResetForTests();
        langs::Init();
    }
    void TearDown() override {
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        langs::ResetForTests();
        ShellFixture::TearDown();
    }
    std::optional<std::string> oldTz_;
};

TEST_F(PanelRecordsTest, DatesShowInLocalTimeInEachLanguage) {
    struct Case {
        const char* stored;
        const char* english;
        const char* malay;
        const char* filipino;
    } cases[] = {
        // UTC, 8 hours behind the device: the next day locally.
        {"2027-01-02T17:01:09Z", "3 Jan 2027 01:01", "3 Jan 2027 01:01", "Ene 3, 2027 01:01"},
        {"2027-08-31T15:59:00Z", "31 Aug 2027 23:59", "31 Ogo 2027 23:59", "Ago 31, 2027 23:59"},
        {"2026-03-09T00:00:00Z", "9 Mar 2026 08:00", "9 Mac 2026 08:00", "Mar 9, 2026 08:00"},
        // An earlier version's local time is shown as it was written.
        {"2026-12-05 10:30", "5 Dec 2026 10:30", "5 Dis 2026 10:30", "Dis 5, 2026 10:30"},
        // The unset clock of earlier versions, and dates that cannot be read.
        {"1970-01-01 08:00", "-", "-", "-"},
        {"1970-01-01T00:00:00Z", "-", "-", "-"},
        {"", "-", "-", "-"},
        {"yesterday", "-", "-", "-"},
        {"2027-13-01T00:00:00Z", "-", "-", "-"},
        {"2027-02-30 10:00", "-", "-", "-"},
        {"2027-01-02T17:01:09Z!", "-", "-", "-"},
        {"2027-01-02 17:01:09", "-", "-", "-"},
    };
    for (const Case& c : cases)
        for (auto [lang, want] : {std::pair{"english", c.english}, std::pair{"malay", c.malay},
                                  std::pair{"filipino", c.filipino}}) {
            i18n::language = lang;
            EXPECT_EQ(PanelRecords::ShownDate(c.stored), want) << c.stored << " in " << lang;
        }
}

TEST_F(PanelRecordsTest, ARunIsStampedByTheDevicesClockInUtc) {
    std::time_t before = std::time(nullptr);
    std::string stamp = RunRecords::Stamp(DateTime::UtcNow());
    std::time_t after = std::time(nullptr);
    auto read = RunRecords::ReadStamp(stamp);
    ASSERT_TRUE(read) << stamp;
    EXPECT_EQ(read->kind, DateTime::Kind::Utc);
    int64_t secs = (read->ticks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
    EXPECT_GE(secs, before - 1) << stamp;
    EXPECT_LE(secs, after) << stamp;
    ASSERT_EQ(stamp.size(), 20u);
    EXPECT_EQ(stamp.back(), 'Z');
    // The stored text is UTC whatever the zone: a local moment is converted first.
    EXPECT_EQ(RunRecords::Stamp(DateTime::FromCivil(2027, 1, 3, 1, 1, 9, DateTime::Kind::Local)),
              "2027-01-02T17:01:09Z");
}
