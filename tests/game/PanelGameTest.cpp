// SPDX-License-Identifier: MIT
#include <climits>
#include <set>

#include "game/LevelEvents.h"
#include "game/PanelGame.h"
#include "game/PuzzleFixture.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "ui/PanelEnd.h"
#include "ui/PanelGuide.h"
#include "ui/PanelMain.h"
#include "ui/PanelRevival.h"

// Plays single levels on a stepped clock and checks a level from set-up through the timed search
// for a move left to the closing bonus, the sweep and the result. A test writes a layout as
// strings of colour letters, adds a table row, starts the level, then taps and steps frames and
// reads the panel, PlayerData and the store. Points move in order: a pop or the bonus launches a
// label, its arrival raises the running score, and a win banks that score. Loops that add rows
// clear the level table first, because the game picks rows by index. Timings count 60 frames to a
// second, so 0.1 s is six steps.
class PanelGameTest : public PuzzleFixture {
  protected:
    // The default target of 100000 is far above what these small boards can give, so a test that
    // names no target cannot win by accident. The level is started past its intro, ready for taps.
    void board(const std::vector<std::string>& rows, int target = 100000) {
        layout("board", rows);
        row(1, target, 0, "board");
        playLevel();
        // Reading the recorded sounds and vibrations here drops those of the set-up, so the lists
        // a test reads later hold just what its own actions caused.
        sounds();
        vibrations();
    }
    // The check runs on the next frame.
    void checkNow() { game()->ResetNextCheckTime(0); }
    std::string nowText() { return game()->mNowAmount->text; }
    static std::vector<std::string> full(int cols, int rows, char c) {
        return std::vector<std::string>(rows, std::string(cols, c));
    }
    bool shown(GameObject* g) { return g && g->activeInHierarchy(); }
    // Layouts that cannot give a board: a missing ball template, a mistyped one, no balls.
    void writeBrokenLayouts() {
        writeAsset("Prefabs/UI/level/missingball.json",
                   R"({"name": "missingball", "children": [{"prefab": "Prefabs/NoSuchBall"}]})");
        writeAsset("Prefabs/BadBall.json", R"({"name": "Ball", "components": [
        {"type": "Image"}, {"type": "Ball", "ballType": "red"}]})");
        writeAsset("Prefabs/UI/level/mistyped.json",
                   R"({"name": "mistyped", "children": [{"prefab": "Prefabs/BadBall"}]})");
        // Unlike the other two, this layout builds without trouble; it fails because nothing in it
        // is a ball.
        writeAsset("Prefabs/UI/level/noballs.json",
                   R"({"name": "noballs", "children": [{"name": "decor"}]})");
    }
    template <class P>
    bool panelShown() {
        // Both halves matter: a hidden panel can keep its instance, as the guide does after Hide,
        // so a non-null instance alone does not mean the player sees it.
        return P::Instance() && P::Instance()->gameObject()->activeInHierarchy();
    }
};

// The current level is a zero-based index into the table, while the texts show the row's own
// number: index 1 holds the row numbered 7, so the label must read LV:7 and not LV:2.
TEST_F(PanelGameTest, SetUpShowsTheRowAndTheBankedScoreAndRestartsTheRunningScore) {
    row(1, 500, 1, "", {25, 25, 25, 25, 0});
    row(7, 900, 1, "", {25, 25, 25, 25, 0});
    PlayerData::I().SetCurrLevel(1);
    PlayerData::I().SetScore(120);
    // A stale running score, as if left by an abandoned attempt. Set-up must replace it with the
    // banked 120, or the old points would count towards the new goal.
    PlayerData::I().SetScoreTemp(999);
    setUpLevel();
    EXPECT_EQ(game()->mLevelText->text, "LV:7");
    EXPECT_EQ(game()->mGoalAmount->text, "900");
    EXPECT_EQ(nowText(), "120");
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 120);
    EXPECT_EQ(game()->curLvData, gm->mLevels->dataArray->at(1));
    ASSERT_NE(PanelNewLevel::Instance(), nullptr);
    EXPECT_EQ(PanelNewLevel::Instance()->curLevel->text, "7");
    EXPECT_EQ(PanelNewLevel::Instance()->goalScore->text, "900");
    EXPECT_EQ(game()->mLeftBalls.size(), 8u) << "the default layout";
    EXPECT_EQ(game()->ballsRoot()->parent(), game()->mLevelRoot.get());
}

TEST_F(PanelGameTest, TheOldLayoutIsReplacedAndItsBallsForgotten) {
    row(1, 500, 0, "testdefault");
    setUpLevel();
    GameObject* first = game()->ballsRoot();
    // A second start straight after the first, with no frame stepped before the checks: the old
    // layout must already be out of the level root and its balls out of the list, or the counts
    // would be 2 and 16.
    game()->StartGame();
    EXPECT_EQ(game()->mLevelRoot->childCount(), 1);
    EXPECT_NE(game()->ballsRoot(), first);
    EXPECT_EQ(game()->mLeftBalls.size(), 8u);
    for (auto& b : game()->mLeftBalls) EXPECT_TRUE(b.alive());
}

TEST_F(PanelGameTest, TheFirstCheckComesTenSecondsAfterSetUp) {
    layout("board", {"BG"});
    row(1, 100000, 0, "board");
    setUpLevel();
    // Stops two frames short of the ten seconds; the three steps after it cross the mark. The blue
    // and green pair offers no move, so the first check that runs ends the level.
    seconds(10.0 - 2.0 / 60);
    EXPECT_FALSE(game()->ended());
    step(3);
    EXPECT_TRUE(game()->ended()) << "no move on the board";
}

TEST_F(PanelGameTest, ATapBringsTheCheckForwardAndAMoveLeftDelaysItTwoSeconds) {
    board({"BBG", "RRY"});
    tap(at(0, 0));
    // Set-up had put the check ten seconds out; the tap replaces that with a time 2.24 s ahead.
    // The absolute time is kept so that the next delay can be measured from it.
    float due = game()->nextCheckTime;
    EXPECT_NEAR(due - world().time(), 2.24, 1e-4);
    seconds(2.24 + 1.0 / 60);
    EXPECT_FALSE(game()->ended()) << "the red pair is still a move";
    EXPECT_NEAR(game()->nextCheckTime, due + 2.0, 2.0 / 60) << "the next one 2 s later";
    // Popping the red pair leaves a lone green and a lone yellow ball, so the check that follows
    // finds no move and ends the level.
    tap(at(1, 0));
    seconds(2.3);
    EXPECT_TRUE(game()->ended());
}

TEST_F(PanelGameTest, NoChecksWhileBlockedOrWhileTheLevelHasEnded) {
    board({"BG"});
    gm->canPlay = false;
    // The check is now overdue, so it is the block alone that holds it back through the five
    // frames. It is kept, not dropped: one frame after the block lifts, the level ends.
    checkNow();
    step(5);
    EXPECT_FALSE(game()->ended());
    gm->canPlay = true;
    step();
    EXPECT_TRUE(game()->ended());
    float next = game()->nextCheckTime;
    seconds(3);
    EXPECT_EQ(game()->nextCheckTime, next) << "no further checks until the next set-up";
}

// Each count is 72 * rate / 100 with the fraction cut off: 20 gives 14.4, so 14, and 1 gives 0.72,
// so 0. An index outside the five colours gives 0.
TEST_F(PanelGameTest, LevelBallCountsTruncateTheRateShareOfSeventyTwo) {
    LevelsData d;
    d.SetRate0(20);
    d.SetRate1(25);
    d.SetRate2(10);
    d.SetRate3(1);
    d.SetRate4(100);
    int expected[] = {14, 18, 7, 0, 72};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PanelGame::getLevelBallCount(d, i), expected[i]) << i;
    EXPECT_EQ(PanelGame::getLevelBallCount(d, 5), 0);
    EXPECT_EQ(PanelGame::getLevelBallCount(d, -1), 0);
}

// Colours are dealt in index order, each taking its share until the balls run out, and whatever
// remains becomes red, index 3. Five rates of 20 hand out 5 * 14 = 70 balls, and the 2 left over
// make 16 red. Five rates of 30 give 21 to each of the first three; 9 balls remain for red and
// none for yellow.
TEST_F(PanelGameTest, RandomLevelsDealColoursByRateWithLeftoversRed) {
    // The layout starts all yellow, so a ball the deal missed would show up as an extra yellow one
    // in the counts.
    layout("testdefault", full(8, 9, 'Y'));
    struct Case {
        std::vector<int> rates;
        int counts[5];
    } cases[] = {
        {{20, 20, 20, 20, 20}, {14, 14, 14, 16, 14}},
        {{50, 50, 50, 0, 0}, {36, 36, 0, 0, 0}},
        {{30, 30, 30, 30, 30}, {21, 21, 21, 9, 0}},
        {{0, 0, 0, 0, 0}, {0, 0, 0, 72, 0}},
    };
    for (auto& c : cases) {
        gm->mLevels->dataArray->clear();
        row(1, 100, 1, "ignored-when-random", c.rates);
        setUpLevel();
        ASSERT_EQ(game()->mLeftBalls.size(), 72u);
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(colourCount(static_cast<BallType>(t)), c.counts[t]) << "colour " << t;
    }
}

// Places come from the seeded generator, so a seed fixes the whole board. Blue's share at rate 20
// is 14 balls; if the first 14 of the list were all blue, the deal would be filling the list in
// order.
TEST_F(PanelGameTest, DealingPicksPlacesAtRandom) {
    layout("testdefault", full(8, 9, 'Y'));
    row(1, 100, 1, "", {20, 20, 20, 20, 20});
    std::set<std::vector<int>> deals;
    for (uint64_t seed : {1, 2, 3}) {
        Random::Seed(seed);
        setUpLevel();
        std::vector<int> colours;
        for (auto& b : game()->mLeftBalls) colours.push_back(static_cast<int>(b->ballType));
        EXPECT_NE(std::vector<int>(colours.begin(), colours.begin() + 14), std::vector<int>(14, 0))
            << "blue is not simply the first balls of the list";
        deals.insert(colours);
    }
    // A set keeps equal boards once, so a size of 3 means the three seeds gave three different
    // deals.
    EXPECT_EQ(deals.size(), 3u);
    Random::Seed(2);
    setUpLevel();
    std::vector<int> again;
    for (auto& b : game()->mLeftBalls) again.push_back(static_cast<int>(b->ballType));
    EXPECT_EQ(deals.count(again), 1u) << "the same seed deals the same board";
}

TEST_F(PanelGameTest, DesignedLayoutsKeepTheirColoursAndGetTheirLooks) {
    // Each colour gets its own sprite before set-up, so a ball given the look of another colour
    // cannot pass the comparison below.
    for (int c = 0; c < 5; ++c)
        gm->mBallsLook[c].sprite = Sprite::Builtin("look" + std::to_string(c));
    layout("designed", {"BGPRY"});
    row(1, 100, 0, "designed");
    setUpLevel();
    ASSERT_EQ(game()->mLeftBalls.size(), 5u);
    for (int c = 0; c < 5; ++c) {
        Ball* b = ball(c);
        EXPECT_EQ(static_cast<int>(b->ballType), c);
        EXPECT_EQ(b->image->sprite, gm->mBallsLook[c].sprite);
        EXPECT_EQ(b->explosion, gm->mBallsLook[c].explosion);
        EXPECT_EQ(b->image->material, nullptr);
    }
}

// A row that is not random has two ways to miss its layout: a name with no file behind it and an
// empty name. Both must end on the eight balls of the default layout.
TEST_F(PanelGameTest, AMissingOrUnnamedLayoutFallsBackToTheDefault) {
    row(1, 100, 0, "no-such-layout");
    row(2, 100, 0, "");
    for (int lv = 0; lv < 2; ++lv) {
        PlayerData::I().SetCurrLevel(lv);
        setUpLevel();
        EXPECT_EQ(game()->ballsRoot()->name(), "testdefault") << lv;
        EXPECT_EQ(game()->mLeftBalls.size(), 8u);
    }
}

// A named layout that is refused or cannot be built is reported and the default one is played.
TEST_F(PanelGameTest, ARefusedOrBrokenLayoutIsReportedAndTheDefaultIsPlayed) {
    writeBrokenLayouts();
    struct Case {
        const char* layout;
        const char* error;
    } cases[] = {
        {"../../../../etc/passwd", "refused"},
        {"missingball", "layout 'missingball' cannot be built"},
        {"mistyped", "layout 'mistyped' cannot be built"},
        {"noballs", "layout 'noballs' holds no balls"},
    };
    for (auto& c : cases) {
        gm->mLevels->dataArray->clear();
        row(1, 100, 0, c.layout);
        // Cleared for each case, so an error logged by the case before cannot satisfy this one.
        log.clear();
        setUpLevel();
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.layout;
        EXPECT_TRUE(log.contains(LogLevel::Error, "level 1")) << c.layout;
        ASSERT_NE(game()->ballsRoot(), nullptr) << c.layout;
        EXPECT_EQ(game()->ballsRoot()->name(), "testdefault") << c.layout;
        EXPECT_EQ(game()->mLeftBalls.size(), 8u) << c.layout;
        // The row stays the current one even though its layout was swapped, so the level is still
        // played for that row's goal.
        ASSERT_NE(game()->curLvData, nullptr) << c.layout;
    }
}

// Where no board can be built at all, the level is not played: the set-up failure is logged and
// announced, the end check never runs (an empty board would count as cleared) and nothing is
// stored.
TEST_F(PanelGameTest, ALevelWithNoBoardIsNeverWonAndStoresNothing) {
    writeBrokenLayouts();
    // The menu and the message the screen flow goes back to.
    writeAsset("Prefabs/UI/PanelMain.json", R"({"name": "PanelMain",
        "components": [{"type": "PanelMain", "BtnStart": "@BtnStart", "BtnSet": "@BtnSet"}],
        "children": [{"name": "BtnStart", "components": [{"type": "Image"}, {"type": "Button"}]},
                     {"name": "BtnSet", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    writeAsset("PopupModal.json", R"({"name": "PopupModal", "children": [
        {"name": "desc", "components": [{"type": "Text"}]}, {"name": "buttonClose"},
        {"name": "btnConfirm", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    // At stage 2 the how-to-play sheet is not offered, which keeps it out of the screens checked
    // here.
    PlayerData::I().SetGuide(2);
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        gm->mLevels->dataArray->clear();
        if (variant == 0) row(1, 100, 0, "missingball");
        if (variant == 1) row(1, 100, 1, "", {100, 0, 0, 0, 0});
        // variant 2: an empty level table
        PanelGame::Show();
        // The fallback must fail as well, or the default board would rescue the level. It is
        // swapped after Show and before StartGame, which is the call under test. Variant 1 deals
        // at random and so goes straight to the default, here a layout without balls.
        game()->mDefaultLevel = Resources::LoadPrefab(variant == 1 ? "Prefabs/UI/level/noballs"
                                                                   : "Prefabs/UI/level/mistyped");
        int failed = 0;
        int sub = LevelEvents::Get().setUpFailed.Add([&] { ++failed; });
        int wins = 0;
        int wsub = LevelEvents::Get().won.Add([&] { ++wins; });
        // Taken just before the start, so the comparison after thirty seconds covers the failed
        // set-up and the long wait past the ten-second check.
        int writes = store().writes();
        log.clear();
        game()->StartGame();
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "level 1 cannot be set up"));
        EXPECT_EQ(game()->curLvData, nullptr);
        EXPECT_TRUE(game()->mLeftBalls.empty());
        seconds(30);
        EXPECT_EQ(wins, 0);
        EXPECT_EQ(PlayerData::I().CurrLevel(), 0);
        EXPECT_EQ(store().writes(), writes) << "nothing is stored";
        EXPECT_EQ(countOf(sounds(), "end"), 0);
        EXPECT_FALSE(panelShown<PanelGame>()) << "back to the menu";
        EXPECT_TRUE(panelShown<PanelMain>());
        GameObject* modal = GameUtil::Instance()->modalObject();
        ASSERT_NE(modal, nullptr);
        EXPECT_TRUE(modal->activeInHierarchy()) << "the player is told";
        // Hidden again so that the next variant has to raise the message itself.
        modal->SetActive(false);
        // The handlers capture counters that live for one pass of the loop, so they must be
        // removed before the pass ends; a later event would otherwise write to dead variables.
        LevelEvents::Get().setUpFailed.Remove(sub);
        LevelEvents::Get().won.Remove(wsub);
    }
}

// Five lone balls earn 850, exactly the target, so the win also shows that reaching the goal is
// enough. With five balls the level finishes 1.7 + 5 * 0.05 = 1.95 s after the check.
TEST_F(PanelGameTest, NoMoveLeftAwardsTheBonusAndSweepsTheBoardOnSchedule) {
    board({"BGBGB"}, 850);
    Vec3 lastPos = ball(4)->gameObject()->position();
    // The check empties the game's list at once while the balls are still on screen, so a copy is
    // needed to watch them go one by one.
    std::vector<Ref<Ball>> order = game()->mLeftBalls;
    checkNow();
    step();
    ASSERT_TRUE(game()->ended());
    EXPECT_EQ(game()->remainBallsCount, 5);
    EXPECT_EQ(game()->remainBallsScore, 850);
    EXPECT_TRUE(game()->mLeftBalls.empty());
    auto flying = labels();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(textOf(flying[0]), "+850");
    EXPECT_NEAR(flying[0]->position().x, lastPos.x, 0.05) << "from the last ball of the list";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"end"}));
    EXPECT_NE(game()->gameObject()->Find("ParticleEnd"), nullptr);

    // 0.1, 0.15, 0.2, 0.25, 0.3 s after the check: frames 6, 9, 12, 15 and 18.
    int stepped = 0;
    for (int k = 0; k < 5; ++k) {
        int due = 6 + 3 * k;
        // Steps to the frame before the ball is due, where it must still be alive; the single step
        // after it must remove it. For the second ball, due at frame 9, this is 9 - 1 - 6 = 2
        // steps.
        step(due - 1 - stepped);
        EXPECT_TRUE(order[k].alive()) << k;
        step();
        stepped = due;
        EXPECT_FALSE(order[k].alive()) << k;
    }
    EXPECT_EQ(countOf(sounds(), "bubble4"), 5);
    EXPECT_TRUE(vibrations().empty());
    EXPECT_EQ(labels().size(), 1u) << "the sweep shows no labels of its own";
    EXPECT_EQ(activeEffects("ballEraseEffectParent").size(), 5u);

    // LevelFinished 1.95 s (117 frames) after the check; the bonus landed at 1 s.
    step(116 - stepped);
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 850);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 0);
    step();
    EXPECT_EQ(PlayerData::I().CurrLevel(), 1) << "won with the running score equal to the target";
    EXPECT_EQ(PlayerData::I().Score(), 850);
    ASSERT_FALSE(store().changes().empty());
    // The level index and the score must be written together: a store holding one without the
    // other would pair a level with the wrong banked score.
    EXPECT_EQ(store().changes().back(), (std::set<std::string>{"currLevelUn", "scoreUn"}))
        << "a won level and its banked score are one change of the store";
    step(29);
    EXPECT_FALSE(panelShown<PanelEnd>());
    EXPECT_EQ(game()->gameObject()->Find("ParticleEnd"), nullptr) << "gone 2 s after the check";
    step();
    EXPECT_TRUE(panelShown<PanelEnd>()) << "0.5 s after the level finished";
    expectNoErrors();
}

// The bonus starts at 1150 and drops by 40 for the first ball, then by 10 more for each further
// one: 50, 60 and so on up to 140 for the eleventh. From 11 balls on it stays at 160.
TEST_F(PanelGameTest, BonusTable) {
    int expected[] = {1150, 1110, 1060, 1000, 930, 850, 760, 660, 550, 430, 300, 160, 160, 160};
    for (int m = 0; m < 14; ++m) EXPECT_EQ(PanelGame::BonusFor(m), expected[m]) << m;
    EXPECT_EQ(PanelGame::BonusFor(72), 160);
}

TEST_F(PanelGameTest, TwentyBallsLeftGiveTheSmallestBonus) {
    board({"BGBGB", "GBGBG", "BGBGB", "GBGBG"});
    checkNow();
    step();
    EXPECT_EQ(game()->remainBallsCount, 20);
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+160"}));
}

TEST_F(PanelGameTest, AnEmptyBoardGivesTheFullBonusFromTheFlyPoint) {
    board({"BB"}, 1175);
    tap(at(0, 0));
    double tapTime = world().time();
    int frames = 0;
    while (!game()->ended() && frames < 400) step(), ++frames;
    ASSERT_TRUE(game()->ended());
    EXPECT_NEAR(world().time() - tapTime, 2.24, 1.0 / 60);
    EXPECT_EQ(game()->remainBallsCount, 0);
    auto texts = labelTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "+1150");
    GameObject* fly = game()->gameObject()->Find("flyPoint");
    EXPECT_NEAR(labels()[0]->position().x, fly->position().x, 1e-4);
    EXPECT_NEAR(labels()[0]->position().y, fly->position().y, 1e-4);
    // 1.7 s after the check: 25 + 1150 reaches 1175 exactly.
    step(101);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 0);
    step();
    EXPECT_EQ(PlayerData::I().CurrLevel(), 1);
    EXPECT_EQ(PlayerData::I().Score(), 1175);
}

// A banked score at the top of the range (a stored value) stays there through pops and the
// bonus: it never wraps to a negative score.
TEST_F(PanelGameTest, AScoreAtTheTopOfTheRangeNeverWraps) {
    // The pair adds 25 and leaves the score 5 below the limit; the full bonus of 1150 then goes
    // past it, so the bonus is the addition that has to be held at INT_MAX.
    PlayerData::I().SetScore(INT_MAX - 30);
    board({"BB"}, 1000);
    tap(at(0, 0));
    seconds(6);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 1);
    EXPECT_EQ(PlayerData::I().Score(), INT_MAX);
    EXPECT_EQ(PlayerData::I().ScoreTemp(), INT_MAX);
}

TEST_F(PanelGameTest, OnePointBelowTheTargetFailsAndStoresNothing) {
    PlayerData::I().SetScore(40);
    // Two lone balls give 1060, so the run ends on 40 + 1060 = 1100 against a target of 1101.
    board({"BG"}, 40 + 1060 + 1);
    checkNow();
    step();
    EXPECT_EQ(game()->remainBallsScore, 1060);
    // The result comes 1.8 s after the check, two balls adding 0.1 s to the 1.7 s of an empty
    // board. This lands 0.1 s later, when the level is decided but the revival panel, due after
    // another half second, is not up yet.
    seconds(0.2 + 1.6 + 0.1);
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 1100);
    EXPECT_EQ(PlayerData::I().CurrLevel(), 0);
    EXPECT_EQ(PlayerData::I().Score(), 40);
    EXPECT_FALSE(panelShown<PanelRevival>());
    seconds(0.5);
    EXPECT_TRUE(panelShown<PanelRevival>());
    EXPECT_FALSE(panelShown<PanelEnd>());
}

TEST_F(PanelGameTest, TheScoreLabelFliesForOneSecondThenCountsUpFromTheLastCount) {
    PlayerData::I().SetScore(1000);
    board({"BBG"});
    EXPECT_EQ(nowText(), "1000");
    tap(at(0, 0));
    step(6);  // the last ball of the pair went at 0.09 s and launched the label
    auto flying = labels();
    ASSERT_EQ(flying.size(), 1u);
    // The label is destroyed when it arrives, so it is held through a Ref, which can be asked
    // whether its object still lives; a plain pointer would dangle.
    Ref<GameObject> label(flying[0]);
    step(59);
    EXPECT_TRUE(label.alive());
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 1000) << "added only on arrival";
    step();
    EXPECT_FALSE(label.alive()) << "destroyed on arrival";
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 1025);
    EXPECT_EQ(game()->countedScore(), 1025);
    // The first count of the run starts from 0, not from the banked score on display.
    step(45);  // half of 1.5 s
    int mid = std::stoi(nowText());
    EXPECT_NEAR(mid, 1025 / 2, 15);
    step(45);
    EXPECT_EQ(nowText(), "1025");
}

TEST_F(PanelGameTest, TheLabelEndsAtTheCounter) {
    board({"BBG"});
    tap(at(0, 0));
    step(6);
    GameObject* label = labels().at(0);
    // The label flies to the parent of the counter text, not to the text itself.
    Vec3 target = game()->mNowAmount->gameObject()->parent()->position();
    Vec3 start = label->position();
    step(30);
    EXPECT_GT(Vec2::Distance(label->position().xy(), start.xy()), 0.1f);
    // Frame 59 of 60, the last on which the label exists, so its place can still be compared with
    // the counter.
    step(29);
    EXPECT_NEAR(label->position().x, target.x, 0.5);
    step();
    EXPECT_TRUE(labels().empty());
}

TEST_F(PanelGameTest, AWonLevelContinuesTheCounterWithoutAJump) {
    // The target equals the bonus for two lone balls, so the first level is won without a tap and
    // exactly 1060 is banked.
    row(1, 1060, 0, "a");
    row(2, 999999, 0, "b");
    layout("a", {"BG"});
    layout("b", {"BBR"});
    playLevel();
    checkNow();
    seconds(0.2 + 1.6 + 0.7 + 1.5);
    ASSERT_EQ(PlayerData::I().CurrLevel(), 1);
    EXPECT_EQ(nowText(), "1060");
    click(PanelEnd::Instance()->btnNextLevel);
    EXPECT_FALSE(panelShown<PanelEnd>());
    EXPECT_EQ(game()->mLevelText->text, "LV:2");
    EXPECT_EQ(nowText(), "1060");
    // Waits out the 1.5 s intro of the second level, during which a tap would be ignored.
    seconds(1.6);
    tap(at(0, 0));
    // The pop, the label's flight and half of the 1.5 s count. A count that began again at 0 would
    // show about 540 here; one that continues lies between 1060 and 1085.
    seconds(0.1 + 1.0 + 0.75);
    int mid = std::stoi(nowText());
    EXPECT_GE(mid, 1060);
    EXPECT_LE(mid, 1085);
    seconds(1);
    EXPECT_EQ(nowText(), "1085");
}

// The taps come three frames apart, so three labels are in the air together. Each must carry its
// own points, 25 + 85 + 25 = 135, and a label landing during another's count must not lose any.
TEST_F(PanelGameTest, LabelsInFlightEachAddTheirOwnPoints) {
    board({"BBGYYG", "PPRRRR"});
    tap(at(0, 0));  // 25
    step(3);
    tap(at(1, 2));  // 4 red: 85
    step(3);
    tap(at(1, 0));  // 25
    step(20);
    EXPECT_EQ(labels().size(), 3u);
    seconds(1.0 + 1.5);
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 135);
    EXPECT_EQ(nowText(), "135") << "the last count started ends on the total";
}

TEST_F(PanelGameTest, TheHowToPlaySheetIsOfferedOnceOnLevelOneAtStageOne) {
    row(1, 100, 0, "testdefault");
    PlayerData::I().SetGuide(1);
    setUpLevel();
    // The stage moves on during set-up, two seconds before the sheet appears, so a restart within
    // that wait does not offer it a second time.
    EXPECT_EQ(PlayerData::I().Guide(), 2) << "at once";
    seconds(2.0 - 1.0 / 60);
    EXPECT_EQ(PanelGuide::Instance(), nullptr);
    step(2);
    ASSERT_NE(PanelGuide::Instance(), nullptr);
    EXPECT_TRUE(PanelGuide::Instance()->gameObject()->activeInHierarchy());
    PanelGuide::Hide();
    game()->StartGame();
    seconds(3);
    EXPECT_FALSE(PanelGuide::Instance()->gameObject()->activeInHierarchy()) << "once";
}

// Stages 0 and 2 on the first level, and stage 1 on the second, must leave both the sheet and the
// stored stage alone. The instance stays null, so the sheet is never even created.
TEST_F(PanelGameTest, TheSheetWaitsForStageOne) {
    row(1, 100, 0, "testdefault");
    row(2, 100, 0, "testdefault");
    for (int guide : {0, 2}) {
        PlayerData::I().SetGuide(guide);
        setUpLevel();
        seconds(2.5);
        EXPECT_EQ(PanelGuide::Instance(), nullptr) << guide;
        EXPECT_EQ(PlayerData::I().Guide(), guide);
    }
    PlayerData::I().SetGuide(1);
    PlayerData::I().SetCurrLevel(1);  // level 2
    setUpLevel();
    seconds(2.5);
    EXPECT_EQ(PanelGuide::Instance(), nullptr);
    EXPECT_EQ(PlayerData::I().Guide(), 1);
}

TEST_F(PanelGameTest, TheIntroBlocksTapsForOneAndAHalfSeconds) {
    layout("board", {"BB"});
    row(1, 100, 0, "board");
    // Uses setUpLevel and not playLevel, because the intro itself is being tested and must still
    // be running.
    setUpLevel();
    step();
    EXPECT_FALSE(gm->canPlay);
    seconds(1.0);  // the colliders have grown
    tap(at(0, 0));
    step(5);
    EXPECT_EQ(game()->mLeftBalls.size(), 2u) << "ignored during the intro";
    // Takes off the time already spent and one frame more, so this stops just short of 1.5 s with
    // taps still blocked; the two steps below cross the end of the intro.
    seconds(1.5 - 1.0 - 7.0 / 60 - 1.0 / 60);
    EXPECT_NE(PanelNewLevel::Instance(), nullptr);
    EXPECT_FALSE(gm->canPlay);
    step(2);
    EXPECT_EQ(PanelNewLevel::Instance(), nullptr) << "destroyed itself";
    EXPECT_TRUE(gm->canPlay);
    tap(at(0, 0));
    step(5);
    EXPECT_EQ(game()->mLeftBalls.size(), 0u) << "the first tap after the intro is handled";
}

// The last level index a store can hold, won with the largest score: the level stays the last
// one rather than wrapping to a negative index (and the level panel's number with it).
TEST_F(PanelGameTest, WinningTheLastLevelKeepsItTheLastLevel) {
    PlayerData::I().SetProgress(INT_MAX, INT_MAX - 30);
    // The table has a single row, so this index lies far past its end and the game has to supply a
    // row of its own. Its number would be the index plus one, which must also stop at INT_MAX.
    board({"BB"}, 1000);
    EXPECT_EQ(game()->curLvData->Level(), INT_MAX);
    tap(at(0, 0));
    seconds(6);
    EXPECT_EQ(PlayerData::I().CurrLevel(), INT_MAX) << "won, and still the last level";
    EXPECT_EQ(PlayerData::I().Score(), INT_MAX);
    // Read straight from the store, to show that the value kept for the next run has not wrapped
    // either.
    EXPECT_EQ(store().GetInt("currLevelUn", 0), INT_MAX);
}
