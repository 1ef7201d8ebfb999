// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/TumblePile.h"
#include "platform/core/Random.h"

namespace {

using PileKey = TumblePile::Key;

// The shipped jar: 960 x 1152 canvas units at 10/1920 world units each.
TumblePile::Jar gameJar() {
    // One canvas unit is 10/1920 world units, so the jar spans x from -2.5 to 2.5 and y from -3 to
    // 3. The literal positions and distances in the tests below are in these world units.
    const float u = 10.0f / 1920;
    return {-480 * u, 480 * u, -576 * u, 576 * u};
}

std::map<int, Vec2> positions(const TumblePile& p) {
    std::map<int, Vec2> out;
    for (PileKey k : p.Balls()) out[k.index] = p.Position(k);
    return out;
}

TEST(TumblePileTest, ALevelsBallsDropInOneColumnAtATimeAndSettleInsideTheJar) {
    // The drop draws on the shared random generator, so a fixed seed makes the step count and the
    // rim count below repeatable.
    Random::Seed(7);
    TumblePile pile(gameJar(), {});
    EXPECT_EQ(pile.columns(), 7);
    pile.Drop(66);
    EXPECT_FALSE(pile.Settled());
    pile.Step();
    // One ball into every column on the first step, all above the rim.
    auto first = pile.TakeDropped();
    EXPECT_EQ(first.size(), 7u);
    for (PileKey k : first) EXPECT_GT(pile.Position(k).y, pile.jar().rim);
    // 66 balls less the 7 that the first step let in.
    EXPECT_EQ(pile.waitingToDrop(), 59);
    int steps = pile.SettleWithin(60 * 20);
    ASSERT_TRUE(pile.Settled()) << "still moving after 20 s";
    EXPECT_EQ(pile.count(), 66);
    EXPECT_EQ(pile.waitingToDrop(), 0);
    // At 60 steps a second this asks for rest within 8 s, well inside the 20 s cap passed to
    // SettleWithin.
    EXPECT_LT(steps, 60 * 8);
    float r = pile.tuning().ballRadius;
    int overRim = 0;
    for (auto& [i, p] : positions(pile)) {
        // Positions are ball centres, so a ball touching a wall or the floor lies one radius
        // inside it. The 0.01 allows for slight overlap in the contacts.
        EXPECT_GE(p.x, pile.jar().left + r - 0.01f);
        EXPECT_LE(p.x, pile.jar().right - r + 0.01f);
        EXPECT_GE(p.y, pile.jar().floor + r - 0.01f);
        // Counts a ball whose top edge, centre plus radius, is above the rim.
        overRim += p.y > pile.jar().rim - r;
    }
    // A full level fits the board (a ball may peek over the rim).
    EXPECT_LE(overRim, 2);
}

TEST(TumblePileTest, RemovingBallsAtTheBottomLetsTheBallsAboveFallAndThePileSettlesAgain) {
    for (uint64_t seed : {3, 4, 5}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        TumblePile pile(gameJar(), {});
        pile.Drop(40);
        pile.SettleWithin(60 * 20);
        ASSERT_TRUE(pile.Settled());
        auto before = positions(pile);
        // The bottom row's middle goes; the balls of the middle above it must come down.
        float r = pile.tuning().ballRadius;
        std::vector<PileKey> gone, middle;
        // The cut is 2 units wide and takes centres up to 1.5 radii above the floor, which is the
        // bottom layer, as a ball on the floor has its centre at one radius. The watched column is
        // just 1 unit wide, so its balls stand over the gap and not over its edges.
        for (PileKey k : pile.Balls()) {
            Vec2 p = pile.Position(k);
            if (std::fabs(p.x) < 1.0f && p.y < pile.jar().floor + 1.5f * r)
                gone.push_back(k);
            else if (std::fabs(p.x) < 0.5f)
                middle.push_back(k);
        }
        // gone[0] is read below and the average divides by middle.size(), so neither list may be
        // empty.
        ASSERT_GE(gone.size(), 2u);
        ASSERT_FALSE(middle.empty());
        for (PileKey k : gone) pile.Remove(k);
        EXPECT_FALSE(pile.Has(gone[0]));
        EXPECT_FALSE(pile.Settled());
        pile.SettleWithin(60 * 10);
        ASSERT_TRUE(pile.Settled());
        // They come down, most of them by far; a ball can wedge high up, as grains do.
        float fallen = 0;
        int moved = 0;
        for (PileKey k : middle) {
            fallen += before[k.index].y - pile.Position(k).y;
            moved += pile.Position(k).y < before[k.index].y - 0.05f;
        }
        EXPECT_GT(fallen / static_cast<float>(middle.size()), r);
        // Three quarters in whole numbers: of 10 balls 8 must have moved, since 8 * 4 = 32 reaches
        // 30 and 7 * 4 = 28 does not.
        EXPECT_GE(moved * 4, static_cast<int>(middle.size()) * 3);
        // Nothing is lifted by the fall.
        for (PileKey k : pile.Balls()) EXPECT_LT(pile.Position(k).y, before[k.index].y + 0.05f);
    }
}

TEST(TumblePileTest, SettledAtTheLatestTheRestTimeAfterTheLastChange) {
    TumblePile::Tuning t;
    t.restSteps = 10;
    TumblePile pile(gameJar(), t);
    EXPECT_TRUE(pile.Settled());  // empty and still
    PileKey k = pile.Add({0, 0}, {5, 0});
    PileKey other = pile.Add({0, 1.5f}, {-5, 0});
    // Steps 1 to 9 stay below restSteps. The tenth settles the pile by count alone, although the
    // ball is still moving.
    for (int i = 1; i < 10; ++i) {
        pile.Step();
        EXPECT_FALSE(pile.Settled()) << "step " << i;
    }
    pile.Step();
    EXPECT_TRUE(pile.Moving(k));
    EXPECT_TRUE(pile.Settled());
    // A pop starts the wait again while the rest still moves.
    pile.Remove(k);
    EXPECT_TRUE(pile.Moving(other));
    EXPECT_FALSE(pile.Settled());
}

TEST(TumblePileTest, BallsRollAndTheirAnglesTurn) {
    TumblePile pile(gameJar(), {});
    float r = pile.tuning().ballRadius;
    PileKey k = pile.Add({0, pile.jar().floor + r}, {3, 0});
    for (int i = 0; i < 20; ++i) pile.Step();
    // The ball starts in contact with the floor and rolls to the right, which is clockwise and so
    // a negative angle.
    EXPECT_LT(pile.AngleDegrees(k), -20.0f);
}

TEST(TumblePileTest, TheSameSeedDropsTheSamePileAndACopyMovesOnItsOwn) {
    auto run = [](uint64_t seed) {
        Random::Seed(seed);
        TumblePile pile(gameJar(), {});
        pile.Drop(60);
        pile.SettleWithin(60 * 20);
        return positions(pile);
    };
    auto a = run(11), b = run(11), c = run(12);
    ASSERT_EQ(a.size(), b.size());
    for (auto& [i, p] : a) {
        // Exact equality is meant: with the same seed the runs must agree to the last bit, not
        // just closely.
        EXPECT_EQ(p.x, b[i].x) << i;
        EXPECT_EQ(p.y, b[i].y) << i;
    }
    bool differs = false;
    for (auto& [i, p] : a) differs |= p.x != c[i].x;
    EXPECT_TRUE(differs);

    Random::Seed(5);
    TumblePile pile(gameJar(), {});
    pile.Drop(30);
    pile.SettleWithin(60 * 20);
    auto copy = pile.Copy();
    auto keys = pile.Balls();
    // A key taken from the original also names the same ball in the copy, and removing it there
    // must leave the original's ball and its settled state alone.
    copy->Remove(keys[0]);
    copy->SettleWithin(600);
    EXPECT_TRUE(pile.Has(keys[0]));
    EXPECT_FALSE(copy->Has(keys[0]));
    EXPECT_EQ(copy->count(), 29);
    EXPECT_TRUE(pile.Settled());
}

TEST(TumblePileTest, HardLandingsAreImpactsAndRestingBallsAreNot) {
    TumblePile pile(gameJar(), {});
    float r = pile.tuning().ballRadius;
    pile.Add({-1, pile.jar().floor + r});     // resting already
    pile.Add({1, pile.jar().floor + r + 3});  // falls 3 units
    std::vector<TumblePile::Impact> all;
    for (int i = 0; i < 120; ++i) {
        pile.Step();
        for (auto& im : pile.TakeImpacts()) all.push_back(im);
    }
    ASSERT_GE(all.size(), 1u);
    EXPECT_NEAR(all[0].point.x, 1.0f, 0.05f);
    EXPECT_GT(all[0].speed, 5.0f);
    // The resting ball lies at x = -1, so an impact at a negative x would have come from it.
    for (auto& im : all) EXPECT_GT(im.point.x, 0.0f);
}

}  // namespace
