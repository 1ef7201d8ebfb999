// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

// Registers a handler with Device that passes the address to SDL and, when SDL reports failure,
// logs its reason and returns false.
void SdlUrlOpener::Install() {
    Device::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warning(std::string("SDL cannot open the address: ") + SDL_GetError());
        return false;
    });
}
