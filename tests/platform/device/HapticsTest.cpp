// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/Haptics.h"

namespace {

// Stands in for a controller's rumble; `motor` says whether one is connected.
class FakeMotor : public Haptics::Backend {
  public:
    // The list belongs to the test, because the fake itself is handed over to Haptics and the test
    // keeps no pointer to it.
    FakeMotor(std::vector<std::string>* calls, bool motor) : calls_(calls), motor_(motor) {}
    bool Vibrate(int64_t ms) override {
        calls_->push_back("vibrate " + std::to_string(ms));
        // The call is noted before the answer is given, so a test can tell "asked but nothing
        // connected" from "never asked".
        return motor_;
    }
    bool VibrateStandard() override {
        calls_->push_back("standard");
        return motor_;
    }
    bool ImpactLight() override {
        calls_->push_back("impact");
        return motor_;
    }
    // Preparing and releasing give no answer, so they cannot trigger the fallback to the log.
    void ImpactPrepare() override { calls_->push_back("prepare"); }
    void ImpactRelease() override { calls_->push_back("release"); }

  private:
    std::vector<std::string>* calls_;
    bool motor_;
};

class HapticsTest : public ::testing::Test {
  protected:
    // The record is class-level state; taking it empties it, so each test starts from nothing.
    void SetUp() override { Haptics::TakeRecorded(); }
    void TearDown() override {
        // The fake points at a vector local to the test, so it must not stay installed for later
        // requests.
        Haptics::SetBackend(nullptr);
        Haptics::TakeRecorded();
    }
    LogCapture log;
};

TEST_F(HapticsTest, RecordsEveryRequestWithMarkersForTheStandardAndTheImpact) {
    Haptics::Vibrate(25);
    Haptics::VibrateStandard();
    Haptics::ImpactPrepare();
    Haptics::ImpactLight();
    Haptics::ImpactRelease();
    Haptics::Vibrate(800);
    // Six calls leave four entries: prepare and release are not recorded, and the two requests
    // without a duration appear as marker values.
    EXPECT_EQ(Haptics::TakeRecorded(),
              (std::vector<int64_t>{25, Haptics::kStandard, Haptics::kImpactLight, 800}));
    EXPECT_TRUE(Haptics::TakeRecorded().empty());
}

TEST_F(HapticsTest, WithoutAMotorRequestsGoToTheDebugLog) {
    Haptics::Vibrate(200);
    Haptics::VibrateStandard();
    Haptics::ImpactLight();
    EXPECT_EQ(log.count(LogLevel::Debug), 3);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "200 ms"));
}

TEST_F(HapticsTest, AConnectedMotorGetsTheRequestsAndTheLogStaysQuiet) {
    std::vector<std::string> calls;
    Haptics::SetBackend(std::make_unique<FakeMotor>(&calls, true));
    Haptics::ImpactPrepare();
    Haptics::Vibrate(200);
    Haptics::VibrateStandard();
    Haptics::ImpactLight();
    Haptics::ImpactRelease();
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "vibrate 200", "standard", "impact",
                                               "release"}));
    EXPECT_EQ(log.count(LogLevel::Debug), 0);
    // Requests are recorded with a motor connected too: three entries for the five calls the
    // backend saw.
    EXPECT_EQ(Haptics::TakeRecorded().size(), 3u);
}

TEST_F(HapticsTest, ABackendWithNothingConnectedFallsBackToTheLog) {
    std::vector<std::string> calls;
    Haptics::SetBackend(std::make_unique<FakeMotor>(&calls, false));
    Haptics::Vibrate(25);
    // The backend is asked first; its false answer is what sends the request on to the debug log.
    EXPECT_EQ(calls, std::vector<std::string>{"vibrate 25"});
    EXPECT_TRUE(log.contains(LogLevel::Debug, "25 ms"));
}

}  // namespace
