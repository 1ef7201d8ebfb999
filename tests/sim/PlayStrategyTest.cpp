// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "sim/BoardPicture.h"
#include "sim/PlayStrategy.h"

using Type = PlayStrategy::Move::Type;

namespace {
// Plays a board to its end on the model; returns the points (with the end bonus).
int playOut(PlayStrategy& s, BoardModel b) {
    int points = 0;
    for (PlayStrategy::Move m = s.Choose(b); m.type != Type::None; m = s.Choose(b)) {
        // The value is taken before the board is replaced, because the move refers to the balls of
        // the current board.
        points += PlayStrategy::Value(b, m);
        // Tells the strategy the move was really made; this is what uses up its power-up
        // allowance.
        s.Made(m);
        b = PlayStrategy::After(b, m);
    }
    // The end bonus is added only when no cluster is left. A strategy that stops earlier gets the
    // bare points.
    return points + (b.HasMove() ? 0 : BoardModel::EndBonus(b.aliveCount()));
}

// Five clusters of three, two pairs in the bottom row and a lone 0 at the bottom left: 15 + 4 + 1
// = 20 balls. Tapping every cluster therefore leaves one ball.
const std::vector<std::string> kBoard = {"00011", "22341", "23344", "01122"};
}  // namespace

TEST(PlayStrategyTest, GreedyTapsTheBiggestClusterFirst) {
    PlayStrategy s(PlayStrategy::Kind::Greedy, 0, 1);
    BoardModel b = boardFromRows(kBoard);
    PlayStrategy::Move m = s.Choose(b);
    ASSERT_EQ(m.type, Type::Tap);
    EXPECT_EQ(PlayStrategy::Value(b, m), BoardModel::TapScore(3));
    EXPECT_EQ(m.ball, 0) << "the first of the clusters of three";
}

// Balls do not fall: whatever the order, a player who taps every cluster scores the same.
TEST(PlayStrategyTest, WithTapsOnlyEveryStrategyScoresTheSame) {
    std::set<int> scores;
    for (auto kind :
         {PlayStrategy::Kind::Random, PlayStrategy::Kind::Greedy, PlayStrategy::Kind::Lookahead})
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            PlayStrategy s(kind, 0, seed);
            scores.insert(playOut(s, boardFromRows(kBoard)));
        }
    // Three strategies with five seeds each make fifteen games, and a set of size one means all of
    // them ended on the same score.
    EXPECT_EQ(scores.size(), 1u);
}

TEST(PlayStrategyTest, PowerUpsScoreTwentyABallAndUseUpTheAllowance) {
    // No two touching balls share a colour, so there is nothing to tap. Colour 0 sits at balls 0,
    // 3, 6 and 11, so lightning on ball 0 takes four and leaves 8 of 12.
    BoardModel b = boardFromRows({"0120", "3401", "2340"});
    EXPECT_EQ(PlayStrategy::Value(b, {Type::ClearAll, -1}), 20 * 12);
    EXPECT_EQ(PlayStrategy::Value(b, {Type::Lightning, 0}), 20 * 4);
    EXPECT_EQ(PlayStrategy::Value(b, {Type::Bomb, 5}), 20 * 9)
        << "the ball and its eight neighbours (1.41 < 1.5)";
    EXPECT_EQ(PlayStrategy::Value(b, {Type::Refresh, -1}), 0);
    EXPECT_EQ(PlayStrategy::After(b, {Type::Lightning, 0}).aliveCount(), 8);

    PlayStrategy s(PlayStrategy::Kind::Greedy, 1, 1);
    PlayStrategy::Move m = s.Choose(b);
    EXPECT_EQ(m.type, Type::ClearAll) << "no cluster on the board is worth more";
    s.Made(m);
    EXPECT_EQ(s.powerUpsLeft(), 0);
    EXPECT_EQ(s.Choose(b).type, Type::None) << "no cluster and no power-up left";
    // A new attempt gets the full allowance back.
    s.NewAttempt();
    EXPECT_EQ(s.powerUpsLeft(), 1);
}

TEST(PlayStrategyTest, LookaheadCountsTheBonusAMoveLeavesBehind) {
    // A pair and two lone balls: tapping the pair ends the level with two balls left
    // (25 + 1060), the bomb in the middle leaves one (60 + 1110), the clear-all takes all four
    // now and leaves an empty board (80 + 1150).
    BoardModel b = boardFromRows({"0023"});
    PlayStrategy greedy(PlayStrategy::Kind::Greedy, 1, 1),
        look(PlayStrategy::Kind::Lookahead, 1, 1);
    EXPECT_EQ(greedy.Choose(b).type, Type::ClearAll) << "80 now beats 60 or 25 now";
    EXPECT_EQ(look.Choose(b).type, Type::ClearAll);
    // The bomb on ball 1 reaches all three balls and the clear-all takes the same three, so both
    // are worth 60 and the tie goes to the move considered first.
    BoardModel pairAndOne = boardFromRows({"002"});
    PlayStrategy greedy2(PlayStrategy::Kind::Greedy, 1, 1),
        look2(PlayStrategy::Kind::Lookahead, 1, 1);
    EXPECT_EQ(greedy2.Choose(pairAndOne).type, Type::Bomb) << "the first of the moves worth 60";
    EXPECT_EQ(look2.Choose(pairAndOne).type, Type::Bomb) << "60 + 1150 for the bomb in the middle";
    // Without an allowance the pair is the only legal move left.
    PlayStrategy lookNoPowerUps(PlayStrategy::Kind::Lookahead, 0, 1);
    EXPECT_EQ(lookNoPowerUps.Choose(b).type, Type::Tap);
}

TEST(PlayStrategyTest, RandomPicksAmongLegalMovesOnly) {
    BoardModel b = boardFromRows(kBoard);
    std::set<int> firstBalls;
    PlayStrategy s(PlayStrategy::Kind::Random, 0, 7);
    // The board is never changed, so all 200 picks choose among the same seven clusters; the fixed
    // seed keeps the outcome repeatable.
    for (int i = 0; i < 200; ++i) {
        PlayStrategy::Move m = s.Choose(b);
        ASSERT_EQ(m.type, Type::Tap);
        firstBalls.insert(m.ball);
    }
    std::set<int> legal;
    // A tap is named by the first ball of its cluster, so the front balls are the full set of
    // legal answers.
    for (auto& c : b.Clusters(2)) legal.insert(c.front());
    EXPECT_EQ(firstBalls, legal) << "every cluster gets picked, nothing else";
}

TEST(PlayStrategyTest, NamesReadBack) {
    for (auto kind :
         {PlayStrategy::Kind::Random, PlayStrategy::Kind::Greedy, PlayStrategy::Kind::Lookahead})
        EXPECT_EQ(PlayStrategy::Parse(PlayStrategy::Name(kind)), kind);
    // An unknown name gives an empty result and not some default strategy.
    EXPECT_FALSE(PlayStrategy::Parse("smart"));
}
