// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;

// The pause menu over the level panel: restart, continue, close, main menu and the music and
// vibration switches. Showing it changes no game state; it only covers the level.
class PanelPause : public Singleton<PanelPause> {
    CP_COMPONENT(PanelPause)
  public:
    Ref<Button> btnRestart;
    Ref<Button> btnContinue;
    Ref<Button> btnClose;
    Ref<Button> btnMain;
    Ref<Button> btnMusic;
    Ref<Button> btnShake;

    // Desktop keyboard: Escape opens the pause menu over a level in play and closes it again.
    // Returns whether the key was used.
    static bool OnEscapeKey();

    void OnEnable() override;
    void Start() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void UpdateIcon();
};
