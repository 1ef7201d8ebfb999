// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/ui/Event.h"

class GameObject;

// What the game announces as a level runs. The game decides what happened; the UI's screen
// flow decides which screen follows, so the level code never opens a panel itself.
struct LevelEvents {
    static LevelEvents& Get();

    Event<> sceneStarted;              // the game configuration's first frame
    Event<int, int32_t> setUp;         // a level's board is dealt: its number and target
    Event<> guideDue;                  // the first level's how-to-play sheet is due
    Event<> tumbleGuideDue;            // the first Tumble level's how-to cards are due
    Event<> tumbleGuideClosed;         // the Tumble how-to cards were closed
    Event<GameObject*> joinSpotlight;  // a ball whose group's pop joins two groups: point at it
    Event<> joinSpotlightDone;         // that pop happened, or the level was left
    Event<> pauseAsked;                // the level's pause button was pressed
    Event<> won;                       // progress is stored; the win card is due
    Event<> lost;                      // the score fell short; the revival offer is due
    Event<> setUpFailed;               // no board could be built (logged); nothing was stored
};
