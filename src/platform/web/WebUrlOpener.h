// SPDX-License-Identifier: MIT
#pragma once

// Hands web addresses that Device::OpenURL accepted (http and https only) to window.open in a
// new tab with `noopener`, so the opened page cannot reach back into the game's page.
class WebUrlOpener {
  public:
    static void Install();
};
