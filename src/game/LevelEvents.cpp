// SPDX-License-Identifier: MIT
#include "game/LevelEvents.h"

// Shares one set of events, built on the first call.
LevelEvents& LevelEvents::Get() {
    static LevelEvents events;
    return events;
}
