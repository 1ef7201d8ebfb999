// SPDX-License-Identifier: MIT
#include <unordered_set>

#include "game/Ball.h"
#include "game/PuzzleFixture.h"
#include "platform/physics/CircleCollider2D.h"

namespace {
// Plays small boards drawn as text and checks the life of a ball: how its collider grows until
// neighbours touch, how a cluster is searched, and how a tap erases it with sounds, vibrations,
// effects and a score label. A test lays out a board, taps a ball found by row and column, then
// steps frames and compares what was recorded. Balls are named b<row>_<column>, so lists of names
// show the search order as well as the members. Timings are counted at 60 frames a second.
std::vector<std::string> namesOf(const std::vector<Ball*>& list) {
    std::vector<std::string> out;
    for (Ball* b : list) out.push_back(b->gameObject()->name());
    return out;
}
}  // namespace

class BallTest : public PuzzleFixture {
  protected:
    // Plays the given picture as a fixed-colour level.
    void board(const std::vector<std::string>& rows, int target = 100000) {
        layout("board", rows);
        // The default target is far above what these boards score, so reaching the goal does not
        // interfere.
        row(1, target, 0, "board");
        playLevel();
        // The results are dropped here; the tests then expect exactly the sounds and vibrations of
        // their own taps.
        sounds();
        vibrations();
    }
    std::vector<std::string> clusterOf(Ball* from, bool startWithIt = true) {
        std::vector<Ball*> list;
        // With the start ball listed first the search goes on from it; with an empty list the
        // search has to find that ball itself, and its place then follows the query order.
        if (startWithIt) list.push_back(from);
        from->getHitBalls(*from->gameObject(), list);
        return namesOf(list);
    }
};

TEST_F(BallTest, ClusterSearchIsDepthFirstAndKeepsToOneColour) {
    board({"BBB",  //
           "B.B",  //
           "GBY"});
    // Depth first: each new ball's neighbours come before the rest of the query it was found in.
    EXPECT_EQ(clusterOf(at(0, 0)),
              (std::vector<std::string>{"b0_0", "b0_1", "b0_2", "b1_2", "b1_0"}));
    // From b1_0 the search climbs to b0_0, crosses the top row and comes down to b1_2. In the
    // search above, b1_0 comes last although it touches b0_0, because the branch through b0_1 is
    // finished first.
    EXPECT_EQ(clusterOf(at(1, 0)),
              (std::vector<std::string>{"b1_0", "b0_0", "b0_1", "b0_2", "b1_2"}));
    EXPECT_EQ(clusterOf(at(2, 1)), (std::vector<std::string>{"b2_1"}))
        << "diagonal balls never touch";
    EXPECT_EQ(clusterOf(at(2, 0)), (std::vector<std::string>{"b2_0"}))
        << "a green ball beside blue ones is alone";
}

TEST_F(BallTest, AnEmptyListFindsTheStartBallItself) {
    board({"BB.G", "Y..."});
    EXPECT_EQ(clusterOf(at(0, 3), false), (std::vector<std::string>{"b0_3"}));
    EXPECT_EQ(clusterOf(at(0, 1), false), (std::vector<std::string>{"b0_0", "b0_1"}))
        << "the query order (creation order) decides who comes first";
}

TEST_F(BallTest, DifferentColoursNeverJoinEvenThroughAThirdBall) {
    board({"BG",  //
           "BB"});
    EXPECT_EQ(clusterOf(at(0, 1)), (std::vector<std::string>{"b0_1"}));
    // b1_1 is reached through b1_0, going round the green ball.
    EXPECT_EQ(clusterOf(at(0, 0)), (std::vector<std::string>{"b0_0", "b1_0", "b1_1"}));
}

TEST_F(BallTest, ColliderGrowsPerFrameFromALittleAfterTheFirstFrameAndOnlyThenDoNeighboursTouch) {
    layout("board", {"BB"});
    row(1, 1000, 0, "board");
    // The collider still has its template radius after this call, and the frame counts below start
    // from there.
    setUpLevel();
    Ball* a = at(0, 0);
    auto* col = a->gameObject()->GetComponent<CircleCollider2D>();
    step();  // first frame: the growth is due 0.4 s from now
    EXPECT_EQ(clusterOf(a, false).size(), 1u)
        << "60 + 60 units do not reach across 128 with the 0.35 query";
    std::vector<float> radii;
    // One second covers the 0.4 s wait and the 20 growth frames, about 0.73 s together.
    for (int f = 0; f < 60; ++f) {
        step();
        // Stores a radius only when it changes, so the list holds growth steps and not frames.
        if (radii.empty() || radii.back() != col->radius()) radii.push_back(col->radius());
    }
    ASSERT_EQ(radii.size(), 21u) << "the template radius, then 20 steps";
    EXPECT_FLOAT_EQ(radii[0], 60.0f);
    EXPECT_NEAR(radii[1], 60.2f, 1e-4);
    EXPECT_NEAR(radii[2], 60.4f, 1e-4);
    EXPECT_NEAR(radii.back(), 64.0f, 1e-3);
    // Grown to 64 each, the two radii add up to the 128 between the centres.
    EXPECT_EQ(clusterOf(a, false).size(), 2u);
}

TEST_F(BallTest, GrowthStartsFourTenthsOfASecondAfterTheFirstFrame) {
    layout("board", {"B"});
    row(1, 1000, 0, "board");
    setUpLevel();
    auto* col = at(0, 0)->gameObject()->GetComponent<CircleCollider2D>();
    step();
    step(23);
    EXPECT_FLOAT_EQ(col->radius(), 60.0f) << "0.383 s after the first frame";
    // Frame 24 falls exactly on 0.4 s, where rounding could decide either way, so the test looks
    // at frames 23 and 25 instead.
    step(2);
    EXPECT_GT(col->radius(), 60.0f) << "0.417 s after the first frame";
    // 46 frames in all, enough for 20 steps that begin at frame 24 or 25.
    step(21);
    EXPECT_NEAR(col->radius(), 64.0f, 1e-3);
}

TEST_F(BallTest, ALoneBallPlaysTheLowestTierAndStays) {
    board({"BG"});
    int before = PlayerData::I().EliCount();
    tap(at(0, 0));
    // Longer than the three frames after which the first ball of a popping cluster goes, so a
    // wrong erase would be seen.
    step(10);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"nomatch"}));
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
    EXPECT_NE(at(0, 0), nullptr);
    EXPECT_FALSE(at(0, 0)->fHited);
    EXPECT_EQ(at(0, 0)->effect, nullptr);
    EXPECT_EQ(PlayerData::I().EliCount(), before);
    EXPECT_TRUE(vibrations().empty());
    expectNoErrors();
}

TEST_F(BallTest, AClusterOfThreePopsOnScheduleWithEffectsVibrationsAndOneLabel) {
    board({"BBB", "GYG"});
    int eli = PlayerData::I().EliCount();
    Vec3 lastPos = at(0, 2)->gameObject()->position();
    tap(at(0, 0));
    double tapTime = world().time();
    // The last of the three balls goes at 0.14 s, and 0.14 + 2.15 = 2.29.
    EXPECT_NEAR(game()->nextCheckTime - tapTime, 2.29, 1e-4) << "2.15 s after the last ball goes";
    // The count rises by one for the whole cluster, not by one for each ball.
    EXPECT_EQ(PlayerData::I().EliCount(), eli + 1);
    EXPECT_EQ(game()->mLeftBalls.size(), 3u) << "the cluster left the list at once";
    EXPECT_TRUE(at(0, 1)->fHited);
    ASSERT_NE(at(0, 0)->effect, nullptr);
    // 5 x 3 x 3 + 5 = 50.
    EXPECT_EQ(at(0, 0)->effect->score, 50);
    EXPECT_EQ(at(0, 0)->effect, at(0, 2)->effect) << "one record for the whole erase";
    EXPECT_EQ(gm->mBallsEffects[1]->score, 0) << "the table's tier is not touched";
    EXPECT_TRUE(at(0, 2)->erasesLast());

    struct Due {
        int frames;  // after the tap's frame
        const char* gone;
    } schedule[] = {{3, "b0_0"}, {6, "b0_1"}, {9, "b0_2"}};  // 0.04, 0.09, 0.14 s
    // Frames already run since the tap. For the second ball the loop steps 6 - 1 - 3 = 2 frames,
    // finds it still there, then steps one more and finds it gone. The times are rounded up to
    // whole frames: 0.04 s is 2.4 frames, so the ball goes on the third.
    int stepped = 0;
    for (auto& due : schedule) {
        step(due.frames - 1 - stepped);
        EXPECT_NE(game()->ballsRoot()->Find(due.gone), nullptr) << due.gone << " one frame early";
        step();
        stepped = due.frames;
        EXPECT_EQ(game()->ballsRoot()->Find(due.gone), nullptr) << due.gone;
    }
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pop1", "pop1", "pop1"}));
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{25, 25, 25}));
    EXPECT_EQ(activeEffects("ballEraseEffectParent").size(), 3u);
    auto booms = activeEffects("explosionParent");
    ASSERT_EQ(booms.size(), 3u);
    for (GameObject* g : booms) EXPECT_EQ(g->name().rfind("Boom0", 0), 0u) << "the blue explosion";
    EXPECT_NEAR(booms.back()->position().x, lastPos.x, 1e-5);
    EXPECT_NEAR(booms.back()->position().y, lastPos.y, 1e-5);
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+50"}))
        << "only the last ball launches the label";

    step(60);  // 1 s after the last pop
    EXPECT_TRUE(activeEffects("ballEraseEffectParent").empty())
        << "effects go back to the pool after 1 s";
    EXPECT_TRUE(activeEffects("explosionParent").empty());
    expectNoErrors();
}

TEST_F(BallTest, TapsOnAnErasingClusterOrWhileBlockedAreIgnored) {
    board({"BBB", "GGY"});
    tap(at(0, 0));
    step();
    tap(at(0, 2));  // still there, already erasing
    step(20);
    // The second tap hit the same cluster, so it must neither count again nor launch a second
    // label.
    EXPECT_EQ(PlayerData::I().EliCount(), 1);
    EXPECT_EQ(labels().size(), 1u);

    gm->canPlay = false;
    tap(at(1, 0));
    step(10);
    EXPECT_NE(at(1, 0), nullptr);
    // The blocked tap must not mark the ball as hit, or the tap after canPlay returns would be
    // ignored too.
    EXPECT_FALSE(at(1, 0)->fHited);
    gm->canPlay = true;
    tap(at(1, 0));
    step(10);
    EXPECT_EQ(at(1, 0), nullptr);
}

TEST_F(BallTest, TiersRiseWithTheClusterAndFlashTheirBadge) {
    board({"BBBBB", "GGGGG", "GGGGG", "YPYPY"});
    tap(at(0, 0));
    EXPECT_EQ(at(0, 0)->effect->name, "good");
    // 5 x 5 x 5 + 5 = 130 for the five blue balls; the ten green ones below give 5 x 100 + 5 =
    // 505.
    EXPECT_EQ(at(0, 0)->effect->score, 130);
    GameObject* good = game()->gameObject()->Find("assess/good");
    EXPECT_TRUE(good->activeSelf());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"good"}));
    // 58 frames are just under a second and 61 just over, which brackets the moment the badge is
    // hidden.
    step(58);
    EXPECT_TRUE(good->activeSelf());
    step(3);
    EXPECT_FALSE(good->activeSelf()) << "the badge shows for 1 s";

    tap(at(1, 0));
    EXPECT_EQ(at(1, 0)->effect->name, "great");
    EXPECT_EQ(at(1, 0)->effect->score, 505);
    EXPECT_TRUE(game()->gameObject()->Find("assess/great")->activeSelf());
    step(80);
    // The whole list is not compared, as it can also hold what the blue cluster played after the
    // last check.
    EXPECT_EQ(countOf(sounds(), "pop3"), 10);
}

TEST_F(BallTest, ScoresFollowFiveNSquaredPlusFive) {
    // One row per size: n balls of one colour, closed off by another colour.
    board({"BBGRRRPYYYYYYYYYY", "", "GGGGGGGGGGGGGGGGGGGG"});
    // The column is where each run starts: two blue, three red and ten yellow in the top row, then
    // twenty green in row 2, where 5 x 400 + 5 = 2005. The empty row keeps those greens away from
    // the single green above.
    struct Case {
        int row, col, score;
    } cases[] = {{0, 0, 25}, {0, 3, 50}, {0, 7, 505}, {2, 0, 2005}};
    for (auto& c : cases) {
        tap(at(c.row, c.col));
        // Read right after the tap, while the ball is still on the board; a few frames later at()
        // would find nothing.
        EXPECT_EQ(at(c.row, c.col)->effect->score, c.score) << c.row << "," << c.col;
        step(70);
    }
}

TEST_F(BallTest, WithoutATierForALoneBallItIsErasedWithoutAScore) {
    // The one tier left starts at two balls, so a lone ball matches none. It then pops with a
    // vibration but without sound, label or score, unlike the usual lone ball, which stays.
    gm->mBallsEffects = {tier("pair", 2, "pop1", "", "")};
    board({"BG"});
    tap(at(0, 0));
    step(3);
    EXPECT_EQ(at(0, 0), nullptr);
    step(70);
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{25}));
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 0);
}

TEST_F(BallTest, RemovingTheLayoutMakesNoEffects) {
    board({"BB"});
    // Balls removed with their layout must not be taken for popped ones, which would burst, sound
    // and vibrate.
    game()->StartGame();  // the old layout goes at once
    step();
    EXPECT_TRUE(activeEffects("ballEraseEffectParent").empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(vibrations().empty());
}

TEST_F(BallTest, PointerEnterAndExitTrackTheBallUnderThePointer) {
    board({"BG"});
    Ball* a = at(0, 0);
    Ball* b = at(0, 1);
    world().input().Queue({PointerEvent::Kind::Move, screenOf(a->gameObject())});
    step();
    EXPECT_EQ(gm->propInBall.get(), a);
    world().input().Queue({PointerEvent::Kind::Move, screenOf(b->gameObject())});
    step();
    EXPECT_EQ(gm->propInBall.get(), b);
    // An exit reported after the next ball's enter leaves no ball, whichever it was.
    PointerEventData e;
    // The handlers are called directly to fix the order: the exit names b while a is the ball
    // being held.
    a->OnPointerEnter(e);
    b->OnPointerExit(e);
    EXPECT_EQ(gm->propInBall.get(), nullptr);
}

TEST_F(BallTest, TheButtonIsAddedWhenTheTemplateHasNone) {
    // This template has no Button component, so the one found below must have been added by the
    // code, and the tap must work through it.
    writeAsset("Prefabs/TestBall.json",
               R"({"name": "Ball", "rect": {"size": [120, 120]}, "components": [
        {"type": "Image"}, {"type": "CircleCollider2D", "radius": 60}, {"type": "Ball"}]})");
    board({"BB"});
    EXPECT_NE(at(0, 0)->gameObject()->GetComponent<Button>(), nullptr);
    tap(at(0, 1));
    step(10);
    EXPECT_EQ(game()->mLeftBalls.size(), 0u);
}

// A serpentine path of one colour through a big board: one cluster 820 balls deep, each found
// once, in path order.
TEST_F(BallTest, BigBoardsFindEveryBallOnceAlongALongPath) {
    const int W = 40, H = 40;
    std::vector<std::string> rows;
    for (int r = 0; r < H; ++r) {
        std::string line(W, 'B');
        // Even rows are all blue. Odd rows are green but for one blue link, at the right end in
        // row 1, at the left in row 3 and so on, which makes the path turn back at each row.
        if (r % 2 == 1) {
            line = std::string(W, 'G');
            line[(r / 2) % 2 == 0 ? W - 1 : 0] = 'B';
        }
        rows.push_back(line);
    }
    board(rows);
    std::vector<Ball*> list{at(0, 0)};
    at(0, 0)->getHitBalls(*at(0, 0)->gameObject(), list);
    // Whole-number division: 41 / 2 x 40 = 800 balls in the even rows, plus 20 links, gives 820.
    size_t expected = (H + 1) / 2 * W + H / 2;
    ASSERT_EQ(list.size(), expected);
    std::unordered_set<Ball*> unique(list.begin(), list.end());
    EXPECT_EQ(unique.size(), list.size());
    // Row 39 is an odd row, and 19 is odd as well, so the last link is at column 0.
    EXPECT_EQ(list.back(), at(H - 1, ((H - 1) / 2) % 2 == 0 ? W - 1 : 0))
        << "the far end of the path comes last";
}
