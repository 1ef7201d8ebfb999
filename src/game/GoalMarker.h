// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class LevelsData;
class Text;

// Marks the moment the running score reaches the level's goal: the goal label flashes gold a
// few times and swells, with the short "goal" sound. It watches the score rather than being
// told, so every way of scoring (taps, power-ups, the end bonus) counts alike; a new level or a
// fall of the score (a restart) arms it again.
class GoalMarker : public Component {
    CP_COMPONENT(GoalMarker)
  public:
    Ref<Text> label;  // the goal's number
    Color flashColor{1.0f, 0.84f, 0.2f, 1};
    static constexpr float kFlashSeconds = 1.2f;
    static constexpr int kBlinks = 3;

    bool flashing() const { return flashLeft_ > 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void flash();
    void settle();
    const LevelsData* level_ = nullptr;  // compared by address only: which row was set up last
    int last_ = 0;
    float flashLeft_ = 0;
    Color restColor_{1, 1, 1, 1};
    Vec3 restScale_{1, 1, 1};
};
