// SPDX-License-Identifier: MIT
#pragma once

// Hands web addresses that Device::OpenURL accepted to SDL_OpenURL, which starts the system's
// browser directly (no shell ever sees the address).
class SdlUrlOpener {
  public:
    static void Install();
};
