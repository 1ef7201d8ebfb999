#include "game/PuzzleFixture.h"
#include "ui/PanelEnd.h"

class PanelEndTest : public PuzzleFixture {
  protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        layout("a", {"BG"});
        layout("b", {"BGBGB"});
        row(1, 500, 0, "a");
        row(2, 1500, 0, "b");
        row(3, 99999, 0, "a");
    }
    // Plays the stored level to its end, which is a win here.
    void winLevel() {
        playLevel();
        game()->ResetNextCheckTime(0);
        seconds(0.3 + 1.6 + 0.6);
    }
};

TEST_F(PanelEndTest, AWinShowsTheBallsLeftAndTheirBonusWithAJingle) {
    winLevel();
    PanelEnd* p = PanelEnd::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_EQ(p->remainBallsCount->text, "2");
    EXPECT_EQ(p->remainBallsScore->text, "1060");
    EXPECT_EQ(countOf(sounds(), "win"), 1);
}

TEST_F(PanelEndTest, NextLevelTapsHidesAndSetsUpTheAdvancedLevel) {
    winLevel();
    sounds();
    click(PanelEnd::Instance()->btnNextLevel);
    EXPECT_EQ(sounds().front(), "tap");
    EXPECT_FALSE(PanelEnd::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(game()->mLevelText->text, "LV:2");
    EXPECT_EQ(game()->mNowAmount->text, "1060") << "the banked score";
    EXPECT_EQ(game()->mLeftBalls.size(), 5u);

    // A second win shows the new counts.
    seconds(1.6);
    game()->ResetNextCheckTime(0);
    seconds(0.4 + 1.6 + 0.6);
    PanelEnd* p = PanelEnd::Instance();
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_EQ(p->remainBallsCount->text, "5");
    EXPECT_EQ(p->remainBallsScore->text, "850");
    EXPECT_EQ(PlayerData::I().Score(), 1910);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 2);
}
