// SPDX-License-Identifier: MIT
#include "platform/core/SetupError.h"

#include "platform/core/World.h"

// Builds the error text for a missing piece, giving the current scene or "(none loaded)" when no
// world or scene name exists.
SetupError SetupError::Missing(const std::string& piece) {
    World* w = World::Current();
    std::string scene = w && !w->sceneName().empty() ? "'" + w->sceneName() + "'" : "(none loaded)";
    return SetupError("the scene " + scene + " has no " + piece);
}
