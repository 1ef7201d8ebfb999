// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class Image;
class Text;

// The lost-level offer: play the same level again within a 5-second countdown, or skip to
// the start-over panel.
class PanelRevival : public Singleton<PanelRevival> {
    CP_COMPONENT(PanelRevival)
  public:
    Ref<Image> cdImage;
    Ref<Text> cdText;
    Ref<Button> btnAds;
    Ref<Button> btnSkip;

    float countdown() const { return cdTime; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    float cdTime = 0;
};
