// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Material;

// Base of the drawn UI elements (images and text labels): colour with alpha, an optional
// material and the pointer-hit switch.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Room around the rect that still takes the pointer, in the graphic's own units: a small
    // icon keeps its look and gets a target a thumb can hit.
    float hitMargin = 0;
    std::shared_ptr<Material> material;  // none: the default look

    void Deserialize(const Json& j, LoadContext& ctx) override;
};
