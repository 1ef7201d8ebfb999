// SPDX-License-Identifier: MIT
#include <algorithm>

#include "game/PuzzleFixture.h"
#include "ui/PanelAgain.h"
#include "ui/PanelRevival.h"

// Before each test a level is lost on purpose, and the panel that offers a new start is then
// checked for its figures and its two buttons. The stored level counts from 0, so level 1 plays
// the second row, whose two balls have no move and cannot reach 90000. That brings up the revival
// panel, and skipping it leads here.
class PanelAgainTest : public PuzzleFixture {
  protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        layout("a", {"BG"});
        layout("b", {"BGBGB"});
        row(1, 100, 0, "b");
        row(2, 90000, 0, "a");
        PlayerData::I().SetCurrLevel(1);
        PlayerData::I().SetScore(2000);
        playLevel();
        game()->ResetNextCheckTime(0);
        step();
        seconds(1.8 + 0.5);
        ASSERT_TRUE(PanelRevival::Instance()->gameObject()->activeInHierarchy());
        sounds();
        click(PanelRevival::Instance()->btnSkip);
        ASSERT_NE(PanelAgain::Instance(), nullptr);
    }
    PanelAgain* p() { return PanelAgain::Instance(); }
};

TEST_F(PanelAgainTest, ShowsTheGoalAndTheScoreReached) {
    EXPECT_TRUE(p()->gameObject()->activeInHierarchy());
    EXPECT_EQ(p()->targetScore->text, "90000");
    // The banked 2000 and the 1060 bonus for the two balls left.
    EXPECT_EQ(p()->curScore->text, "3060");
    auto s = sounds();
    EXPECT_EQ(countOf(s, "fail2"), 1);
}

TEST_F(PanelAgainTest, BothButtonsStartOverFromTheFirstLevelWithNoScore) {
    // The first round resets the progress and hides the panel, so each round stores level and
    // score and shows it again.
    for (const char* which : {"restart", "close"}) {
        PlayerData::I().SetCurrLevel(1);
        PlayerData::I().SetScore(2000);
        PanelAgain::Show();
        sounds();
        click(std::string(which) == "restart" ? p()->restart : p()->close);
        EXPECT_EQ(sounds().front(), "tap") << which;
        EXPECT_EQ(PlayerData::I().CurrLevel(), 0) << which;
        EXPECT_EQ(PlayerData::I().Score(), 0) << which;
        EXPECT_EQ(store().GetInt("currLevelUn", -1), 0) << "stored at once";
        // Searched from the newest change back. Stored apart, an interruption between the two
        // could leave level 0 with the old score.
        const auto& changes = store().changes();
        auto last = std::find_if(changes.rbegin(), changes.rend(),
                                 [](auto& c) { return c.count("currLevelUn") != 0; });
        ASSERT_NE(last, changes.rend());
        EXPECT_EQ(last->count("scoreUn"), 1u) << "the level and the score are one change";
        EXPECT_FALSE(p()->gameObject()->activeSelf());
        EXPECT_TRUE(game()->gameObject()->activeInHierarchy());
        EXPECT_EQ(game()->mLevelText->text, "LV:1");
        EXPECT_EQ(game()->mNowAmount->text, "0");
        EXPECT_EQ(game()->mLeftBalls.size(), 5u);
    }
}
