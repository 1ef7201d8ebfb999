// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

bool SdlGamepads::Start() {
    if (started_) return true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Debug(std::string("no game pad support: ") + SDL_GetError());
    // Pads already plugged in arrive as device-added events on the first poll.
    return started_;
}

void SdlGamepads::Stop() {
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::Handle(const SDL_Event& e) {
    if (!started_) return;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device index here; the instance id tells pads apart from now on.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            Log::Debug(std::string("a game pad cannot be opened: ") + SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        auto same = [id](const Pad& p) { return p.instanceId == id; };
        if (std::any_of(pads_.begin(), pads_.end(), same)) {
            SDL_GameControllerClose(c);  // opening again only added a reference
            return;
        }
        pads_.push_back({id, c});
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("game pad connected: ") + (name ? name : "unnamed"));
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = std::find_if(pads_.begin(), pads_.end(),
                               [&](const Pad& p) { return p.instanceId == e.cdevice.which; });
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->controller);
        pads_.erase(it);
    }
}
