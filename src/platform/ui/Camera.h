// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// An orthographic camera. The main camera (the first one marked main) sees the canvas:
// a screen point in canvas units maps to world units through `orthographicSize` (5: half of
// the 10 world units of the canvas height).
class Camera : public Component {
    CP_COMPONENT(Camera)
  public:
    Camera();
    Camera(const Camera& o);
    ~Camera() override;
    Camera& operator=(const Camera&) = delete;

    bool isMain = true;
    float orthographicSize = 5.0f;
    Color background = Color{0.05f, 0.07f, 0.18f, 1};

    // Found among the live cameras, not by a walk of the scene's components.
    static Camera* main();
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};
