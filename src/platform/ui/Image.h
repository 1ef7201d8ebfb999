// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

class Sprite;

// A sprite drawn over the object's rectangle. Fill amounts cut the picture horizontally
// (from the left), vertically (from the bottom) or radially (360 degrees clockwise from the
// top). A slice border > 0 draws the sprite nine-sliced with corners of that many canvas units.
class Image final : public Graphic {
    CP_COMPONENT(Image)
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    float sliceBorder = 0.0f;   // canvas units of each corner when nine-sliced
    float spriteBorder = 0.0f;  // pixels of each corner in the sprite

    void Deserialize(const Json& j, LoadContext& ctx) override;
};
