// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

#include "platform/ui/Key.h"

union SDL_Event;

// Which game key an SDL event stands for. Keyboard: the arrows, Return (and the keypad's
// Enter), Space, Escape (and Android's back button), P, 1 to 4 (row or keypad). A game pad,
// through SDL's game controller layout: the d-pad as the arrows, A as Return, B as Escape,
// Start as P. Held arrows repeat (to run the cursor across the board); other keys do not.
class SdlInputMap {
  public:
    static std::optional<Key> KeyFor(const SDL_Event& e);
};
