// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

// A world of rigid 2D bodies under gravity, backed by Box2D: static walls (line segments) and
// dynamic circles that fall, roll, bounce and come to rest. The caller steps it with a fixed
// time step; the same bodies made in the same order and stepped the same way move exactly the
// same every time, so a replay of a run is exact.
//
// Bodies are named by handles with a generation: a handle of a removed body is invalid and
// never names a later body that reuses its slot. Units are the caller's (the game uses world
// units); angles are radians, counter-clockwise.
class RigidWorld2D {
  public:
    struct BodyId {
        int32_t index = -1;
        uint32_t generation = 0;
        bool operator==(const BodyId& o) const = default;
        explicit operator bool() const { return index >= 0; }
    };
    // Surface and motion settings of a circle.
    struct CircleDef {
        float radius = 0.5f;
        float density = 1.0f;
        float friction = 0.4f;
        float restitution = 0.1f;
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        Vec2 velocity{};
    };
    // Two bodies that came into contact during a step, with the speed at which they met along
    // the contact normal (before the solver pushed them apart) and where.
    struct Impact {
        BodyId a, b;
        float speed = 0;
        Vec2 point{};
    };

    explicit RigidWorld2D(Vec2 gravity);
    ~RigidWorld2D();
    RigidWorld2D(const RigidWorld2D&) = delete;
    RigidWorld2D& operator=(const RigidWorld2D&) = delete;

    // A static segment from `a` to `b`, with the friction given.
    BodyId AddWall(Vec2 a, Vec2 b, float friction = 0.4f);
    // A dynamic circle centred at `centre`.
    BodyId AddCircle(Vec2 centre, const CircleDef& def);
    // Removes a body; an invalid handle is ignored.
    void Remove(BodyId id);
    bool Valid(BodyId id) const;

    // Advances the world by `dt` seconds. Impacts of this step faster than the threshold are
    // collected until TakeImpacts.
    void Step(float dt, int velocityIterations = 8, int positionIterations = 3);

    Vec2 Position(BodyId id) const;
    float Angle(BodyId id) const;
    Vec2 Velocity(BodyId id) const;
    bool Awake(BodyId id) const;
    // Every dynamic body is asleep (true for a world without any).
    bool AllAsleep() const;
    int DynamicCount() const;
    // Valid handles of the dynamic bodies, in creation order of their slots.
    std::vector<BodyId> Circles() const;
    // Whether any dynamic circle overlaps the circle at `centre` with `radius`.
    bool AnyCircleOverlaps(Vec2 centre, float radius) const;

    // Only contacts that begin at an approach speed above this are reported (default 0.5).
    void SetImpactThreshold(float speed) { impactThreshold_ = speed; }
    float impactThreshold() const { return impactThreshold_; }
    std::vector<Impact> TakeImpacts();

    // A new world with the same walls and circles (same handles, positions, angles and
    // velocities; every body awake). Contact history is not copied, so the copy's future can
    // differ slightly from the original's: good for looking ahead, not for replays.
    std::unique_ptr<RigidWorld2D> Clone() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float impactThreshold_ = 0.5f;
};
