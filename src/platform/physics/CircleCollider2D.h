// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class World;

// A circular hit shape for the 2D overlap queries of Physics2D. It follows its object: the
// centre is the object's world transform applied to `offset`, and the radius (in the object's
// local units) is scaled by the absolute world scale in x. Only colliders on objects active in
// the hierarchy take part.
class CircleCollider2D : public Component {
    CP_COMPONENT(CircleCollider2D)
  public:
    CircleCollider2D() = default;
    // A copy has the same shape and joins the queries once it is enabled itself.
    CircleCollider2D(const CircleCollider2D& o);
    ~CircleCollider2D() override;

    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative radii count as 0
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // Its place among the queried colliders of its world, 0 to Physics2D::colliderCount() - 1
    // (-1 when it takes no part): stable while no collider is added or removed, so a search
    // over many queries can keep a mark per collider in a plain array.
    int queryIndex() const { return slot_; }

    // Where the shape is now, in world units.
    Vec2 worldCentre() const;
    float worldRadius() const;

    void Deserialize(const Json& j, LoadContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    friend class Physics2DAccess;
    float radius_ = 0.5f;
    Vec2 offset_{};

    // Kept by Physics2D: the space this collider is in, its broad-phase proxy, its slot in
    // the space's list and the shape as last synced.
    World* space_ = nullptr;
    int proxy_ = -1;
    int slot_ = -1;
    bool dirty_ = false;
    Vec2 syncedCentre_{};
    float syncedRadius_ = 0;
};
