// SPDX-License-Identifier: MIT
#include "game/TumbleAttempt.h"

#include "platform/core/Math.h"

// Keeps one attempt's charges as plain counts in memory. Begin has to come first: it copies the
// bank's charges and its next turn, and from then on spending and earning change only those
// copies. Spend moves one charge from the hand to the spent count, while Earn adds to the power-up
// whose turn it is.
void TumbleAttempt::Begin(const TumbleProgress& bank, int level) {
    level_ = level;
    replay_ = level < bank.level();
    state_ = State::Playing;
    hand_ = bank.bank();
    spent_ = {};
    turn_ = bank.nextTurn();
}

const char* TumbleAttempt::StateName(State s) {
    switch (s) {
        case State::Playing:
            return "playing";
        case State::Ending:
            return "ending";
        case State::Won:
            return "won";
        case State::Lost:
            return "lost";
    }
    return "playing";
}

int TumbleAttempt::charges(int powerUp) const {
    if (powerUp < 0 || powerUp >= TumbleProgress::kPowerUpCount) return 0;
    return hand_[static_cast<size_t>(powerUp)];
}

int TumbleAttempt::spent(int powerUp) const {
    if (powerUp < 0 || powerUp >= TumbleProgress::kPowerUpCount) return 0;
    return spent_[static_cast<size_t>(powerUp)];
}

bool TumbleAttempt::Spend(int powerUp) {
    if (charges(powerUp) <= 0) return false;
    --hand_[static_cast<size_t>(powerUp)];
    auto& s = spent_[static_cast<size_t>(powerUp)];
    s = mathf::SaturatingAdd(s, 1);
    return true;
}

int TumbleAttempt::Earn(int count) {
    if (count <= 0 || replay_) return -1;
    int got = turn_;
    auto& n = hand_[static_cast<size_t>(got)];
    // A long run of big pops must never wrap a count round to a debt.
    n = mathf::SaturatingAdd(n, count);
    // The modulo wraps the turn from the last power-up to index 0. A call that earns nothing has
    // returned above, so it does not use up a turn.
    turn_ = (turn_ + 1) % TumbleProgress::kPowerUpCount;
    return got;
}
