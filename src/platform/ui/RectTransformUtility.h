// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

class GameObject;
class Camera;

// Screen points are canvas units with the origin at the centre (see Input). With a camera the
// point is taken through it into the world; without one (an overlay canvas) the point is used
// as a world point as it is.
class RectTransformUtility {
  public:
    static bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const GameObject& rect, Vec2 screenPoint,
                                             const Camera* camera);
};
