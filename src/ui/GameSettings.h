// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Settings of the game build that are not the player's choices.
class GameSettings {
  public:
    // The privacy-and-terms document, opened by both document buttons of the settings panel.
    // Publishers set their own with `clusterpop --privacy-url URL`; the default is a
    // placeholder on the documentation domain example.com.
    static constexpr const char* kDefaultPrivacyUrl = "https://clusterpop.github.io/privacy";

    static const std::string& PrivacyUrl();
    // Only http and https addresses are taken; anything else is refused with a warning and
    // the address stays as it was. Returns whether it was taken.
    static bool SetPrivacyUrl(const std::string& url);
    // Back to the default (tests).
    static void Reset();
    // Hands the address to the device's browser.
    static void OpenPrivacy();
};
