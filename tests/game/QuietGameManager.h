// SPDX-License-Identifier: MIT
#pragma once
#include "game/GameManager.h"

// The game configuration without its start-up flow, so a test or tool owns the screens.
class QuietGameManager : public GameManager {
    CP_COMPONENT(QuietGameManager)
  public:
    void Start() override {}
};
