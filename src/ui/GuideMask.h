// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Canvas;
class Image;
class Material;

// The tutorial spotlight: an overlay image drawn with the spotlight material, which leaves a
// circular opening at "_Center" of radius "_Silder" (both in the canvas's own units). Restart
// centres it on `target`; the opening starts wide enough to uncover the whole canvas and then
// closes smoothly onto the target's enclosing circle.
class GuideMask : public Component {
    CP_COMPONENT(GuideMask)
  public:
    Ref<Image> target;
    std::shared_ptr<Material> mat;

    void Awake() override;
    void Update() override;
    void Restart();
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // For tests and the renderer's diagnostics.
    const std::shared_ptr<Material>& ownMaterial() const { return material; }
    float currentRadius() const { return current; }
    float finalRadius() const { return diameter; }

    static constexpr float kSmoothTime = 0.3f;

  private:
    Vec2 WordToCanvasPos(const Canvas& canvas, Vec3 world) const;

    std::shared_ptr<Material> material;
    float diameter = 0;
    float current = 0;
    Vec3 corners[4] = {};
    float yVelocity = 0;
};
