// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class GameObject;
class Text;

// Tumble's own how-to: three cards drawn from the game's sprites (balls fall and join, big
// pops earn charges, charges are spent when they act), one at a time with Next, then Close.
// Shown when the first Tumble level opens, and from the how-to sheet of the settings.
class PanelTumbleGuide : public Singleton<PanelTumbleGuide> {
    CP_COMPONENT(PanelTumbleGuide)
  public:
    Ref<GameObject> pages;  // page1, page2, page3
    Ref<Button> next;
    Ref<Button> done;
    Ref<Button> btnClose;
    Ref<Text> counter;

    int page() const { return page_; }
    int pageCount() const;
    void ShowPage(int page);

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    int page_ = 0;
};
