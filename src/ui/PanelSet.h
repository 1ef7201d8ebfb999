// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;

// The settings panel over the main menu: close, the privacy and terms documents, the music and
// vibration switches (and, in the template, the language picker).
class PanelSet : public Singleton<PanelSet> {
    CP_COMPONENT(PanelSet)
  public:
    Ref<Button> btnClose;
    Ref<Button> btnPrivacy;
    Ref<Button> btnTerms;
    Ref<Button> btnMusic;
    Ref<Button> btnShake;
    Ref<Button> btnHowTo;

    void OnEnable() override;
    void Start() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void UpdateIcon();
};
