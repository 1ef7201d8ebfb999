// SPDX-License-Identifier: MIT
#include "game/LightingHandle.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Image.h"

REGISTER_COMPONENT(LightingHandle);

void LightingHandle::Update() {
    GameObject* p1 = point1.get();
    GameObject* p2 = point2.get();
    if (!p1 || !p2) return;
    // The picture is laid out from where the ends were before this frame's move, so the drawn
    // bolt trails its moving end by one frame.
    Vec3 a = p1->position();
    Vec3 b = p2->position();
    Vec3 toFixed = a - b;
    float angle = std::atan2(toFixed.y, toFixed.x) * mathf::kRad2Deg;
    GameObject* self = gameObject();
    self->setRotation(angle);
    if (Image* img = image.get()) {
        float len = Vec2::Distance(p1->anchoredPosition(), p2->anchoredPosition());
        img->gameObject()->setSizeDelta({len, 64});
    }
    self->setPosition((a + b) * 0.5f);

    Vec3 moved = Vec3::MoveTowards(b, nextPoint, maxDistanceDelta);
    p2->setPosition(moved);
    if (Vec2::Distance(moved.xy(), nextPoint.xy()) <= 0.01f) isDone = true;
}

void LightingHandle::OnDestroy() {
    // The ends were moved out of the line, so they are not part of its subtree any more.
    World& w = world();
    if (GameObject* p = point1.get()) w.Destroy(p);
    if (GameObject* p = point2.get()) w.Destroy(p);
}

void LightingHandle::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "point1", point1);
    ctx.read(j, "point2", point2);
    ctx.read(j, "image", image);
    ctx.read(j, "nextPoint", nextPoint);
    ctx.read(j, "isDone", isDone);
    ctx.read(j, "maxDistanceDelta", maxDistanceDelta);
}
