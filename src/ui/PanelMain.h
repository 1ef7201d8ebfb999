#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;

// The main menu: start and settings. On the very first run it points the tutorial spotlight
// at the start button.
class PanelMain : public Singleton<PanelMain> {
    CP_COMPONENT(PanelMain)
  public:
    Ref<Button> BtnSet;
    Ref<Button> BtnStart;

    void Start() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void OnClickStart();
    void OnClickSet();
};
