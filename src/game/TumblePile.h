// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RigidWorld2D.h"

// Tumble's jar as physics: a floor and two walls around the board's area, and the balls as
// rigid circles under gravity. A level's balls are dropped in from above the rim, column by
// column as each spot clears. The pile is stepped at a fixed 1/60 s and is settled once
// nothing waits to drop and every ball is asleep, or at the latest `restSteps` steps after a
// ball was last added or removed. Positions are world units.
class TumblePile {
  public:
    using Key = RigidWorld2D::BodyId;
    static constexpr float kStep = 1.0f / 60;

    // Inner edges of the jar; the walls go on rising well above `rim`, so the drop stays in.
    struct Jar {
        float left = -2.5f, right = 2.5f, floor = -3, rim = 3;
    };
    struct Tuning {
        float ballRadius = 64 * 10.0f / 1920;  // balls 128 canvas units across
        float gravity = 16;
        float friction = 0.3f;
        float restitution = 0.25f;
        float linearDamping = 0.1f;
        float angularDamping = 0.8f;
        float dropSpeed = 4;       // downward speed of a ball as it is dropped in
        float impactSpeed = 1.2f;  // approach speed from which a contact is an impact
        int restSteps = 90;        // 1.5 s
        // A pile is one tall stack of contacts: more iterations let it come to rest and sleep.
        int velocityIterations = 16;
        int positionIterations = 3;
    };
    struct Impact {
        Vec2 point;
        float speed = 0;
    };

    TumblePile(const Jar& jar, const Tuning& tuning);
    ~TumblePile();

    // Queues `count` balls to be dropped in; each Step drops at most one per column.
    void Drop(int count);
    int waitingToDrop() const { return waiting_; }
    // The balls dropped in since the last call, in drop order.
    std::vector<Key> TakeDropped();

    // A ball at a given place (tests, tools and the look-ahead place them themselves).
    Key Add(Vec2 centre, Vec2 velocity = {});
    void Remove(Key k);
    bool Has(Key k) const { return world_->Valid(k); }
    int count() const { return world_->DynamicCount(); }
    std::vector<Key> Balls() const { return world_->Circles(); }

    void Step();
    bool Settled() const;
    // Steps until settled, at most `maxSteps`; the steps taken.
    int SettleWithin(int maxSteps);
    long steps() const { return steps_; }

    Vec2 Position(Key k) const { return world_->Position(k); }
    // Turned anticlockwise, in degrees, as a scene object's rotation reads.
    float AngleDegrees(Key k) const;
    bool Moving(Key k) const { return world_->Awake(k); }
    std::vector<Impact> TakeImpacts();

    // An independent copy from here on (see RigidWorld2D::Clone): keys stay the same.
    std::unique_ptr<TumblePile> Copy() const;

    const Jar& jar() const { return jar_; }
    const Tuning& tuning() const { return tuning_; }
    int columns() const { return columns_; }

  private:
    TumblePile(const TumblePile& from);
    void dropWaiting();

    Jar jar_;
    Tuning tuning_;
    std::unique_ptr<RigidWorld2D> world_;
    int columns_ = 1;
    int waiting_ = 0;
    int nextColumn_ = 0;
    int blockedSteps_ = 0;
    int stepsSinceChange_ = 0;
    long steps_ = 0;
    std::vector<Key> dropped_;
};
