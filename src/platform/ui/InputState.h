// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Key.h"

// Pointer and key input. Mouse and touch are one pointer; positions are canvas units with the
// origin at the canvas centre and +Y up (the "screen" space of this engine). The backend queues
// events; the World applies them at the start of each frame.
struct PointerEvent {
    enum class Kind { Move, Down, Up };
    Kind kind;
    Vec2 position;
};

class InputState {
  public:
    void Queue(PointerEvent e) { pending_.push_back(e); }
    std::vector<PointerEvent> TakePending();
    // Called by the World when it applies this frame's events.
    void BeginFrame();
    void Apply(const PointerEvent& e);

    // A key press (or a game-pad button standing for one). Seen by the next frame only.
    void QueueKey(Key key) { pendingKeys_.push_back(key); }
    // The keys pressed since the previous frame, in the order they came.
    const std::vector<Key>& keysDown() const { return keysDown_; }
    bool GetKeyDown(Key key) const;
    // Mouse-wheel notches (+ away from the player, as a page scrolls up). Seen by the next
    // frame only, summed.
    void QueueWheel(float notches) { pendingWheel_ += notches; }
    float wheel() const { return wheel_; }

    Vec2 mousePosition() const { return position_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && downThisFrame_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && upThisFrame_; }

  private:
    std::vector<PointerEvent> pending_;
    Vec2 position_{};
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    std::vector<Key> pendingKeys_;
    std::vector<Key> keysDown_;
    float pendingWheel_ = 0;
    float wheel_ = 0;
};
