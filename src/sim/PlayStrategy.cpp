// SPDX-License-Identifier: MIT
#include "sim/PlayStrategy.h"

#include <algorithm>

using Type = PlayStrategy::Move::Type;

// A negative allowance counts as none. The seed feeds the generator that Choose draws from for the
// random kind.
PlayStrategy::PlayStrategy(Kind kind, int powerUpsPerAttempt, uint64_t seed)
    : kind_(kind), allowance_(std::max(0, powerUpsPerAttempt)), left_(allowance_), rng_(seed) {}

// One tap per cluster is enough, since any of its balls removes the same ones. A board with 3
// clusters, 10 balls and 4 colours gives 3 taps or, with power-ups, 3 + 10 + 4 + 2 = 19 moves.
std::vector<PlayStrategy::Move> PlayStrategy::Moves(const BoardModel& board, bool powerUps) {
    std::vector<Move> out;
    for (auto& c : board.Clusters(2)) out.push_back({Type::Tap, c.front()});
    if (!powerUps || board.aliveCount() == 0) return out;
    std::vector<int> remaining = board.Remaining();
    for (int i : remaining) out.push_back({Type::Bomb, i});
    bool colourSeen[8] = {};
    for (int i : remaining) {
        int t = board.ball(i).type;
        // One lightning per colour, aimed at its first ball. Types outside 0 to 7 do not fit the
        // table and get none.
        if (t < 0 || t >= 8 || colourSeen[t]) continue;
        colourSeen[t] = true;
        out.push_back({Type::Lightning, i});
    }
    out.push_back({Type::ClearAll, -1});
    out.push_back({Type::Refresh, -1});
    return out;
}

namespace {
// Accepts any ball of the cluster; empty when the ball is gone or touches no other of its colour.
std::vector<int> clusterOf(const BoardModel& board, int ball) {
    for (auto& c : board.Clusters(2))
        if (std::find(c.begin(), c.end(), ball) != c.end()) return c;
    return {};
}

// The balls a move removes, shared by Value and After so that points and resulting board agree.
// Refresh removes none.
std::vector<int> taken(const BoardModel& board, const PlayStrategy::Move& m) {
    switch (m.type) {
        case Type::Tap:
            return clusterOf(board, m.ball);
        case Type::Bomb:
            return board.InRange(board.ball(m.ball).pos, BoardModel::kBombRadius);
        case Type::Lightning:
            return board.OfColour(board.ball(m.ball).type);
        case Type::ClearAll:
            return board.Remaining();
        default:
            return {};
    }
}
}  // namespace

// A tap on 3 balls gives 5 * 9 + 5 = 50 and a bomb that catches 3 gives 60; at 4 balls the tap
// leads with 85 to 80.
int PlayStrategy::Value(const BoardModel& board, const Move& m) {
    auto n = static_cast<int>(taken(board, m).size());
    if (m.type == Type::Tap) return BoardModel::TapScore(n);
    return IsPowerUp(m.type) ? BoardModel::kPowerUpPointsPerBall * n : 0;
}

// With a forecast the settled board comes from it; otherwise the balls are removed from a copy and
// `board` stays as it was.
BoardModel PlayStrategy::After(const BoardModel& board, const Move& m) {
    if (const BoardForecast* f = board.forecast()) return f->After(board, taken(board, m));
    BoardModel next = board;
    next.Remove(taken(board, m));
    return next;
}

// The move's own points plus those of the best single move after it.
int PlayStrategy::lookaheadValue(const BoardModel& board, const Move& m) const {
    BoardModel next = After(board, m);
    // Spending the last power-up here leaves only taps for the follow-up.
    int leftAfter = left_ - (IsPowerUp(m.type) ? 1 : 0);
    // A board without a tap earns the end bonus, unless a remaining power-up is worth more.
    int best = next.HasMove() ? 0 : BoardModel::EndBonus(next.aliveCount());
    for (const Move& n : Moves(next, leftAfter > 0)) best = std::max(best, Value(next, n));
    return Value(board, m) + best;
}

// Only proposes a move; the allowance drops when the caller reports it through Made.
PlayStrategy::Move PlayStrategy::Choose(const BoardModel& board) {
    std::vector<Move> moves = Moves(board, left_ > 0);
    if (moves.empty()) return {};
    if (kind_ == Kind::Random)
        return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng_)];
    Move best;
    int bestValue = 0;
    for (const Move& m : moves) {
        int v = kind_ == Kind::Greedy ? Value(board, m) : lookaheadValue(board, m);
        // Strictly greater, so the first listed of equal moves wins. If none is worth more than 0,
        // the result is a default Move.
        if (v > bestValue) best = m, bestValue = v;
    }
    return best;
}

void PlayStrategy::Made(const Move& m) {
    if (IsPowerUp(m.type) && left_ > 0) --left_;
}

std::optional<PlayStrategy::Kind> PlayStrategy::Parse(const std::string& name) {
    if (name == "random") return Kind::Random;
    if (name == "greedy") return Kind::Greedy;
    if (name == "lookahead") return Kind::Lookahead;
    return std::nullopt;
}

const char* PlayStrategy::Name(Kind kind) {
    switch (kind) {
        case Kind::Random:
            return "random";
        case Kind::Greedy:
            return "greedy";
        case Kind::Lookahead:
            return "lookahead";
    }
    return "?";
}

const char* PlayStrategy::Name(Move::Type type) {
    switch (type) {
        case Type::None:
            return "none";
        case Type::Tap:
            return "tap";
        case Type::Bomb:
            return "bomb";
        case Type::Lightning:
            return "lightning";
        case Type::ClearAll:
            return "clear-all";
        case Type::Refresh:
            return "refresh";
    }
    return "?";
}
