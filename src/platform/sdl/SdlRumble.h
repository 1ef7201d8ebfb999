// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/device/Haptics.h"

struct _SDL_GameController;

// Haptics on desktop: the rumble motors of a connected game controller. Controllers may come
// and go; the first one that can rumble is opened when a request arrives.
class SdlRumble : public Haptics::Backend {
  public:
    // Starts SDL's controller support and makes this the Haptics backend.
    static void Install();

    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    bool Vibrate(int64_t milliseconds) override;
    bool VibrateStandard() override;
    bool ImpactLight() override;

  private:
    bool rumble(uint16_t low, uint16_t high, uint32_t milliseconds);
    _SDL_GameController* controller();

    _SDL_GameController* controller_ = nullptr;
    bool started_ = false;
};
