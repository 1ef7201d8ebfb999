// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class Component;

// Runs a step once, so many seconds of game time from now. The sequences are hosted on one
// long-lived component of the scene (the UI utility registers itself), so an action still runs
// when whatever scheduled it has been hidden or destroyed meanwhile.
class DelayedActions {
  public:
    // The component whose sequences carry the delayed actions; none clears it.
    static void SetHost(Component* host);
    static bool HasHost();
    // Throws when the scene has no host: a delayed step would otherwise be lost silently.
    static void Delay(float duration, std::function<void()> action);
    // The sequence behind Delay, not started.
    static Sequence IEDelay(float duration, std::function<void()> action);

  private:
    static inline Ref<Component> host_;
};
