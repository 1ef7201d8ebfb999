// SPDX-License-Identifier: MIT
#include "sim/BoardModel.h"

#include <algorithm>
#include <unordered_map>

#include "game/Ball.h"
#include "game/PanelGame.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

// Keeps a board as a graph: balls by index, each with a list of its same-coloured neighbours. The
// factories build those lists, from plain positions or from the live game. Remove only clears a
// ball's flag and lowers the count, so indices and neighbour lists stay valid, and the queries
// must skip removed balls themselves. The flags and the count are sized from the stored balls,
// which relies on `balls_` being declared first.
BoardModel::BoardModel(std::vector<Ball> balls, std::vector<std::vector<int>> touching)
    : balls_(std::move(balls)),
      touching_(std::move(touching)),
      alive_(balls_.size(), true),
      alive_count_(static_cast<int>(balls_.size())) {
    // Gives each ball a neighbour list, empty if the caller passed fewer.
    touching_.resize(balls_.size());
}

// Tests each pair once and records it on both sides, as the searches follow links from either
// ball. A distance of exactly `touchDistance` does not touch.
BoardModel BoardModel::FromPositions(std::vector<Ball> balls, float touchDistance) {
    std::vector<std::vector<int>> touching(balls.size());
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j)
            if (balls[i].type == balls[j].type &&
                Vec2::Distance(balls[i].pos, balls[j].pos) < touchDistance) {
                touching[i].push_back(static_cast<int>(j));
                touching[j].push_back(static_cast<int>(i));
            }
    return BoardModel(std::move(balls), std::move(touching));
}

BoardModel BoardModel::FromGame(const PanelGame& game, float hitDistance) {
    std::vector<Ball> balls;
    std::unordered_map<const ::Ball*, int> index;
    for (auto& ref : game.mLeftBalls) {
        const ::Ball* b = ref.get();
        // Empty references take no index, so indices count only the balls still there.
        if (!b) continue;
        index[b] = static_cast<int>(balls.size());
        balls.push_back({static_cast<int>(b->ballType), b->gameObject()->position().xy()});
    }
    std::vector<std::vector<int>> touching(balls.size());
    for (auto& [b, i] : index) {
        for (CircleCollider2D* c : Physics2D::OverlapCircleAll(balls[i].pos, hitDistance)) {
            auto* other = c->gameObject()->GetComponent<::Ball>();
            auto it = other ? index.find(other) : index.end();
            // The query can also find the ball itself, balls of other colours and colliders that
            // are not listed balls. Each ball runs its own query, so only its own side is recorded
            // here.
            if (it == index.end() || it->second == i || other->ballType != b->ballType) continue;
            touching[i].push_back(it->second);
        }
        std::sort(touching[i].begin(), touching[i].end());
    }
    return BoardModel(std::move(balls), std::move(touching));
}

// Flood fill with an explicit stack. Scanning starts upwards makes `start` the lowest index of its
// cluster: links 0-3 and 3-5 give {0, 3, 5}, and a lone ball 1 is dropped at `minSize` 2.
std::vector<std::vector<int>> BoardModel::Clusters(int minSize) const {
    std::vector<std::vector<int>> out;
    std::vector<bool> seen(balls_.size(), false);
    for (int start = 0; start < size(); ++start) {
        if (!alive_[start] || seen[start]) continue;
        std::vector<int> cluster{start}, stack{start};
        seen[start] = true;
        while (!stack.empty()) {
            int k = stack.back();
            stack.pop_back();
            for (int n : touching_[k])
                if (alive_[n] && !seen[n]) {
                    // Marked when pushed, not when popped, so a ball with several neighbours
                    // enters the cluster once.
                    seen[n] = true;
                    cluster.push_back(n);
                    stack.push_back(n);
                }
        }
        if (static_cast<int>(cluster.size()) >= minSize) {
            std::sort(cluster.begin(), cluster.end());
            out.push_back(std::move(cluster));
        }
    }
    return out;
}

// Stops at the first remaining pair that touches; same answer as asking whether Clusters(2) is
// non-empty, without building the lists.
bool BoardModel::HasMove() const {
    for (int i = 0; i < size(); ++i)
        if (alive_[i])
            for (int n : touching_[i])
                if (alive_[n]) return true;
    return false;
}

std::vector<int> BoardModel::InRange(Vec2 at, float radius) const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (alive_[i] && Vec2::Distance(balls_[i].pos, at) < radius) out.push_back(i);
    return out;
}

std::vector<int> BoardModel::OfColour(int type) const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (alive_[i] && balls_[i].type == type) out.push_back(i);
    return out;
}

std::vector<int> BoardModel::Remaining() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (alive_[i]) out.push_back(i);
    return out;
}

// Indices out of range, repeated or already removed are ignored, so the count drops once per ball.
void BoardModel::Remove(const std::vector<int>& indices) {
    for (int i : indices)
        if (i >= 0 && i < size() && alive_[i]) {
            alive_[i] = false;
            --alive_count_;
        }
}

// Delegates to the game's own rule, so that simulated and played scores cannot drift apart.
int BoardModel::EndBonus(int left) {
    return PanelGame::BonusFor(left);
}
