// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "game/BallCursor.h"

namespace {
// A 3 x 3 grid 1 apart, centre at the origin, listed row by row from the top left:
//   0 1 2
//   3 4 5
//   6 7 8
const std::vector<Vec2> kGrid{{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                              {1, 0},  {-1, -1}, {0, -1}, {1, -1}};

// Checks how the keyboard-style cursor picks a ball: NextInDirection takes a list of points, a
// start and a direction, and Nearest takes a list and one point. Both answer with an index into
// the list, or -1 when there is nothing to pick. Each Case is one row of the table below, and its
// text is printed when that row fails.
struct Case {
    const char* what;
    std::vector<Vec2> points;
    Vec2 from, direction;
    int expected;
};

// Shares its name with the function under test, which is why the test calls that one through
// BallCursor.
class NextInDirection : public ::testing::TestWithParam<Case> {};

TEST_P(NextInDirection, LandsOnTheExpectedBall) {
    const Case& c = GetParam();
    EXPECT_EQ(BallCursor::NextInDirection(c.points, c.from, c.direction), c.expected) << c.what;
}

// In the row about the nearer diagonal, (0.6, 0.55) is about 0.81 away and (0.9, 0) is 0.9 away,
// yet index 2 wins for lying straight ahead. A ball at (1, 0.8) can still be reached, but (0.3, 2)
// is too far to the side. Tests are named by index because the descriptions contain spaces, which
// test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextInDirection,
    ::testing::Values(Case{"right of the centre", kGrid, {0, 0}, {1, 0}, 5},
                      Case{"left of the centre", kGrid, {0, 0}, {-1, 0}, 3},
                      Case{"up is +Y", kGrid, {0, 0}, {0, 1}, 1},
                      Case{"down", kGrid, {0, 0}, {0, -1}, 7},
                      Case{"nothing further right at the edge", kGrid, {1, 0}, {1, 0}, -1},
                      Case{"the direction need not be of unit length", kGrid, {0, 0}, {5, 0}, 5},
                      Case{"no direction, no move", kGrid, {0, 0}, {0, 0}, -1},
                      Case{"the row's neighbour beats a nearer diagonal one",
                           {{0, 0}, {0.6f, 0.55f}, {0.9f, 0}},
                           {0, 0},
                           {1, 0},
                           2},
                      Case{"a ball off to the side is reached when nothing lies straight ahead",
                           {{0, 0}, {1, 0.8f}},
                           {0, 0},
                           {1, 0},
                           1},
                      Case{"a ball almost level with the cursor is not ahead of it",
                           {{0, 0}, {0.3f, 2}},
                           {0, 0},
                           {1, 0},
                           -1},
                      Case{"a ball behind is never chosen", {{0, 0}, {-1, 0}}, {0, 0}, {1, 0}, -1},
                      Case{"an empty board", {}, {0, 0}, {1, 0}, -1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BallCursorNearest, PicksTheClosestPointOrNoneOnAnEmptyBoard) {
    // The nearest grid point is (1, -1), the last of the list.
    EXPECT_EQ(BallCursor::Nearest(kGrid, {0.9f, -0.8f}), 8);
    EXPECT_EQ(BallCursor::Nearest(kGrid, {0.1f, 0.1f}), 4);
    EXPECT_EQ(BallCursor::Nearest({}, {0, 0}), -1);
}
}  // namespace
