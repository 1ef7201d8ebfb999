// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class Text;

// The start-over card after a lost level: the goal and the score reached; both buttons send
// the player back to the first level with a score of 0.
class PanelAgain : public Singleton<PanelAgain> {
    CP_COMPONENT(PanelAgain)
  public:
    Ref<Text> targetScore;
    Ref<Text> curScore;
    Ref<Button> restart;
    Ref<Button> close;

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // The score the card shows, which the run's record keeps.
    int32_t shownScore() const { return shownScore_; }

  private:
    static void ResetGame();
    int32_t shownScore_ = 0;
};
