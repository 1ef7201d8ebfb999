// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class GameObject;
class Text;
class localize;

// The card after a lost level: the goal and the score reached. In the classic game both
// buttons send the player back to the first level with a score of 0; in Tumble, Retry plays
// the same level again (a new deal, from the bank) and Map (or the close button) opens the
// level map: Tumble never sends the player back to level 1.
class PanelAgain : public Singleton<PanelAgain> {
    CP_COMPONENT(PanelAgain)
  public:
    Ref<Text> targetScore;
    Ref<Text> curScore;
    Ref<Button> restart;
    Ref<Button> close;
    Ref<Button> btnRetry;
    Ref<Button> btnMap;
    Ref<GameObject> startOverNote;
    Ref<GameObject> retryNote;
    // The card's title: "Game Over" in the classic game, where the run ends; Tumble's player
    // retries, so it says the level was failed.
    Ref<localize> title;

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // The score the card shows, which the run's record keeps.
    int32_t shownScore() const { return shownScore_; }

  private:
    static void ResetGame();
    int32_t shownScore_ = 0;
    static void Retry();
    static void OpenMap();
};
