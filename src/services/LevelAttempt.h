// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// One try at a level, from its set-up until the player leaves it: a restart, the next level,
// a revival, the main menu. What a level schedules for later (the end check's sweep and
// verdict, the result card, a power-up's hold on taps, a flying score's credit) belongs to the
// attempt that scheduled it and does nothing once that attempt is left, so nothing of an
// abandoned level lands on the next one or over the menu. While the attempt lasts every step
// runs exactly when it would have.
//
// Not tied to one way of play: the classic board and Tumble's jar both scope their steps here.
class LevelAttempt {
  public:
    LevelAttempt();

    // A new attempt is live; every step of the previous one is dropped.
    void Begin();
    // The live attempt is left; nothing is live until the next Begin.
    void Leave();
    bool live() const { return *current_ != 0; }

    // `action` wrapped so that it runs only while the attempt live now still is. Made while no
    // attempt is live, it never runs.
    std::function<void()> Scoped(std::function<void()> action) const;
    // A delayed action (seconds of game time) of the live attempt; dropped once it is left.
    void Delay(float seconds, std::function<void()> action) const;

  private:
    // Shared with the scoped callbacks, which may outlive this object (a delayed step whose
    // owner was destroyed): 0 while nothing is live, else the live attempt's number.
    std::shared_ptr<uint64_t> current_;
    uint64_t next_ = 0;
};
