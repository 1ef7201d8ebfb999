// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;

// One lightning line of a same-colour chain: `point2` travels from `point1` towards
// `nextPoint` by at most `maxDistanceDelta` world units a frame while the line's picture is
// stretched between the two ends. The ends live outside the line, so the line removes them.
class LightingHandle : public Component {
    CP_COMPONENT(LightingHandle)
  public:
    Ref<GameObject> point1;
    Ref<GameObject> point2;
    Ref<Image> image;
    Vec3 nextPoint{};
    bool isDone = false;
    float maxDistanceDelta = 0.3f;

    void Update() override;
    void OnDestroy() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
