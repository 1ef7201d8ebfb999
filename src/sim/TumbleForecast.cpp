// SPDX-License-Identifier: MIT
#include "sim/TumbleForecast.h"

#include "game/Ball.h"
#include "game/PanelGame.h"
#include "game/TumbleJar.h"

// Foresees the board after a move by letting a copied pile settle. Of pairs the copy with one key
// per remaining ball, in board order, and gives null when the jar has no pile. After copies that
// pile again on each call, so one forecast can try many moves from the same start.
std::shared_ptr<const TumbleForecast> TumbleForecast::Of(const PanelGame& game,
                                                         const TumbleJar& jar, float hitDistance) {
    const TumblePile* pile = jar.pile();
    if (!pile) return nullptr;
    std::vector<TumblePile::Key> keys;
    // The same balls in the same order as BoardModel::FromGame takes them.
    for (auto& ref : game.mLeftBalls)
        if (const Ball* b = ref.get()) keys.push_back(jar.KeyOf(b));
    // Touching as the game's search sees it: the search radius plus a grown collider.
    float touch = hitDistance + pile->tuning().ballRadius;
    return std::make_shared<TumbleForecast>(pile->Copy(), std::move(keys), touch);
}

TumbleForecast::TumbleForecast(std::unique_ptr<TumblePile> pile, std::vector<TumblePile::Key> keys,
                               float touchDistance)
    : pile_(std::move(pile)), keys_(std::move(keys)), touch_(touchDistance) {}

BoardModel TumbleForecast::After(const BoardModel& board, const std::vector<int>& removed) const {
    auto copy = pile_->Copy();
    std::vector<bool> gone(static_cast<size_t>(board.size()), false);
    for (int i : removed)
        if (i >= 0 && i < board.size()) gone[static_cast<size_t>(i)] = true;
    // Balls already dead on `board` leave the pile too, or they would still hold others up.
    for (int i = 0; i < board.size(); ++i)
        if ((gone[static_cast<size_t>(i)] || !board.alive(i)) &&
            static_cast<size_t>(i) < keys_.size())
            copy->Remove(keys_[static_cast<size_t>(i)]);
    copy->SettleWithin(maxSteps);
    std::vector<BoardModel::Ball> balls;
    for (int i = 0; i < board.size(); ++i) {
        if (gone[static_cast<size_t>(i)] || !board.alive(i)) continue;
        BoardModel::Ball b = board.ball(i);
        // A ball the copy does not hold keeps its old position.
        if (static_cast<size_t>(i) < keys_.size() && copy->Has(keys_[static_cast<size_t>(i)]))
            b.pos = copy->Position(keys_[static_cast<size_t>(i)]);
        // Survivors are renumbered: with ball 1 of 0 to 3 removed, old ball 2 becomes 1, so the
        // new indices no longer match `keys_`.
        balls.push_back(b);
    }
    return BoardModel::FromPositions(std::move(balls), touch_);
}
