// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/device/Haptics.h"

// Vibration through the browser's navigator.vibrate. Where the browser has none (iOS Safari,
// desktops), requests do nothing, silently: the game plays the same without.
class WebHaptics : public Haptics::Backend {
  public:
    static void Install();
    bool Vibrate(int64_t milliseconds) override;
    bool VibrateStandard() override;
    bool ImpactLight() override;
};
