// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;

// The how-to-play sheet shown over the first level of a new player; its pictures and texts
// live in the template (the badges' sizes come from the tier table), its one button closes it.
class PanelGuide : public Singleton<PanelGuide> {
    CP_COMPONENT(PanelGuide)
  public:
    Ref<Button> close;
    Ref<Button> btnTumble;  // opens Tumble's own how-to cards

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
