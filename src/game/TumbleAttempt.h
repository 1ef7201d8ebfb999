// SPDX-License-Identifier: MIT
#pragma once
#include "game/TumbleProgress.h"

// One try at a Tumble level, kept apart from the bank: it starts from the charges banked,
// spends and earns in memory only, and nothing of it is stored unless it is won (then
// TumbleProgress::CommitWin stores it with the level's result). A lost or abandoned attempt
// leaves the bank as it was when the attempt began. A replay of a level already won earns
// nothing, so replaying cannot farm charges.
class TumbleAttempt {
  public:
    using Charges = TumbleProgress::Charges;
    // Playing: taps and power-ups go. Ending: the end check found no move (or the player
    // finished); nothing may act any more. Won, Lost: the result is decided.
    enum class State { Playing, Ending, Won, Lost };

    void Begin(const TumbleProgress& bank, int level);
    int level() const { return level_; }
    bool replay() const { return replay_; }
    State state() const { return state_; }
    void SetState(State s) { state_ = s; }
    static const char* StateName(State s);

    // Charges in hand, by power-up index (0 for an index out of range).
    int charges(int powerUp) const;
    const Charges& hand() const { return hand_; }
    int turn() const { return turn_; }
    // One charge of a power-up that has acted; false (nothing changes) when it has none.
    bool Spend(int powerUp);
    // `count` charges to the power-up whose turn it is, the turn passing to the next one.
    // Returns the power-up that got them, or -1 when nothing is earned (none, or a replay).
    int Earn(int count);
    int spent(int powerUp) const;

  private:
    int level_ = 0;
    bool replay_ = false;
    State state_ = State::Playing;
    Charges hand_{};
    Charges spent_{};
    int turn_ = 0;
};
