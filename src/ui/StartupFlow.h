// SPDX-License-Identifier: MIT
#pragma once

// The opening of the game, run on the first frame of the game configuration: hide the level
// panel, show the loading screen, load (its completion hides the loading screen and shows the
// main menu) and start the looping background music.
class StartupFlow {
  public:
    static void Run();
};
