// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace {
// A phone's standard buzz is about 0.4 s; a light impact is a short, soft tick.
constexpr uint32_t kStandardMs = 400;
constexpr uint32_t kImpactMs = 20;
// Rumble requests are capped: a stuck request must not buzz forever.
constexpr int64_t kMaxMs = 5000;
}  // namespace

// A failed start still installs the backend; its rumble requests then report false.
void SdlRumble::Install() {
    Haptics::SetBackend(std::make_unique<SdlRumble>());
}

SdlRumble::SdlRumble() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Debug(std::string("no game controller support: ") + SDL_GetError());
}

SdlRumble::~SdlRumble() {
    // The controller must be closed while the subsystem is still up. SDL counts inits, so only one
    // that succeeded is balanced by a quit.
    if (controller_) SDL_GameControllerClose(controller_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Keeps the open controller while it stays attached, otherwise closes it and scans again. Null
// when none can rumble; the next request scans afresh.
_SDL_GameController* SdlRumble::controller() {
    if (!started_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            break;
        }
        // Closed at once, because only controller_ is closed later.
        SDL_GameControllerClose(c);
    }
    return controller_;
}

bool SdlRumble::rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
    SDL_GameController* c = controller();
    return c && SDL_GameControllerRumble(c, low, high, milliseconds) == 0;
}

bool SdlRumble::Vibrate(int64_t milliseconds) {
    // Nothing to play counts as success, even without a controller.
    if (milliseconds <= 0) return true;
    // Capped before narrowing: 60000 becomes 5000, and a huge 64-bit value cannot wrap in the
    // cast.
    return rumble(0xC000, 0xC000, static_cast<uint32_t>(std::min(milliseconds, kMaxMs)));
}

bool SdlRumble::VibrateStandard() {
    return rumble(0xC000, 0xC000, kStandardMs);
}

bool SdlRumble::ImpactLight() {
    // Only the high-frequency motor runs, which feels lighter than both.
    return rumble(0, 0x6000, kImpactMs);
}
