// SPDX-License-Identifier: MIT
#include "game/PuzzleFixture.h"
#include "ui/PanelNewLevel.h"

// Follows the level intro from its showing to its own removal, counted in frames of 1/60 s. While
// it is up it holds canPlay false, so taps on the board are dropped, and its end sets canPlay back
// to true. The time runs from the intro's first frame, so each timing test steps once before it
// counts.
class PanelNewLevelTest : public PuzzleFixture {};

TEST_F(PanelNewLevelTest, ShowsLevelAndGoalAndBlocksTapsUntilItDestroysItself) {
    gm->canPlay = true;
    PanelNewLevel::Show(12, 34500);
    PanelNewLevel* p = PanelNewLevel::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->parent(), world().Find("Canvas/PanelsRoot"));
    EXPECT_EQ(p->curLevel->text, "12");
    EXPECT_EQ(p->goalScore->text, "34500");
    step();  // its first frame
    EXPECT_FALSE(gm->canPlay);
    // 89 frames after the first is just short of 1.5 s; the single step further down makes it 90.
    step(89);
    EXPECT_NE(PanelNewLevel::Instance(), nullptr);
    EXPECT_FALSE(gm->canPlay);
    step();
    EXPECT_EQ(PanelNewLevel::Instance(), nullptr) << "1.5 s after its first frame";
    EXPECT_TRUE(gm->canPlay);

    PanelNewLevel::Show(13, 40000);
    ASSERT_NE(PanelNewLevel::Instance(), nullptr) << "a fresh one from the template";
    EXPECT_NE(PanelNewLevel::Instance(), p);
    EXPECT_EQ(PanelNewLevel::Instance()->curLevel->text, "13");
}

TEST_F(PanelNewLevelTest, ASecondSetUpReusesTheIntroOnScreenWithoutMovingItsEnd) {
    PanelNewLevel::Show(1, 100);
    step();
    PanelNewLevel* p = PanelNewLevel::Instance();
    step(59);
    PanelNewLevel::Show(1, 200);  // a restart one second in
    EXPECT_EQ(PanelNewLevel::Instance(), p);
    EXPECT_EQ(p->goalScore->text, "200");
    // 59 + 30 = 89 frames since the first one. Had the second Show restarted the time, the intro
    // would outlast the next step.
    step(30);
    EXPECT_NE(PanelNewLevel::Instance(), nullptr);
    step();
    EXPECT_EQ(PanelNewLevel::Instance(), nullptr) << "still 1.5 s after its own first frame";
    EXPECT_TRUE(gm->canPlay);
}

TEST_F(PanelNewLevelTest, TheFirstTapAfterTheIntroIsHandled) {
    layout("board", {"BB"});
    row(1, 1000, 0, "board");
    setUpLevel();
    seconds(1.0);
    // Falls one second in, while the intro still blocks, so both balls must remain. The later tap
    // comes after more than 1.6 s and removes the matching pair.
    tap(at(0, 0));
    step(5);
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
    seconds(0.6);
    tap(at(0, 1));
    step(5);
    EXPECT_TRUE(game()->mLeftBalls.empty());
}
