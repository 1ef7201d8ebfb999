#pragma once
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class Text;

// The won-level card: the balls left on the board and their bonus, and the way on.
class PanelEnd : public Singleton<PanelEnd> {
    CP_COMPONENT(PanelEnd)
  public:
    Ref<Text> remainBallsCount;
    Ref<Text> remainBallsScore;
    Ref<Button> btnNextLevel;

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
