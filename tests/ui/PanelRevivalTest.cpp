// SPDX-License-Identifier: MIT
#include "game/PuzzleFixture.h"
#include "platform/ui/Image.h"
#include "ui/PanelAgain.h"
#include "ui/PanelRevival.h"

// Checks the panel offered after a lost level: its five-second countdown, and the two buttons that
// revive or skip. The setup really loses a level, so the panel appears through the game's own flow
// with 300 points banked and 1360 in the running score. Reviving goes back to the banked score,
// while skipping or letting the count run out leads to the start-over panel.
class PanelRevivalTest : public PuzzleFixture {
  protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Two different colours give no pair to remove, so the level cannot go on.
        layout("a", {"BG"});
        row(1, 5000, 0, "a");
        PlayerData::I().SetScore(300);
        playLevel();
        game()->ResetNextCheckTime(0);
        step();
        seconds(1.8);  // the level ends, lost (300 + 1060 < 5000)
        // Emptied after the level's end but before the panel appears, so the panel's own "revival"
        // sound is still there for the tests to count.
        sounds();
        seconds(0.5);
        ASSERT_NE(PanelRevival::Instance(), nullptr);
        ASSERT_TRUE(PanelRevival::Instance()->gameObject()->activeInHierarchy());
    }
    PanelRevival* p() { return PanelRevival::Instance(); }
    bool againShown() {
        return PanelAgain::Instance() && PanelAgain::Instance()->gameObject()->activeInHierarchy();
    }
};

TEST_F(PanelRevivalTest, TheCountdownShowsWholeSecondsRoundedAndEmptiesItsRing) {
    EXPECT_EQ(countOf(sounds(), "revival"), 1);
    // Restart the count on a known frame.
    PanelRevival::Hide();
    PanelRevival::Show();
    EXPECT_EQ(p()->cdText->text, "5");
    EXPECT_EQ(p()->cdImage->fillAmount, 1.0f);
    // 29 frames leave 5 - 29/60 = 4.52, which rounds to 5; one more brings the label to 4.
    step(29);
    EXPECT_EQ(p()->cdText->text, "5") << "4.52 s left";
    step();
    EXPECT_EQ(p()->cdText->text, "4") << "less than 4.5 s left";
    EXPECT_NEAR(p()->cdImage->fillAmount, 4.5f / 5, 1e-3);
    step(240);
    EXPECT_EQ(p()->cdText->text, "0") << "the last half second";
    EXPECT_FALSE(againShown());
    step(29);
    EXPECT_TRUE(p()->gameObject()->activeSelf());
    EXPECT_EQ(p()->cdText->text, "0");
    step();
    EXPECT_FALSE(p()->gameObject()->activeSelf()) << "5 s after the activation";
    EXPECT_TRUE(againShown());
}

TEST_F(PanelRevivalTest, ALongFrameEndsTheCountWithoutANegativeLabel) {
    PanelRevival::Hide();
    PanelRevival::Show();
    // About 0.1 s is left here, so the 0.3 s frame carries the count to roughly -0.2. The label
    // must keep its last text and not show that value.
    seconds(4.9);
    std::string before = p()->cdText->text;
    world().Step(0.3);
    EXPECT_FALSE(p()->gameObject()->activeSelf());
    EXPECT_EQ(p()->cdText->text, before);
    EXPECT_TRUE(againShown());
}

TEST_F(PanelRevivalTest, ReviveReplaysTheSameLevelFromTheBankedScore) {
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 1360);
    sounds();
    click(p()->btnAds);
    EXPECT_EQ(sounds().front(), "tap");
    EXPECT_FALSE(p()->gameObject()->activeSelf());
    EXPECT_EQ(game()->mLevelText->text, "LV:1");
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 300);
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
    EXPECT_FALSE(againShown());
    seconds(6);
    EXPECT_FALSE(againShown()) << "a hidden countdown does not run";
}

TEST_F(PanelRevivalTest, SkipShowsTheStartOverPanel) {
    click(p()->btnSkip);
    EXPECT_FALSE(p()->gameObject()->activeSelf());
    EXPECT_TRUE(againShown());
    EXPECT_EQ(PlayerData::I().CurrLevel(), 0);
}

TEST_F(PanelRevivalTest, EveryActivationRestartsAtFive) {
    seconds(3);
    EXPECT_EQ(p()->cdText->text, "2");
    PanelRevival::Hide();
    PanelRevival::Show();
    EXPECT_EQ(p()->cdText->text, "5");
    EXPECT_FLOAT_EQ(p()->countdown(), 5.0f);
    // One from the setup's activation and one from the Show above.
    EXPECT_EQ(countOf(sounds(), "revival"), 2);
}
