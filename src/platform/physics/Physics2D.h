// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Math.h"

class CircleCollider2D;

// 2D overlap queries over the circle colliders of the current world, through Box2D's broad
// phase (a dynamic AABB tree) and its exact shape overlap test. Shapes touching at a single
// point overlap.
//
// Colliders follow their objects lazily: a query first brings the tree up to date, fully once
// per frame (and whenever some transform in the process changed since the last sync) and
// otherwise only for colliders whose shape was changed or that were just enabled. A burst of
// queries in one frame, like a cluster search, pays for the sync once. While nothing moves,
// queries over many colliders go through a grid built once (see Physics2D.cpp), with the same
// answers as the tree's.
class Physics2D {
  public:
    // Every active collider overlapping the circle, in creation order.
    static std::vector<CircleCollider2D*> OverlapCircleAll(Vec2 centre, float radius);
    // The same into `out` (cleared first), reusing its memory.
    static void OverlapCircleAll(Vec2 centre, float radius, std::vector<CircleCollider2D*>& out);
    // The first of them (in creation order), or null.
    static CircleCollider2D* OverlapCircle(Vec2 centre, float radius);
    // Brings every collider of the current world up to date now.
    static void SyncTransforms();
    // Active colliders in the current world.
    static int colliderCount();

  private:
    friend class CircleCollider2D;
    static void Add(CircleCollider2D* c);
    static void Remove(CircleCollider2D* c);
    static void MarkDirty(CircleCollider2D* c);
};
