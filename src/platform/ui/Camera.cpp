#include "platform/ui/Camera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Canvas.h"

REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>())
        if (c->isMain) return c;
    return nullptr;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    float k = orthographicSize * 2.0f / Canvas::kHeight;
    Vec3 p = gameObject()->position();
    return {p.x + screen.x * k, p.y + screen.y * k, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    float k = Canvas::kHeight / (orthographicSize * 2.0f);
    Vec3 p = gameObject()->position();
    return {(world.x - p.x) * k, (world.y - p.y) * k};
}

void Camera::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "isMain", isMain);
    ctx.read(j, "orthographicSize", orthographicSize);
    ctx.read(j, "background", background);
}
