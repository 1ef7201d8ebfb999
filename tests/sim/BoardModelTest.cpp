// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "sim/BoardPicture.h"

namespace {
std::vector<size_t> sizes(const std::vector<std::vector<int>>& clusters) {
    std::vector<size_t> out;
    for (auto& c : clusters) out.push_back(c.size());
    return out;
}
}  // namespace

TEST(BoardModelTest, ClustersFollowTouchingBallsOfOneColourOnly) {
    BoardModel b = boardFromRows({"0011", "0.12", "2313"});
    // 0s: three in an L; 1s: two on top joined down the third column; the 2s and 3s touch
    // only diagonally or not at all.
    EXPECT_EQ(sizes(b.Clusters(2)), (std::vector<size_t>{3, 4}));
    EXPECT_EQ(b.Clusters(2)[1], (std::vector<int>{2, 3, 5, 9}));
    EXPECT_EQ(b.Clusters(1).size(), 6u) << "lone balls count as clusters of one";
    EXPECT_TRUE(b.HasMove());
}

TEST(BoardModelTest, RemovingBallsSplitsClustersButNeverJoinsThem) {
    BoardModel b = boardFromRows({"000", "0.0"});
    ASSERT_EQ(sizes(b.Clusters(2)), (std::vector<size_t>{5}));
    b.Remove({1});  // the middle of the top row: an arch falls into two legs
    EXPECT_EQ(b.Clusters(2), (std::vector<std::vector<int>>{{0, 3}, {2, 4}}));
    EXPECT_EQ(b.aliveCount(), 4);
    b.Remove({1, 1, 99});  // already gone, out of range: nothing changes
    EXPECT_EQ(b.aliveCount(), 4);
    b.Remove({0, 2});
    EXPECT_FALSE(b.HasMove()) << "two balls apart are left";
}

TEST(BoardModelTest, RangeAndColourQueriesSeeOnlyRemainingBalls) {
    BoardModel b = boardFromRows({"01201"});
    EXPECT_EQ(b.InRange({2, 0}, 1.5f), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.OfColour(1), (std::vector<int>{1, 4}));
    b.Remove({1});
    EXPECT_EQ(b.InRange({2, 0}, 1.5f), (std::vector<int>{2, 3}));
    EXPECT_EQ(b.OfColour(1), (std::vector<int>{4}));
    EXPECT_EQ(b.Remaining(), (std::vector<int>{0, 2, 3, 4}));
}

TEST(BoardModelTest, PointsFollowTheGameRules) {
    EXPECT_EQ(BoardModel::TapScore(1), 0);
    EXPECT_EQ(BoardModel::TapScore(2), 25);
    EXPECT_EQ(BoardModel::TapScore(10), 505);
    EXPECT_EQ(BoardModel::EndBonus(0), 1150);
    EXPECT_EQ(BoardModel::EndBonus(5), 850);
    EXPECT_EQ(BoardModel::EndBonus(20), 160);
}
