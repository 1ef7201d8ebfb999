// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

// The one list of class-level state that outlives a world (the player record, the language,
// timers, toasts, pools, settings of the game). Each owner registers its reset once, from its
// own file; the world's teardown and the test fixture run them all, so no test can forget one
// and leak state into the next.
class ProcessState {
  public:
    // Returns true, so a file can register from a static initialiser.
    static bool Register(const char* name, std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    static int count();
};

// Registers `fn` as the reset of `owner` from a static initialiser of the file that uses it.
#define CP_REGISTER_RESET(owner, fn) \
    static const bool cpResetRegistered_##owner = ProcessState::Register(#owner, fn)
