// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GameObject;

// Press feedback: the control shrinks to `pressScale` while pressed and grows back when
// released, each over `duration` seconds with the tweens' default easing.
class ButtonEventScale : public Component {
    CP_COMPONENT(ButtonEventScale)
  public:
    Vec3 pressScale{0.9f, 0.9f, 0.9f};

    void Awake() override;
    void OnDown(GameObject* go);
    void OnUp(GameObject* go);
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    Vec3 normalScale{1, 1, 1};
    float duration = 0.2f;
};
