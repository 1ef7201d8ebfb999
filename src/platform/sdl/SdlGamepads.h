// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

// The game pads plugged in, opened through SDL's game controller interface so that their
// buttons arrive as events; pads plugged in or pulled out while the game runs are followed.
class SdlGamepads {
  public:
    SdlGamepads() = default;
    ~SdlGamepads() { Stop(); }
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's game controller support; false (logged) where there is none, and the game
    // goes on with keyboard and pointer.
    bool Start();
    void Stop();
    // Device added and removed events; anything else is ignored.
    void Handle(const SDL_Event& e);
    int openCount() const { return static_cast<int>(pads_.size()); }

  private:
    struct Pad {
        int32_t instanceId;
        _SDL_GameController* controller;
    };
    bool started_ = false;
    std::vector<Pad> pads_;
};
