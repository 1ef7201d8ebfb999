// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "game/PuzzleFixture.h"
#include "platform/ui/Image.h"
#include "ui/PanelEnd.h"

// Short levels are played to a win and the result card is compared with scores worked out by hand.
// SetUp lays out five one-row boards; the rows are numbered from 1 while the stored level counts
// from 0. A test sets the stored progress if it needs other than the start, lets the level end,
// and then reads the card. The rule for the stars is tested alone, without a scene.
class PanelEndTest : public PuzzleFixture {
  protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        layout("a", {"BG"});
        layout("b", {"BGBGB"});
        row(1, 500, 0, "a");
        row(2, 1500, 0, "b");
        row(3, 99999, 0, "a");
        layout("c", {"BBRG"});
        row(4, 100, 0, "c");
        layout("d", {"BBRGG"});
        row(5, 100, 0, "d");
    }
    // Plays the stored level to its end, which is a win here.
    void winLevel() {
        // The end check is made due at once, and the wait then covers the balls' bonus and the
        // card's arrival.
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
    // The next level is the second row, so the label goes to 2 and the five balls of "BGBGB" are
    // set up.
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
    // 1060 from the first level plus 850 for five balls left, which passes the 1500 needed.
    EXPECT_EQ(PlayerData::I().Score(), 1910);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 2);
}

TEST_F(PanelEndTest, TheCardShowsTheLevelsPointsTheNewTotalAndItsStarsPopInOneByOne) {
    // Level 2 needs 1500 - 1000 = 500 from a banked 1000; its 5 balls left give 850: 1.7 times.
    PlayerData::I().SetProgress(1, 1000);
    winLevel();
    PanelEnd* p = PanelEnd::Instance();
    ASSERT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_EQ(p->startScore->text, "1000");
    EXPECT_EQ(p->levelScore->text, "0") << "the bonus is its own row";
    EXPECT_EQ(p->remainBallsScore->text, "850");
    EXPECT_EQ(p->totalScore->text, "1850");
    EXPECT_EQ(p->shownStars(), 3);
    // The card came up within the last frames; the stars light 0.3 s in, a quarter second apart.
    auto lit = [&] {
        // A star counts as lit once its red is above 0.9; the comparison adds 0 or 1 for each.
        int n = 0;
        for (auto& s : p->stars) n += s->color.r > 0.9f;
        return n;
    };
    int before = lit();
    EXPECT_LE(before, 1);
    // The third star is due 0.3 + 2 * 0.25 = 0.8 s in, which leaves time for its pop to end at
    // normal size.
    seconds(1.2);
    EXPECT_EQ(lit(), 3);
    for (auto& s : p->stars) EXPECT_FLOAT_EQ(s->gameObject()->localScale().x, 1) << "at rest";
}

TEST_F(PanelEndTest, TheRowsAddUp) {
    // A tap on a pair scores 25, then the balls left earn their bonus: "BG" has no move,
    // "BBRG" one pair, "BBRGG" two.
    struct Case {
        int level, banked;
        std::vector<int> taps;  // columns of the pairs tapped
        int points, left, bonus;
    } cases[] = {
        {0, 0, {}, 0, 2, 1060},
        {3, 0, {0}, 25, 2, 1060},
        {4, 4000, {0, 3}, 50, 1, 1110},
    };
    // In the last case two pairs give 50 and one ball stays for 1110, so 4000 + 50 + 1110 makes
    // 5160.
    for (const Case& c : cases) {
        PlayerData::I().SetProgress(c.level, c.banked);
        // The card of the case before is hidden first, otherwise it would pass for this case's
        // result.
        if (PanelEnd* old = PanelEnd::Instance()) old->gameObject()->SetActive(false);
        playLevel();
        for (int col : c.taps) {
            // The ball is looked up just before each tap, after the previous pop has had its 1.2
            // s.
            tap(screenOf(at(0, col)->gameObject()));
            seconds(1.2);
        }
        game()->ResetNextCheckTime(0);
        // Each ball left adds 0.05 s to the count, so two balls make it 2.8 s in all.
        seconds(0.5 + 0.05 * c.left + 1.6 + 0.6);
        PanelEnd* p = PanelEnd::Instance();
        ASSERT_TRUE(p && p->gameObject()->activeInHierarchy()) << c.level;
        // stoi throws on a text without a leading number, so an empty row fails the test instead
        // of passing as 0.
        auto shown = [](const Ref<Text>& t) { return std::stoi(t->text); };
        EXPECT_EQ(shown(p->startScore), c.banked) << c.level;
        EXPECT_EQ(shown(p->levelScore), c.points) << c.level;
        EXPECT_EQ(shown(p->remainBallsCount), c.left) << c.level;
        EXPECT_EQ(shown(p->remainBallsScore), c.bonus) << c.level;
        EXPECT_EQ(shown(p->totalScore), c.banked + c.points + c.bonus) << c.level;
        EXPECT_EQ(shown(p->totalScore), PlayerData::I().Score()) << "the banked total";
    }
}

// The second star comes at 1.25 times the need and the third at 1.5 times: of 500, that is 625 and
// 750, while 624 still gives one. A need of zero or less, when the banked score already covers the
// goal, gives all three, so no division by it may decide the result.
TEST(PanelEndStarsTest, StarsGrowWithThePointsPastTheNeed) {
    struct Case {
        int points, needed, stars;
    } cases[] = {{500, 500, 1}, {624, 500, 1},  {625, 500, 2}, {749, 500, 2},
                 {750, 500, 3}, {4000, 500, 3}, {100, 0, 3},   {100, -40, 3}};
    for (auto& c : cases)
        EXPECT_EQ(PanelEnd::StarsFor(c.points, c.needed), c.stars)
            << c.points << " of " << c.needed;
}
