// SPDX-License-Identifier: MIT
#include "platform/physics/RigidWorld2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cmath>

namespace {
// Wraps a Box2D world behind index-and-generation handles, so callers never hold a Box2D pointer.
// Adding a body takes a slot, builds the Box2D body with the slot's index in its user data, and
// returns the handle; the queries look the handle up again and answer with zero or false when it
// is stale. During Step, Box2D calls back into PreSolve, which collects impacts until TakeImpacts
// empties the list. The slots also keep each body's settings, which Clone uses to build a second
// world.
b2Vec2 toB2(Vec2 v) {
    return b2Vec2(v.x, v.y);
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
}  // namespace

struct RigidWorld2D::Impl : public b2ContactListener {
    // One entry per handle index. A free slot has a null body but keeps its generation, and the
    // wall ends, friction and circle settings are stored because Clone rebuilds the body from
    // them.
    struct Slot {
        b2Body* body = nullptr;
        // Raised by Remove. A handle {3, 1} stops matching once slot 3 reaches generation 2, and
        // the next body placed there is {3, 2}.
        uint32_t generation = 1;
        bool wall = false;
        Vec2 a{}, b{};  // a wall's ends
        float wallFriction = 0;
        CircleDef circle;
    };

    // Box2D keeps the raw listener pointer, so this object must stay at one address while the
    // world lives; the owner holds it through a unique_ptr.
    explicit Impl(Vec2 gravity) : world(toB2(gravity)) { world.SetContactListener(this); }

    b2World world;
    std::vector<Slot> slots;
    std::vector<int32_t> freeSlots;
    std::vector<Impact> impacts;
    float threshold = 0.5f;

    // The user data holds an index rather than a Slot pointer, because the slot vector may move
    // its elements when it grows.
    BodyId idOf(b2Body* body) const {
        auto index = static_cast<int32_t>(body->GetUserData().pointer);
        return {index, slots[static_cast<size_t>(index)].generation};
    }

    // Reuses the most recently freed slot first. Growing the vector invalidates references to
    // slots, so callers take theirs only after this returns.
    int32_t takeSlot() {
        if (!freeSlots.empty()) {
            int32_t i = freeSlots.back();
            freeSlots.pop_back();
            return i;
        }
        slots.emplace_back();
        return static_cast<int32_t>(slots.size() - 1);
    }

    // The check behind the public methods that take a handle: the index must be in range, the slot
    // occupied and the generation equal.
    const Slot* slot(BodyId id) const {
        if (id.index < 0 || static_cast<size_t>(id.index) >= slots.size()) return nullptr;
        const Slot& s = slots[static_cast<size_t>(id.index)];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }

    // The body stays at the origin and the edge carries the end points in world coordinates, so
    // Position of a wall is (0, 0), not a point on it.
    b2Body* makeWall(int32_t index, Vec2 a, Vec2 b, float friction) {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.userData.pointer = static_cast<uintptr_t>(index);
        b2Body* body = world.CreateBody(&bd);
        b2EdgeShape edge;
        edge.SetTwoSided(toB2(a), toB2(b));
        b2FixtureDef fd;
        // CreateFixture clones the shape, so a local one is enough.
        fd.shape = &edge;
        fd.friction = friction;
        body->CreateFixture(&fd);
        return body;
    }

    b2Body* makeCircle(int32_t index, Vec2 centre, float angle, const CircleDef& def) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = toB2(centre);
        bd.angle = angle;
        bd.linearVelocity = toB2(def.velocity);
        bd.linearDamping = def.linearDamping;
        bd.angularDamping = def.angularDamping;
        bd.userData.pointer = static_cast<uintptr_t>(index);
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape shape;
        shape.m_radius = def.radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = def.density;
        fd.friction = def.friction;
        fd.restitution = def.restitution;
        // Slow touches settle instead of bouncing for ever.
        fd.restitutionThreshold = 0.3f;
        body->CreateFixture(&fd);
        return body;
    }

    // A contact that begins this step: its approach speed along the normal, taken before the
    // solver acts, is the strength of the impact.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        // An old manifold with points means the bodies were already touching, so a resting contact
        // is not reported again on each step.
        if (contact->GetManifold()->pointCount == 0 || oldManifold->pointCount > 0) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Body* a = contact->GetFixtureA()->GetBody();
        b2Body* b = contact->GetFixtureB()->GetBody();
        b2Vec2 p = wm.points[0];
        b2Vec2 va = a->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = b->GetLinearVelocityFromWorldPoint(p);
        // The normal points from A to B, so bodies that approach have a negative dot product and
        // the sign is turned. With a floor as A, normal (0, 1), and a ball falling at (0, -3), the
        // speed is 3; a separating pair gives a negative value and is not reported above a
        // threshold of 0 or more.
        float speed = -b2Dot(vb - va, wm.normal);
        if (speed > threshold) impacts.push_back({idOf(a), idOf(b), speed, fromB2(p)});
    }
};

RigidWorld2D::RigidWorld2D(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
RigidWorld2D::~RigidWorld2D() = default;

RigidWorld2D::BodyId RigidWorld2D::AddWall(Vec2 a, Vec2 b, float friction) {
    int32_t i = impl_->takeSlot();
    Impl::Slot& s = impl_->slots[static_cast<size_t>(i)];
    s.body = impl_->makeWall(i, a, b, friction);
    s.wall = true;
    s.a = a;
    s.b = b;
    s.wallFriction = friction;
    return {i, s.generation};
}

RigidWorld2D::BodyId RigidWorld2D::AddCircle(Vec2 centre, const CircleDef& def) {
    int32_t i = impl_->takeSlot();
    Impl::Slot& s = impl_->slots[static_cast<size_t>(i)];
    s.body = impl_->makeCircle(i, centre, 0, def);
    s.wall = false;
    s.circle = def;
    return {i, s.generation};
}

// A stale handle returns early, so removing a body twice cannot put its slot on the free list
// twice. The contacts are walked before DestroyBody, which frees them.
void RigidWorld2D::Remove(BodyId id) {
    if (!impl_->slot(id)) return;
    Impl::Slot& s = impl_->slots[static_cast<size_t>(id.index)];
    // Box2D leaves a sleeping pile asleep when a body under it goes: wake what it touched.
    for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) e->other->SetAwake(true);
    impl_->world.DestroyBody(s.body);
    s.body = nullptr;
    ++s.generation;
    impl_->freeSlots.push_back(id.index);
}

bool RigidWorld2D::Valid(BodyId id) const {
    return impl_->slot(id) != nullptr;
}

// The listener sees only Impl, so the threshold is copied in first; a change made between steps
// counts from the next step on.
void RigidWorld2D::Step(float dt, int velocityIterations, int positionIterations) {
    impl_->threshold = impactThreshold_;
    impl_->world.Step(dt, velocityIterations, positionIterations);
}

Vec2 RigidWorld2D::Position(BodyId id) const {
    const Impl::Slot* s = impl_->slot(id);
    return s ? fromB2(s->body->GetPosition()) : Vec2{};
}

float RigidWorld2D::Angle(BodyId id) const {
    const Impl::Slot* s = impl_->slot(id);
    return s ? s->body->GetAngle() : 0.0f;
}

Vec2 RigidWorld2D::Velocity(BodyId id) const {
    const Impl::Slot* s = impl_->slot(id);
    return s ? fromB2(s->body->GetLinearVelocity()) : Vec2{};
}

bool RigidWorld2D::Awake(BodyId id) const {
    const Impl::Slot* s = impl_->slot(id);
    return s && s->body->IsAwake();
}

bool RigidWorld2D::AllAsleep() const {
    for (const auto& s : impl_->slots)
        if (s.body && !s.wall && s.body->IsAwake()) return false;
    return true;
}

// Counts sleeping circles as well as awake ones; walls are left out.
int RigidWorld2D::DynamicCount() const {
    int n = 0;
    for (const auto& s : impl_->slots)
        if (s.body && !s.wall) ++n;
    return n;
}

// Goes by slot index, so a new circle that reuses a low slot comes before older circles in higher
// ones.
std::vector<RigidWorld2D::BodyId> RigidWorld2D::Circles() const {
    std::vector<BodyId> out;
    for (size_t i = 0; i < impl_->slots.size(); ++i) {
        const auto& s = impl_->slots[i];
        if (s.body && !s.wall) out.push_back({static_cast<int32_t>(i), s.generation});
    }
    return out;
}

// Compares squared distances against the live positions. The test is strict: two circles of radius
// 0.5 with centres exactly 1 apart only touch and do not count.
bool RigidWorld2D::AnyCircleOverlaps(Vec2 centre, float radius) const {
    for (const auto& s : impl_->slots) {
        if (!s.body || s.wall) continue;
        Vec2 p = fromB2(s.body->GetPosition());
        float reach = radius + s.circle.radius;
        float dx = p.x - centre.x, dy = p.y - centre.y;
        if (dx * dx + dy * dy < reach * reach) return true;
    }
    return false;
}

// Hands over the impacts of all steps since the last call and leaves the list empty. A body may
// have been removed in the meantime, so check its handle with Valid.
std::vector<RigidWorld2D::Impact> RigidWorld2D::TakeImpacts() {
    std::vector<Impact> out;
    out.swap(impl_->impacts);
    return out;
}

// Rebuilds each body at the same slot index with the same generation, so a handle means the same
// body in both worlds. Impacts not yet taken stay with the original.
std::unique_ptr<RigidWorld2D> RigidWorld2D::Clone() const {
    auto copy = std::make_unique<RigidWorld2D>(fromB2(impl_->world.GetGravity()));
    copy->impactThreshold_ = impactThreshold_;
    Impl& to = *copy->impl_;
    to.slots.resize(impl_->slots.size());
    for (size_t i = 0; i < impl_->slots.size(); ++i) {
        const Impl::Slot& s = impl_->slots[i];
        Impl::Slot& d = to.slots[i];
        d = s;
        // The copied pointer belongs to the original's Box2D world and must not stay in the clone.
        d.body = nullptr;
        if (!s.body) continue;
        auto index = static_cast<int32_t>(i);
        if (s.wall) {
            d.body = to.makeWall(index, s.a, s.b, s.wallFriction);
        } else {
            CircleDef def = s.circle;
            // The stored settings hold the velocity at creation; the clone needs the current one.
            def.velocity = fromB2(s.body->GetLinearVelocity());
            d.body = to.makeCircle(index, fromB2(s.body->GetPosition()), s.body->GetAngle(), def);
            // CircleDef has no field for spin, so it is set on the finished body.
            d.body->SetAngularVelocity(s.body->GetAngularVelocity());
            // Every body of the copy starts awake: its contacts are only found on its first
            // step, so a body removed before then could not wake a sleeping pile above it.
        }
    }
    // With the same free list, the next body added gets the same slot in either world.
    to.freeSlots = impl_->freeSlots;
    return copy;
}
