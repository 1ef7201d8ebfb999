// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "platform/ui/InputState.h"
#include "support/WorldFixture.h"

namespace {
// The real window backend on SDL's dummy video driver: events pushed into SDL's queue go
// through PumpEvents exactly as a keyboard's and a game pad's do.
class SdlBackendInputTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // SDL reads this variable when its video part starts, so it must be set before Init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlOptions o;
        o.width = 90, o.height = 160, o.vsync = false;
        // A skip in SetUp leaves out the test's body, but TearDown still runs, so Shutdown is also
        // called after a failed Init.
        if (!backend.Init(o)) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    }
    void TearDown() override {
        backend.Shutdown();
        unsetenv("SDL_VIDEODRIVER");
        WorldFixture::TearDown();
    }
    void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        // SDL marks the key-down events of a held key this way; the first press has 0.
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    void button(Uint8 b, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        SDL_PushEvent(&e);
    }
    // Takes the queued events into the world, runs one frame and returns that frame's keys in
    // order of arrival. Events must be pushed before the call.
    std::vector<Key> pump() {
        EXPECT_TRUE(backend.PumpEvents(world()));
        step();
        return world().input().keysDown();
    }
    SdlBackend backend;
};

TEST_F(SdlBackendInputTest, KeysArriveAsTheGamesKeysInOrder) {
    key(SDLK_LEFT);
    key(SDLK_RETURN);
    key(SDLK_KP_ENTER);
    key(SDLK_SPACE);
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_p);
    key(SDLK_1);
    key(SDLK_KP_4);
    key(SDLK_F1);  // not one of the game's keys
    // Ten events give nine keys: F1 is dropped, while the keypad's Enter and the Back key double
    // Return and Escape.
    EXPECT_EQ(pump(), (std::vector<Key>{Key::Left, Key::Return, Key::Return, Key::Space,
                                        Key::Escape, Key::Escape, Key::P, Key::Num1, Key::Num4}));
}

TEST_F(SdlBackendInputTest, HeldArrowsRepeatAndOtherHeldKeysDoNot) {
    key(SDLK_DOWN, true);
    key(SDLK_RETURN, true);
    key(SDLK_ESCAPE, true);
    // Repeating Return or Escape would confirm or go back again and again while held, so only the
    // arrow gets through.
    EXPECT_EQ(pump(), (std::vector<Key>{Key::Down}));
}

TEST_F(SdlBackendInputTest, GamePadButtonsStandForTheirKeys) {
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    button(SDL_CONTROLLER_BUTTON_A);
    button(SDL_CONTROLLER_BUTTON_B);
    button(SDL_CONTROLLER_BUTTON_START);
    button(SDL_CONTROLLER_BUTTON_X);                          // unused
    button(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP);  // releases do nothing
    // A stands for Return, B for Escape and Start for P. A release treated as a press would add a
    // second Return at the end.
    EXPECT_EQ(pump(), (std::vector<Key>{Key::Up, Key::Right, Key::Down, Key::Left, Key::Return,
                                        Key::Escape, Key::P}));
}

TEST_F(SdlBackendInputTest, AQuitRequestedByTheGameEndsTheFrameLoop) {
    // A first frame without a request shows that the false below comes from RequestQuit.
    EXPECT_TRUE(backend.RunFrame(world()));
    world().RequestQuit();
    EXPECT_FALSE(backend.RunFrame(world()));
}
}  // namespace
