// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Key.h"

class GameObject;

// The keyboard and game pad of the desktop. Escape (a pad's B, a phone's back button) closes
// the front-most panel that has a way back (the language list, the dialog when it can be
// cancelled, the how-to sheet, settings, records, pause), opens pause over a level in play
// and never over another panel, and on the main menu asks whether to quit where the game may
// quit itself. P (Start) opens and closes pause. Over a level in play the arrows (d-pad) move
// the board's cursor, Return and Space (A) press it, and 1 to 4 press the power-up buttons.
// Elsewhere Return presses the panel's main button (Play, Continue, Next Level, Try Again,
// Play Again, the dialog's OK), so a game pad alone can play on.
class KeyControl : public Component {
    CP_COMPONENT(KeyControl)
  public:
    // One key, as if it had been pressed this frame. Returns whether it did anything.
    bool Handle(Key key);

    // The panel of `Canvas/PanelsRoot` drawn in front, none when no panel is shown.
    static GameObject* FrontPanel();

    void Update() override;

  private:
    bool back();
    bool pause();
    bool board(Key key);
    bool confirm();
};
