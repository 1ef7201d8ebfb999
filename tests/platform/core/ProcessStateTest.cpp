// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/ProcessState.h"
#include "platform/device/Haptics.h"
#include "player/PlayerData.h"
#include "support/WorldFixture.h"
#include "ui/GameSettings.h"

using ProcessStateTest = WorldFixture;

// What one run leaves in class-level state is gone when its world is torn down, without the
// test naming any of it.
TEST_F(ProcessStateTest, AWorldsTeardownResetsEveryRegisteredService) {
    ASSERT_TRUE(GameSettings::SetPrivacyUrl("https://example.org/other"));
    Haptics::Vibrate(25);
    int calls = 0;
    PlayerData::I().OnScore.Add([&](int) { ++calls; });
    PlayerData::I().SetScore(5);
    ASSERT_EQ(calls, 1);

    restartWorld();

    EXPECT_EQ(GameSettings::PrivacyUrl(), GameSettings::kDefaultPrivacyUrl);
    EXPECT_TRUE(Haptics::TakeRecorded().empty());
    // A fresh record, read back from the store, without the old run's subscribers.
    EXPECT_EQ(PlayerData::I().Score(), 5);
    PlayerData::I().SetScore(6);
    EXPECT_EQ(calls, 1);
}
