// SPDX-License-Identifier: MIT
#pragma once

// Every vibration of the game passes here. It obeys the player's vibration switch; iPhones
// and Macs play their standard vibration (they take no length), other devices vibrate for
// the given milliseconds.
class VibrateTool {
  public:
    static void Vibrate(int duration);
};
