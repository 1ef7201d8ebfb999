// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sim/BoardModel.h"

// How a simulated player picks the next move on a board: a tap on a cluster, or one of the
// four power-ups while the player's allowance of power-ups per attempt lasts.
//   random     any legal move, uniformly
//   greedy     the move worth the most points now (with taps only: the biggest cluster)
//   lookahead  the most points now plus the best move it leaves (or the end bonus it leaves)
// Balls do not fall, so removing a cluster never joins others: with taps only, every order of
// taps that clears the clusters scores the same, and the three differ only with power-ups.
class PlayStrategy {
  public:
    enum class Kind { Random, Greedy, Lookahead };
    struct Move {
        enum class Type { None, Tap, Bomb, Lightning, ClearAll, Refresh };
        Type type = Type::None;
        int ball = -1;  // the ball tapped or aimed at
        bool operator==(const Move& o) const { return type == o.type && ball == o.ball; }
    };

    PlayStrategy(Kind kind, int powerUpsPerAttempt, uint64_t seed);

    // A new attempt at a level: the allowance is full again.
    void NewAttempt() { left_ = allowance_; }
    // The next move, or None when the player has nothing left to do.
    Move Choose(const BoardModel& board);
    // Records a move made (a power-up uses up one of the allowance).
    void Made(const Move& m);
    int powerUpsLeft() const { return left_; }

    // Legal moves: one tap per cluster (at its first ball), then, when `powerUps`, the bomb at
    // every ball, the lightning once per colour, the clear-all and the refresh.
    static std::vector<Move> Moves(const BoardModel& board, bool powerUps);
    // Points a move earns at once.
    static int Value(const BoardModel& board, const Move& m);
    // The board after a move (the refresh is left as it is: its deal cannot be foreseen).
    static BoardModel After(const BoardModel& board, const Move& m);
    static bool IsPowerUp(Move::Type t) { return t != Move::Type::None && t != Move::Type::Tap; }

    static std::optional<Kind> Parse(const std::string& name);
    static const char* Name(Kind kind);
    static const char* Name(Move::Type type);

  private:
    int lookaheadValue(const BoardModel& board, const Move& m) const;
    Kind kind_;
    int allowance_;
    int left_;
    std::mt19937_64 rng_;
};
