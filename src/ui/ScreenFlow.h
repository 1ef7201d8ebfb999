// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

// The one place that decides which screen follows what the game announces: the start-up
// flow on the scene's first frame, the level intro when a board is dealt, the how-to-play
// sheet, pause, the result panels, and the menu when a level cannot be set up. Owned by the scene's
// UI utility; its subscriptions end with it.
class ScreenFlow {
  public:
    ScreenFlow();
    ~ScreenFlow();
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

  private:
    int started_, setUp_, guide_, tumbleGuide_, tumbleGuideClosed_, joinSpotlight_,
        joinSpotlightDone_, pause_, won_, lost_, failed_;
};
