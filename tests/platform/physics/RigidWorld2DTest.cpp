// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/RigidWorld2D.h"

namespace {

// Drives small RigidWorld2D scenes at 60 steps a second and checks falling, rolling, bouncing,
// impact reports, sleep, body handles, overlap queries, repeatability and cloning. The helpers
// build an open box, a ball definition and a pile, and step a world until it rests. Nothing moves
// between calls to Step, so positions and impacts are read after it. A BodyId names a body only in
// its own world or in a clone of it.
constexpr float kStep = 1.0f / 60;
using Body = RigidWorld2D::BodyId;

// A box of width 4 open at the top, floor at y = 0.
void box(RigidWorld2D& w) {
    w.AddWall({-2, 0}, {2, 0});
    w.AddWall({-2, 0}, {-2, 10});
    w.AddWall({2, 0}, {2, 10});
}

// The other fields of the definition keep their defaults; a test that needs more, such as a
// starting velocity, sets it on the returned copy.
RigidWorld2D::CircleDef ball(float radius = 0.25f, float restitution = 0.1f) {
    RigidWorld2D::CircleDef d;
    d.radius = radius;
    d.restitution = restitution;
    return d;
}

// Returns the number of steps taken, 0 for a world already at rest, or -1 on giving up. Sleep is
// checked before each step, so falling asleep on the very last allowed step still gives -1. A
// limit of 600 stands for 10 simulated seconds.
int stepUntilAsleep(RigidWorld2D& w, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (w.AllAsleep()) return i;
        w.Step(kStep);
    }
    return -1;
}

TEST(RigidWorld2DTest, ADroppedBallFallsComesToRestOnTheFloorAndSleeps) {
    RigidWorld2D w({0, -10});
    box(w);
    Body b = w.AddCircle({0, 3}, ball());
    float lastY = w.Position(b).y;
    w.Step(kStep);
    EXPECT_LT(w.Position(b).y, lastY);
    EXPECT_FALSE(w.AllAsleep());
    int steps = stepUntilAsleep(w, 600);
    ASSERT_GE(steps, 0) << "the ball never went to sleep";
    // A resting ball's centre lies one radius above the floor.
    EXPECT_NEAR(w.Position(b).y, 0.25f, 0.01f);
    EXPECT_NEAR(w.Position(b).x, 0.0f, 1e-4f);
    EXPECT_FALSE(w.Awake(b));
}

TEST(RigidWorld2DTest, ABallRollsAlongTheFloorTurningClockwiseWhenMovingRight) {
    RigidWorld2D w({0, -10});
    w.AddWall({-50, 0}, {50, 0});
    auto def = ball(0.5f, 0.0f);
    def.velocity = {2, 0};
    Body b = w.AddCircle({0, 0.5f}, def);
    for (int i = 0; i < 60; ++i) w.Step(kStep);
    EXPECT_GT(w.Position(b).x, 0.5f);
    // Rolling without slipping turns it by about distance / radius, clockwise.
    EXPECT_LT(w.Angle(b), -0.5f);
    // Clockwise is negative: a ball of radius 0.5 that has rolled to x = 1.5 should read about -3
    // radians.
    EXPECT_NEAR(w.Angle(b), -w.Position(b).x / 0.5f, 0.3f);
}

TEST(RigidWorld2DTest, BallsBounceALittleWithRestitutionAndNotAtAllWithout) {
    struct Case {
        float restitution;
        bool bounces;
    } cases[] = {{0.0f, false}, {0.3f, true}};
    for (const auto& c : cases) {
        RigidWorld2D w({0, -10});
        box(w);
        Body b = w.AddCircle({0, 2.25f}, ball(0.25f, c.restitution));
        float highestAfterLanding = 0;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            w.Step(kStep);
            float y = w.Position(b).y;
            // The ball moves down until it meets the floor, so the first step without downward
            // speed marks the landing. Heights before it are left out, or the drop from 2.25 would
            // count as the highest point.
            if (!landed && w.Velocity(b).y >= 0) landed = true;
            if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
        }
        ASSERT_TRUE(landed);
        // Dropped from 2 above its resting height: a little bounce, far lower than the drop.
        if (c.bounces) {
            // An ideal bounce at 0.3 returns 0.3 * 0.3 of the 2 unit drop, or 0.18, which puts the
            // top near 0.43, between the limits of 0.30 and 0.75.
            EXPECT_GT(highestAfterLanding, 0.25f + 0.05f) << c.restitution;
            EXPECT_LT(highestAfterLanding, 0.25f + 0.5f) << c.restitution;
        } else {
            EXPECT_LT(highestAfterLanding, 0.25f + 0.02f) << c.restitution;
        }
    }
}

TEST(RigidWorld2DTest, ImpactsAboveTheThresholdAreReportedOnceWithTheirSpeed) {
    RigidWorld2D w({0, -10});
    box(w);
    w.SetImpactThreshold(1.0f);
    // Falls 2 units: meets the floor at about sqrt(2 g h) = 6.3.
    Body fast = w.AddCircle({-1, 2.25f}, ball(0.25f, 0));
    // Rests on the floor from the start: touches, but at no speed.
    Body still = w.AddCircle({1, 0.25f}, ball(0.25f, 0));
    std::vector<RigidWorld2D::Impact> all;
    for (int i = 0; i < 120; ++i) {
        w.Step(kStep);
        // Impacts are taken after each step and gathered, so a contact reported again on a later
        // step would make the total more than one.
        for (auto& im : w.TakeImpacts()) all.push_back(im);
    }
    ASSERT_EQ(all.size(), 1u);
    // The ball may be on either side of the pair, so both are looked at.
    EXPECT_TRUE(all[0].a == fast || all[0].b == fast);
    EXPECT_FALSE(all[0].a == still || all[0].b == still);
    // Gravity adds 10 / 60, about 0.17, to the speed in each step, so the landing speed can only
    // come near the ideal value.
    EXPECT_NEAR(all[0].speed, std::sqrt(2 * 10 * 2.0f), 0.6f);
    EXPECT_NEAR(all[0].point.y, 0.0f, 0.05f);
    EXPECT_TRUE(w.TakeImpacts().empty());
}

TEST(RigidWorld2DTest, RemovingTheBallUnderneathWakesTheOneAboveAndItFalls) {
    RigidWorld2D w({0, -10});
    box(w);
    Body bottom = w.AddCircle({0, 0.25f}, ball());
    Body top = w.AddCircle({0, 0.75f}, ball());
    // Both balls must be asleep first; otherwise finding the upper one awake later would not show
    // that the removal woke it.
    ASSERT_GE(stepUntilAsleep(w, 600), 0);
    float restY = w.Position(top).y;
    EXPECT_NEAR(restY, 0.75f, 0.02f);
    w.Remove(bottom);
    EXPECT_FALSE(w.Valid(bottom));
    w.Step(kStep);
    EXPECT_TRUE(w.Awake(top));
    ASSERT_GE(stepUntilAsleep(w, 600), 0);
    EXPECT_NEAR(w.Position(top).y, 0.25f, 0.02f);
}

TEST(RigidWorld2DTest, AHandleOfARemovedBodyNeverNamesTheBodyInItsSlot) {
    RigidWorld2D w({0, -10});
    Body a = w.AddCircle({0, 5}, ball());
    w.Remove(a);
    w.Remove(a);  // twice is harmless
    Body b = w.AddCircle({3, 5}, ball());
    // The slot is reused, so the index alone cannot tell the two bodies apart; the rest of the
    // handle must differ.
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b, a);
    EXPECT_FALSE(w.Valid(a));
    EXPECT_TRUE(w.Valid(b));
    // A dead handle reads as x = 0 and not as the 3 of the ball now living in its slot.
    EXPECT_EQ(w.Position(a).x, 0.0f);
    EXPECT_EQ(w.Position(b).x, 3.0f);
    EXPECT_EQ(w.DynamicCount(), 1);
    EXPECT_EQ(w.Circles(), std::vector<Body>{b});
    // A default handle and an index beyond the slots are answered with false as well.
    EXPECT_FALSE(w.Valid(Body{}));
    EXPECT_FALSE(w.Valid(Body{99, 1}));
}

TEST(RigidWorld2DTest, OverlapOfACircleWithTheDynamicCircles) {
    RigidWorld2D w({0, -10});
    box(w);  // walls are not circles
    w.AddCircle({1, 1}, ball(0.5f));
    // The radii add up to 1: centres 0.9 apart overlap, centres 1.1 apart do not.
    EXPECT_TRUE(w.AnyCircleOverlaps({1.9f, 1}, 0.5f));
    EXPECT_FALSE(w.AnyCircleOverlaps({2.1f, 1}, 0.5f));
    // This circle lies across the floor, but its centre is about 1.41 from the ball's, more than
    // the 0.6 of both radii.
    EXPECT_FALSE(w.AnyCircleOverlaps({0, 0}, 0.1f));
}

// A pile of balls dropped into the box, the same in two worlds.
std::vector<Body> pile(RigidWorld2D& w, int n) {
    box(w);
    std::vector<Body> out;
    // Rows of nine: i = 10 lands at x = -1.13, y = 1.6, since i / 9 is a whole-number division.
    // Neighbours are 0.37 apart with a diameter of 0.5, so they overlap from the start and have to
    // push each other away.
    for (int i = 0; i < n; ++i)
        out.push_back(w.AddCircle({-1.5f + 0.37f * (i % 9), 1 + 0.6f * (i / 9)}, ball()));
    return out;
}

TEST(RigidWorld2DTest, TheSameBodiesSteppedTheSameWayMoveExactlyTheSame) {
    RigidWorld2D w1({0, -10}), w2({0, -10});
    auto b1 = pile(w1, 40), b2 = pile(w2, 40);
    for (int i = 0; i < 90; ++i) {
        w1.Step(kStep);
        w2.Step(kStep);
        // The removal comes after the same step in both worlds; the order of operations is part of
        // what must match.
        if (i == 30) {
            w1.Remove(b1[3]);
            w2.Remove(b2[3]);
        }
    }
    for (size_t i = 0; i < b1.size(); ++i) {
        // Compared for equality, with no tolerance. Body 3 is included: its dead handle must read
        // the same in both worlds.
        EXPECT_EQ(w1.Position(b1[i]).x, w2.Position(b2[i]).x) << i;
        EXPECT_EQ(w1.Position(b1[i]).y, w2.Position(b2[i]).y) << i;
        EXPECT_EQ(w1.Angle(b1[i]), w2.Angle(b2[i])) << i;
    }
}

TEST(RigidWorld2DTest, ACloneStartsWhereTheOriginalIsAndMovesOnItsOwn) {
    RigidWorld2D w({0, -10});
    auto bodies = pile(w, 30);
    for (int i = 0; i < 20; ++i) w.Step(kStep);
    // Removed before cloning, so the copy has to take over a freed slot as well as the live
    // bodies.
    w.Remove(bodies[0]);
    auto copy = w.Clone();
    EXPECT_EQ(copy->DynamicCount(), 29);
    EXPECT_FALSE(copy->Valid(bodies[0]));
    for (size_t i = 1; i < bodies.size(); ++i) {
        // Handles made by the original work in the copy unchanged, with the same index and the
        // same validity.
        ASSERT_TRUE(copy->Valid(bodies[i]));
        EXPECT_EQ(copy->Position(bodies[i]).x, w.Position(bodies[i]).x);
        EXPECT_EQ(copy->Velocity(bodies[i]).y, w.Velocity(bodies[i]).y);
    }
    Vec2 before = w.Position(bodies[5]);
    for (int i = 0; i < 30; ++i) copy->Step(kStep);
    // Thirty steps of the copy must leave the original where it was.
    EXPECT_EQ(w.Position(bodies[5]).y, before.y);
    EXPECT_NE(copy->Position(bodies[5]).y, before.y);
    // A pile asleep in the original: a body taken out of the copy at once lets the copy's
    // pile fall (the copy has found no contacts yet, so its bodies must start awake).
    RigidWorld2D still({0, -10});
    box(still);
    Body low = still.AddCircle({0, 0.25f}, ball());
    Body high = still.AddCircle({0, 0.75f}, ball());
    ASSERT_GE(stepUntilAsleep(still, 600), 0);
    auto fresh = still.Clone();
    fresh->Remove(low);
    // The upper ball has 0.5 to fall, about 0.32 seconds or 19 steps, so 60 steps leave time to
    // settle.
    for (int i = 0; i < 60; ++i) fresh->Step(kStep);
    EXPECT_NEAR(fresh->Position(high).y, 0.25f, 0.02f);
    // A slot freed in the original is reused the same way in the copy.
    Body again = copy->AddCircle({0, 8}, ball());
    EXPECT_EQ(again.index, bodies[0].index);
    ASSERT_GE(stepUntilAsleep(*copy, 1200), 0);
}

}  // namespace
