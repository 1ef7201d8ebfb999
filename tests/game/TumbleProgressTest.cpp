// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>

#include "game/TumbleAttempt.h"
#include "game/TumbleProgress.h"
#include "platform/store/MemorySettingsStore.h"
#include "player/PlayerData.h"
#include "support/WorldFixture.h"

// Checks how charges, turn, level, score and stars pass between the settings store and a single
// attempt at a level. Load() reads the stored values into a TumbleProgress, Begin() starts an
// attempt from it, Earn() and Spend() change the attempt's hand, and CommitWin() writes the result
// back. The store has to be filled before Load(), and the tests load afresh after a commit to see
// what was stored and not what the object in memory holds. Power-ups go by index 0 to 3, in the
// order of bank()'s first four parameters.
class TumbleProgressTest : public WorldFixture {
  protected:
    // A bank as a returning player has it: charges, a turn, a level won.
    void bank(int bomb, int fresh, int same, int all, int turn = 0, int level = 0) {
        store().SetInt("tumbleChargemBtnBombUn", bomb);
        store().SetInt("tumbleChargemBtnFreshUn", fresh);
        store().SetInt("tumbleChargemBtnSameUn", same);
        store().SetInt("tumbleChargemBtnAllUn", all);
        store().SetInt("tumbleTurnUn", turn);
        store().SetInt("tumbleLevelUn", level);
    }
    TumbleProgress loaded() {
        TumbleProgress p;
        p.Load();
        return p;
    }
};

namespace {

TEST_F(TumbleProgressTest, AnAttemptEarnsInTurnAndSpendsOneAtATimeWithoutTouchingTheBank) {
    TumbleProgress p = loaded();
    TumbleAttempt a;
    a.Begin(p, 0);
    EXPECT_FALSE(a.replay());
    EXPECT_FALSE(a.Spend(0)) << "nothing in hand";
    EXPECT_EQ(a.Earn(1), 0);  // a Great pop: one to the bomb
    EXPECT_EQ(a.Earn(2), 1);  // an Excellent pop: two to the refresh
    EXPECT_EQ(a.Earn(1), 2);
    EXPECT_EQ(a.Earn(1), 3);
    EXPECT_EQ(a.Earn(1), 0);  // round again
    // The turn moves on by one power-up per call, whatever the amount. The bomb got 1 + 1 from the
    // first and fifth calls, the refresh 2 from one call, the others 1 each.
    EXPECT_EQ(a.hand(), (TumbleAttempt::Charges{2, 2, 1, 1}));
    EXPECT_TRUE(a.Spend(3));
    EXPECT_FALSE(a.Spend(3));
    EXPECT_EQ(a.charges(3), 0);
    EXPECT_EQ(a.spent(3), 1);
    EXPECT_FALSE(a.Spend(-1));
    EXPECT_FALSE(a.Spend(4));
    EXPECT_EQ(TumbleProgress::PowerUpIndex("mBtnSame"), 2);
    EXPECT_EQ(TumbleProgress::PowerUpIndex("mBtnPause"), -1);
    // Nothing of it is stored: the bank reads as it was.
    EXPECT_EQ(loaded().bank(), (TumbleProgress::Charges{0, 0, 0, 0}));
    // A bank of zeros would also read back if zeros had been written, so the key itself must be
    // absent.
    EXPECT_FALSE(store().HasKey("tumbleChargemBtnBombUn"));
}

TEST_F(TumbleProgressTest, AWonAttemptCommitsItsChargesLevelScoreAndStarsInOneChange) {
    // PlayerData is one shared instance, so it is reset here and again at the end to keep this
    // record out of other tests.
    PlayerData::ResetForTests();
    PlayerData::I().SetProgress(6, 9000);
    bank(1, 0, 2, 0, 2);
    TumbleProgress p = loaded();
    TumbleAttempt a;
    a.Begin(p, 0);
    // The hand goes from {1, 0, 2, 0} to {1, 0, 1, 0}, and then, with the stored turn at 2,
    // Earn(2) makes it {1, 0, 3, 0} and moves the turn to 3.
    a.Spend(2);
    a.Earn(2);  // to the lightning, whose turn it is
    // Counted after the setup's own writes, so the difference is what CommitWin adds. Level,
    // score, charges and stars must arrive together, or a stop in between could keep one without
    // the others.
    size_t before = store().changes().size();
    p.CommitWin(a.level(), 4200, a.hand(), a.turn(), 2);
    ASSERT_EQ(store().changes().size(), before + 1) << "one change";
    const auto& keys = store().changes().back();
    for (const char* k : {"tumbleLevelUn", "tumbleScoreUn", "tumbleChargemBtnSameUn", "stars"})
        EXPECT_EQ(keys.count(k), 1u) << k;
    TumbleProgress again = loaded();
    EXPECT_EQ(again.level(), 1);
    EXPECT_EQ(again.banked(), 4200);
    EXPECT_EQ(again.bank(), (TumbleProgress::Charges{1, 0, 3, 0}));
    EXPECT_EQ(again.nextTurn(), 3);
    EXPECT_EQ(again.stars(0), 2);
    // The classic record is untouched.
    EXPECT_EQ(store().GetInt("currLevelUn", -1), 6);
    EXPECT_EQ(store().GetInt("scoreUn", -1), 9000);
    PlayerData::ResetForTests();
}

TEST_F(TumbleProgressTest, AReplayOfAWonLevelSpendsButNeverEarnsNorMovesTheWayAhead) {
    // A stored level of 3 means levels 0 to 2 are won, so beginning level 1 is a replay.
    bank(2, 0, 0, 0, 1, 3);
    store().SetInt("tumbleScoreUn", 9090);
    store().RaiseStars(1, 3);
    TumbleProgress p = loaded();
    TumbleAttempt a;
    a.Begin(p, 1);
    EXPECT_TRUE(a.replay());
    EXPECT_EQ(a.Earn(2), -1) << "a replay earns nothing";
    EXPECT_TRUE(a.Spend(0));
    p.CommitWin(a.level(), 5000, a.hand(), a.turn(), 1);
    TumbleProgress again = loaded();
    EXPECT_EQ(again.bank(), (TumbleProgress::Charges{1, 0, 0, 0})) << "what it spent is spent";
    EXPECT_EQ(again.nextTurn(), 1);
    EXPECT_EQ(again.level(), 3) << "the way ahead stays";
    EXPECT_EQ(again.banked(), 9090);
    EXPECT_EQ(again.stars(1), 3) << "a worse result keeps the best";
    // Replayed again and again, the bank only goes down.
    for (int i = 0; i < 3; ++i) {
        TumbleAttempt r;
        r.Begin(again, 1);
        r.Earn(1);
        again.CommitWin(r.level(), 5000, r.hand(), r.turn(), 3);
    }
    EXPECT_EQ(loaded().bank(), (TumbleProgress::Charges{1, 0, 0, 0}));
}

TEST_F(TumbleProgressTest, DamagedValuesReadAsAFreshStart) {
    store().SetInt("tumbleLevelUn", -4);
    store().SetInt("tumbleScoreUn", -100);
    store().SetInt("tumbleChargemBtnAllUn", -2);
    // Turns run from 0 to 3, so 9 falls back to 0.
    store().SetInt("tumbleTurnUn", 9);
    store().RaiseStars(-1, 3);
    // Too many stars are cut to 3 and the level is kept, while the entry for level -1 above is
    // dropped altogether.
    store().RaiseStars(2, 40);
    TumbleProgress p = loaded();
    EXPECT_EQ(p.level(), 0);
    EXPECT_EQ(p.banked(), 0);
    EXPECT_EQ(p.charges(3), 0);
    EXPECT_EQ(p.nextTurn(), 0);
    EXPECT_EQ(p.allStars(), (std::map<int, int>{{2, 3}}));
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
    // Each sum would pass INT_MAX: by 1 in the first and last case, by 5 in the middle one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetInt("tumbleChargemBtnBombUn", c.stored);
        // With the turn at 0 the earned charges go to the bomb, the count under test.
        store().SetInt("tumbleTurnUn", 0);
        store().SetInt("tumbleLevelUn", 0);  // a first win, which earns
        TumbleProgress p;
        p.Load();
        TumbleAttempt a;
        a.Begin(p, 0);
        EXPECT_EQ(a.Earn(c.earned), 0);
        EXPECT_EQ(a.charges(0), INT_MAX);
        p.CommitWin(a.level(), 100, a.hand(), a.turn(), 1);
        EXPECT_EQ(store().GetInt("tumbleChargemBtnBombUn", 0), INT_MAX);
        TumbleAttempt next;
        next.Begin(p, 1);
        // A count at the limit is still an ordinary number: spending one takes it down by one.
        EXPECT_TRUE(next.Spend(0));
        EXPECT_EQ(next.charges(0), INT_MAX - 1);
    }
}

}  // namespace
