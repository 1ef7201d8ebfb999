// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class GameObject;
class Text;

// The records, opened from the main menu: the best run (the highest level reached, with its
// score and date) and the ten best runs, best first.
class PanelRecords : public Singleton<PanelRecords> {
    CP_COMPONENT(PanelRecords)
  public:
    Ref<Text> bestLevel;
    Ref<Text> bestScore;
    Ref<Text> bestDate;
    Ref<Text> tumbleBest;   // Tumble's best beside the classic one: the level reached, stars won
    Ref<GameObject> rows;   // row1 ... row10, each with rank, level, score and date labels
    Ref<GameObject> empty;  // shown while there is no run yet
    Ref<Button> close;

    // A run's stored date as the player reads it: local time, in the current language's
    // format; "-" when it cannot be read or is the unset clock's 1970 of earlier versions.
    static std::string ShownDate(const std::string& stored);

    void Start() override;
    void OnEnable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
