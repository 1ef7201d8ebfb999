// SPDX-License-Identifier: MIT
#include "platform/ui/RectTransformUtility.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"

namespace {
Vec3 toWorld(Vec2 screen, const Camera* camera) {
    return camera ? camera->ScreenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
}
}  // namespace

// A true result means only that the conversion worked, not that the point lies inside the
// rectangle; RectangleContainsScreenPoint answers that.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const GameObject& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec2& localPoint) {
    Vec3 s = rect.lossyScale();
    // A zero scale on either axis flattens the rectangle, so the way from world to local has no
    // inverse. localPoint is then left untouched, and callers must check the result before reading
    // it.
    if (s.x == 0 || s.y == 0) return false;
    localPoint = rect.InverseTransformPoint(toWorld(screenPoint, camera)).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const GameObject& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    return rect.ContainsWorldPoint(toWorld(screenPoint, camera).xy());
}
