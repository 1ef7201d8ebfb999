// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "sim/PlayStrategy.h"
#include "sim/TumbleForecast.h"

namespace {

// A column of three balls on the floor of a narrow jar: red on blue on red. Taking the blue
// one lets the top red fall onto the bottom red, so the two become a cluster.
TEST(TumbleForecastTest, TheBoardAfterAMoveHasTheBallsFallenAndTouchingAgain) {
    TumblePile::Jar jar{-0.4f, 0.4f, 0, 6};
    TumblePile::Tuning t;
    auto pile = std::make_unique<TumblePile>(jar, t);
    float r = t.ballRadius;
    std::vector<TumblePile::Key> keys{pile->Add({0, r}), pile->Add({0, 3 * r}),
                                      pile->Add({0, 5 * r})};
    pile->SettleWithin(600);
    std::vector<BoardModel::Ball> balls;
    int types[] = {3, 0, 3};
    for (int i = 0; i < 3; ++i) balls.push_back({types[i], pile->Position(keys[i])});
    float touch = 0.35f + r;
    BoardModel board = BoardModel::FromPositions(balls, touch);
    EXPECT_TRUE(board.Clusters(2).empty());

    TumbleForecast forecast(pile->Copy(), keys, touch);
    BoardModel next = forecast.After(board, {1});
    ASSERT_EQ(next.size(), 2);
    EXPECT_NEAR(next.ball(1).pos.y, 3 * r, 0.05f);
    ASSERT_EQ(next.Clusters(2).size(), 1u);
    // The forecast's copy is its own: the pile it was made from is untouched.
    EXPECT_NEAR(pile->Position(keys[2]).y, 5 * r, 0.05f);

    // The players' look-ahead goes through the forecast: without it the reds stay apart.
    using Type = PlayStrategy::Move::Type;
    EXPECT_TRUE(PlayStrategy::After(board, {Type::Lightning, 1}).Clusters(2).empty());
    board.SetForecast(std::make_shared<TumbleForecast>(pile->Copy(), keys, touch));
    EXPECT_EQ(PlayStrategy::After(board, {Type::Lightning, 1}).Clusters(2).size(), 1u);
}

}  // namespace
