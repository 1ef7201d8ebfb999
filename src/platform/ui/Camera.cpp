// SPDX-License-Identifier: MIT
#include "platform/ui/Camera.h"

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Canvas.h"

REGISTER_COMPONENT(Camera);

namespace {
// Every camera alive, in creation order (the order of the world's component list): the main
// camera is asked for on every sound and every frame, and a scene has thousands of components
// but a camera or two.
std::vector<int>& liveCameras() {
    static std::vector<int> ids;
    return ids;
}
}  // namespace

Camera::Camera() {
    liveCameras().push_back(instanceId());
}
Camera::Camera(const Camera& o)
    : Component(o),
      isMain(o.isMain),
      orthographicSize(o.orthographicSize),
      background(o.background) {
    liveCameras().push_back(instanceId());
}
Camera::~Camera() {
    std::erase(liveCameras(), instanceId());
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (int id : liveCameras())
        if (auto* c = static_cast<Camera*>(Object::FindById(id));
            c && c->isMain && c->gameObject() && &c->world() == w && w->componentActive(c))
            return c;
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
