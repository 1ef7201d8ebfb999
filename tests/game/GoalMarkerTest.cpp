// SPDX-License-Identifier: MIT
#include "game/GoalMarker.h"
#include "game/PuzzleFixture.h"

// Plays a tiny board on the stepped clock and watches the goal label for its flash and its "goal"
// sound. The mark belongs to the moment the score crosses the target, which comes when the points
// land and not at the tap. Reading sounds() also empties it, so each count covers only the time
// since the last read.
class GoalMarkerTest : public PuzzleFixture {
  protected:
    GoalMarker& marker() {
        return *game()->gameObject()->Find("Top/Goal")->GetComponent<GoalMarker>();
    }
    Color colour() { return marker().label->color; }
    // Plays a fixed board "BB" + "GR" with the given target and banked score.
    void board(int target, int banked = 0) {
        // The two B balls are the only pair, and popping them gives 25 points.
        layout("board", {"BB", "GR"});
        row(1, target, 0, "board");
        row(2, target + 1000, 0, "board");
        // Banked before the level starts, since play begins from this score.
        PlayerData::I().SetScore(banked);
        playLevel();
        // Drops whatever the start of the level played.
        sounds();
    }
};

TEST_F(GoalMarkerTest, ReachingTheGoalFlashesTheLabelWithASoundOnce) {
    board(25);
    // Taken before the tap, as the colour the blink must return to.
    Color rest = colour();
    tap(at(0, 0));
    seconds(0.9);
    EXPECT_FALSE(marker().flashing()) << "the points have not landed yet";
    EXPECT_EQ(countOf(sounds(), "goal"), 0);
    seconds(0.25);
    EXPECT_TRUE(marker().flashing()) << "the +25 landed on a goal of 25";
    EXPECT_EQ(countOf(sounds(), "goal"), 1);
    // It blinks: gold and back, and the box swells meanwhile.
    bool gold = false, white = false;
    float widest = 1;
    for (int f = 0; f < 75; ++f) {
        step();
        // Both colours are compared exactly, so the blink has to reach each of them in full.
        gold |= colour() == marker().flashColor;
        white |= colour() == rest;
        widest = std::max(widest, marker().gameObject()->localScale().x);
    }
    EXPECT_TRUE(gold && white);
    EXPECT_GT(widest, 1.1f);
    EXPECT_FALSE(marker().flashing());
    EXPECT_EQ(colour(), rest) << "and settles as it was";
    EXPECT_FLOAT_EQ(marker().gameObject()->localScale().x, 1);
    seconds(3);
    EXPECT_EQ(countOf(sounds(), "goal"), 0) << "more points past the goal do not mark it again";
}

TEST_F(GoalMarkerTest, FallingShortIsNotMarkedAndARestartArmsItAgain) {
    board(30);
    tap(at(0, 0));
    seconds(1.2);
    EXPECT_FALSE(marker().flashing()) << "25 of 30";
    EXPECT_EQ(countOf(sounds(), "goal"), 0);

    game()->StartGame();  // the same level again, from the banked 0
    seconds(1.6);
    ASSERT_TRUE(gm->canPlay);
    // Adds 40 points directly, enough to pass 30 without a tap.
    game()->ShowScoreText(40, *at(0, 0)->gameObject());
    seconds(1.1);
    EXPECT_TRUE(marker().flashing());
    EXPECT_EQ(countOf(sounds(), "goal"), 1);
}

TEST_F(GoalMarkerTest, ALevelEnteredWithTheGoalBankedIsNotMarked) {
    // With 100 banked the score is past 25 from the start, so there is no crossing to mark.
    board(25, 100);
    seconds(2);
    EXPECT_FALSE(marker().flashing());
    EXPECT_EQ(countOf(sounds(), "goal"), 0);
}
