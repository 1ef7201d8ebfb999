// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/TumbleProgress.h"
#include "player/PlayerData.h"
#include "support/WorldFixture.h"

namespace {

class TumbleProgressTest : public WorldFixture {};

TEST_F(TumbleProgressTest, EarnedChargesGoToEachPowerUpInTurnAndAreUsedOneAtATime) {
    TumbleProgress p;
    p.Load();
    for (int i = 0; i < TumbleProgress::kPowerUpCount; ++i) EXPECT_EQ(p.charges(i), 0);
    EXPECT_FALSE(p.TakeCharge(0));
    EXPECT_EQ(p.Earn(1), 0);  // a Great pop: one to the bomb
    EXPECT_EQ(p.Earn(2), 1);  // an Excellent pop: two to the refresh
    EXPECT_EQ(p.Earn(1), 2);
    EXPECT_EQ(p.Earn(1), 3);
    EXPECT_EQ(p.Earn(1), 0);  // round again
    EXPECT_EQ(p.charges(0), 2);
    EXPECT_EQ(p.charges(1), 2);
    EXPECT_EQ(p.charges(2), 1);
    EXPECT_EQ(p.charges(3), 1);
    EXPECT_TRUE(p.TakeCharge(3));
    EXPECT_FALSE(p.TakeCharge(3));
    EXPECT_EQ(p.charges(3), 0);
    EXPECT_FALSE(p.TakeCharge(-1));
    EXPECT_FALSE(p.TakeCharge(4));
    EXPECT_EQ(TumbleProgress::PowerUpIndex("mBtnSame"), 2);
    EXPECT_EQ(TumbleProgress::PowerUpIndex("mBtnPause"), -1);
}

TEST_F(TumbleProgressTest, ProgressIsSavedUnderItsOwnKeysAndTheClassicRecordIsUntouched) {
    PlayerData::ResetForTests();
    PlayerData::I().SetProgress(6, 9000);
    TumbleProgress p;
    p.Load();
    p.Earn(2);
    p.Won(3, 4200);
    TumbleProgress again;
    again.Load();
    EXPECT_EQ(again.level(), 3);
    EXPECT_EQ(again.banked(), 4200);
    EXPECT_EQ(again.charges(0), 2);
    EXPECT_EQ(again.nextTurn(), 1);
    EXPECT_EQ(store().GetInt("tumbleLevelUn", -1), 3);
    EXPECT_EQ(store().GetInt("tumbleScoreUn", -1), 4200);
    // Starting over keeps what was earned.
    again.StartOver();
    TumbleProgress third;
    third.Load();
    EXPECT_EQ(third.level(), 0);
    EXPECT_EQ(third.banked(), 0);
    EXPECT_EQ(third.charges(0), 2);
    EXPECT_EQ(store().GetInt("currLevelUn", -1), 6);
    EXPECT_EQ(store().GetInt("scoreUn", -1), 9000);
    PlayerData::ResetForTests();
    EXPECT_EQ(PlayerData::I().CurrLevel(), 6);
    EXPECT_EQ(PlayerData::I().Score(), 9000);
    PlayerData::ResetForTests();
}

TEST_F(TumbleProgressTest, DamagedValuesReadAsAFreshStart) {
    store().SetInt("tumbleLevelUn", -4);
    store().SetInt("tumbleScoreUn", -100);
    store().SetInt("tumbleChargemBtnAllUn", -2);
    store().SetInt("tumbleTurnUn", 9);
    TumbleProgress p;
    p.Load();
    EXPECT_EQ(p.level(), 0);
    EXPECT_EQ(p.banked(), 0);
    EXPECT_EQ(p.charges(3), 0);
    EXPECT_EQ(p.nextTurn(), 0);
}

// Every count the game adds to stops at the largest value: a stored count already there (or a
// huge award) never wraps to a negative count that would be written back.
TEST_F(TumbleProgressTest, ChargesStopAtTheLargestCount) {
    struct Case {
        const char* name;
        int stored;
        int earned;
    } cases[] = {
        {"one more on the largest", INT_MAX, 1},
        {"the largest on a few", 5, INT_MAX},
        {"one more just below the largest", INT_MAX - 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetInt("tumbleChargemBtnBombUn", c.stored);
        store().SetInt("tumbleTurnUn", 0);
        TumbleProgress p;
        p.Load();
        EXPECT_EQ(p.Earn(c.earned), 0);
        EXPECT_EQ(p.charges(0), INT_MAX);
        EXPECT_EQ(store().GetInt("tumbleChargemBtnBombUn", 0), INT_MAX);
        EXPECT_TRUE(p.TakeCharge(0));
        EXPECT_EQ(p.charges(0), INT_MAX - 1);
    }
}

}  // namespace
