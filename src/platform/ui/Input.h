// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Key.h"

// Static access to the current world's pointer and keys, for game code.
class Input {
  public:
    static Vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(Key key);
};
