// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Root of a UI tree drawn by the renderer. The canvas is 1080 x 1920 canvas units, and the
// object carrying it is scaled so that it is 10 world units tall, centred on the origin.
class Canvas : public Component {
    CP_COMPONENT(Canvas)
  public:
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;
    static constexpr float kWorldPerUnit = 10.0f / 1920.0f;
    int sortingOrder = 0;
    void Awake() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
