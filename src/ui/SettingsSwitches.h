// SPDX-License-Identifier: MIT
#pragma once

class Button;

// The music and vibration switches shared by the pause and settings panels. Each switch button
// has two direct children, "on" and "off", the two states of its icon.
class SettingsSwitches {
  public:
    // Brings both icons in line with the player record. A switch without an "on" or "off"
    // child is a template error and stops here with an exception.
    static void UpdateIcon(Button* btnMusic, Button* btnShake);
    // "tap", flip MusicOn, refresh the icons, then pause or resume the background music, or
    // start it when the game began with the music off.
    static void ToggleMusic(Button* btnMusic, Button* btnShake);
    // "tap", flip VibrateOn, refresh the icons, then a 25 ms buzz (felt only when now on).
    static void ToggleVibrate(Button* btnMusic, Button* btnShake);
};
