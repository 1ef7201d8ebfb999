// SPDX-License-Identifier: MIT
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/LoadContext.h"

REGISTER_COMPONENT(CircleCollider2D);

// Leaves the Physics2D fields at their defaults: with a copied proxy and slot, removing the copy
// would take out the original's entry.
CircleCollider2D::CircleCollider2D(const CircleCollider2D& o)
    : Component(o), radius_(o.radius_), offset_(o.offset_) {}

// The destructor, not OnDestroy: a world torn down at exit frees components without calling
// their handlers, and the broad phase must not keep a pointer to a freed collider.
CircleCollider2D::~CircleCollider2D() {
    Physics2D::Remove(this);
}

void CircleCollider2D::SetRadius(float radius) {
    // Clamped before the comparison, so setting -3 on a radius of 0 changes nothing.
    radius = std::max(0.0f, radius);
    if (radius == radius_) return;
    radius_ = radius;
    Physics2D::MarkDirty(this);
}

void CircleCollider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    Physics2D::MarkDirty(this);
}

Vec2 CircleCollider2D::worldCentre() const {
    const GameObject* g = gameObject();
    if (!g) return offset_;
    return g->TransformPoint(Vec3{offset_.x, offset_.y, 0}).xy();
}

float CircleCollider2D::worldRadius() const {
    const GameObject* g = gameObject();
    // A mirrored object has a negative scale: radius 0.5 at x scale -2 gives 1.
    return g ? radius_ * std::fabs(g->lossyScale().x) : radius_;
}

void CircleCollider2D::Deserialize(const Json& j, LoadContext& ctx) {
    float r = radius_;
    ctx.read(j, "radius", r);
    // The setter turns a negative loaded radius into 0 and marks a registered collider dirty.
    SetRadius(r);
    Vec2 o = offset_;
    ctx.read(j, "offset", o);
    SetOffset(o);
}

void CircleCollider2D::OnEnable() {
    Physics2D::Add(this);
}
void CircleCollider2D::OnDisable() {
    Physics2D::Remove(this);
}
