// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlInputMap.h"

#include <SDL.h>

namespace {
// Turns key presses and game-pad button presses into the game's own keys. KeyFor chooses the table
// by event type; a code missing from its table gives nullopt, and PumpEvents then queues nothing.
// No state is kept between events.
std::optional<Key> keyForKeycode(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        // Android's back button arrives as this key because OpenWindow sets the trap hint.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_p:
            return Key::P;
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Num1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Num2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Num3;
        case SDLK_4:
        case SDLK_KP_4:
            return Key::Num4;
        default:
            return std::nullopt;
    }
}

// SDL sends no repeats for pad buttons, so a held d-pad direction gives one key, unlike a held
// arrow key.
std::optional<Key> keyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::P;
        default:
            return std::nullopt;
    }
}

bool isArrow(Key k) {
    return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
}
}  // namespace

std::optional<Key> SdlInputMap::KeyFor(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
        auto key = keyForKeycode(e.key.keysym.sym);
        // Holding Left yields Left again at each repeat, while holding Escape yields one Escape.
        // Testing `key` first keeps an unmapped code from being dereferenced.
        if (key && e.key.repeat && !isArrow(*key)) return std::nullopt;
        return key;
    }
    // `cbutton` is valid only for button events, since SDL_Event is a union.
    if (e.type == SDL_CONTROLLERBUTTONDOWN) return keyForButton(e.cbutton.button);
    return std::nullopt;
}
